/*
 * Draws the hand from code: a list of rounded 2D shapes is triangulated into one vertex-coloured
 * mesh, with small depth steps deciding what covers what. That mesh is made on first use and
 * shared by the hands built afterwards. Build hangs it below a posed node whose animator holds the
 * tap and swipe clips, with the manager one level further up, so animation and placement act on
 * different transforms. The registered template calls Build, and Hand finds the manager again by
 * the child's name.
 */
#include "game/scene/HandTemplate.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/effects/Animator.h"
#include "engine/effects/ProceduralClips.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "game/puzzle/HandManager.h"
#include "game/scene/SceneLayout.h"
#include "game/scene/UiParts.h"

namespace Corvane {
namespace {

using easel::Color;

// The house look: warm white glove, ink outlines, a pastel cuff and nail.
using UiParts::kInk;
constexpr Color kGlove{1.f, 0.99f, 0.98f, 1.f};
constexpr Color kCuffLight{1.f, 0.76f, 0.81f, 1.f};
constexpr Color kCuff{1.f, 0.62f, 0.70f, 1.f};
constexpr Color kKnuckle{0.96f, 0.95f, 0.99f, 1.f};
constexpr Color kNail{1.f, 0.91f, 0.93f, 1.f};
constexpr float kOutline = 0.016f;
// The drawing is made at this size and leans this far (degrees, clockwise) so the wrist comes from the upper
// right, as a right hand reaching in would.
constexpr float kScale = 1.f;
constexpr float kTilt = 20.f;
// Each part lies this much nearer the camera than the one before it; its fill lies half a step above its
// outline, so a later part's outline cuts across earlier fills.
constexpr float kPartStep = 0.002f;

using Outline = std::vector<glm::vec2>;

// Appends segments + 1 points, both ends included. From -90 to 0 degrees in 5 segments gives 6
// points, 18 degrees apart. Successive calls on the same outline are joined by straight edges.
void Arc(Outline& points, glm::vec2 center, float radius, float fromDeg, float toDeg, int segments) {
    for (int k = 0; k <= segments; ++k) {
        const float a =
            glm::radians(fromDeg + (toDeg - fromDeg) * static_cast<float>(k) / static_cast<float>(segments));
        points.push_back(center + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
}

// A capsule between a and b of radius r, counter-clockwise.
Outline Stadium(glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 d = b - a;
    // The half circle at b is centred on the direction from a to b, and the one at a on its
    // opposite. For an upright capsule the heading is 90, so b's arc runs from 0 to 180 degrees
    // and a's from 180 to 360.
    const float heading = glm::degrees(std::atan2(d.y, d.x));
    Outline points;
    Arc(points, b, r, heading - 90.f, heading + 90.f, 10);
    Arc(points, a, r, heading + 90.f, heading + 270.f, 10);
    return points;
}

// A rectangle with rounded corners, counter-clockwise.
Outline RoundedRect(glm::vec2 center, glm::vec2 size, float r) {
    // Offsets of the corner centres from the middle. The radius may be at most half the shorter
    // side: the cuff's sheen, 0.026 high with radius 0.013, is right at that limit, so its offset
    // is 0 in y and the arcs at either end meet in a repeated point.
    const glm::vec2 h = size * 0.5f - glm::vec2(r);
    Outline points;
    Arc(points, center + glm::vec2(h.x, -h.y), r, -90.f, 0.f, 5);
    Arc(points, center + glm::vec2(h.x, h.y), r, 0.f, 90.f, 5);
    Arc(points, center + glm::vec2(-h.x, h.y), r, 90.f, 180.f, 5);
    Arc(points, center + glm::vec2(-h.x, -h.y), r, 180.f, 270.f, 5);
    return points;
}

// An empty `ink` marks a part without an outline, and HandMesh then draws its fill alone.
struct Part {
    Outline fill;
    Outline ink;  // the fill grown by the outline width
    Color color;
};

Part StadiumPart(glm::vec2 a, glm::vec2 b, float r, const Color& color, float outline = kOutline) {
    return {Stadium(a, b, r), Stadium(a, b, r + outline), color};
}

Part RectPart(glm::vec2 center, glm::vec2 size, float r, const Color& color) {
    // Size grows by twice the outline and radius by once, so the corner centres stay put and the
    // border is equally wide all round. For the cuff, 0.332 / 2 - 0.066 is 0.10, the same as 0.30
    // / 2 - 0.05.
    return {RoundedRect(center, size, r), RoundedRect(center, size + glm::vec2(2.f * kOutline), r + kOutline),
            color};
}

// Back to front: cuff and its sheen, back of the hand, the three curled fingers, thumb, index finger and its
// nail. A part without an outline only tints the part beneath it.
std::vector<Part> Parts() {
    std::vector<Part> parts;
    parts.push_back(RectPart({0.075f, 0.52f}, {0.30f, 0.12f}, 0.05f, kCuff));
    parts.push_back({RoundedRect({0.075f, 0.548f}, {0.22f, 0.026f}, 0.013f), {}, kCuffLight});
    parts.push_back(RectPart({0.075f, 0.365f}, {0.29f, 0.24f}, 0.10f, kGlove));
    const float fingers[] = {0.19f, 0.137f, 0.085f};
    // The fingers stand about 0.052 apart but are 0.062 wide, so each one overlaps the one before
    // it and its outline draws the line between them.
    for (float x : fingers) parts.push_back(StadiumPart({x, 0.245f}, {x, 0.30f}, 0.031f, kKnuckle));
    parts.push_back(StadiumPart({-0.078f, 0.37f}, {-0.04f, 0.275f}, 0.037f, kGlove));
    // The lower end is centred at y 0.052 with the same radius, which puts the fingertip's fill
    // exactly at the origin; the ink reaches 0.016 below. Changing one number without the other
    // moves the tip off its target.
    parts.push_back(StadiumPart({0.f, 0.052f}, {0.f, 0.30f}, 0.052f, kGlove));
    parts.push_back({Stadium({0.f, 0.058f}, {0.f, 0.07f}, 0.024f), {}, kNail});
    return parts;
}

glm::vec4 ToVec(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

void AddShape(const Outline& outline, float z, const Color& color, std::vector<glm::vec3>& vertices,
              std::vector<glm::vec4>& colors, std::vector<std::uint32_t>& indices) {
    // The turn is about the origin, so the fingertip stays in place while the wrist swings right:
    // (0, 1) becomes about (0.34, 0.94).
    const float c = std::cos(glm::radians(-kTilt)), s = std::sin(glm::radians(-kTilt));
    // Read before this shape's vertices are added, because Triangulate numbers its points from 0
    // and the mesh holds many shapes.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (const glm::vec2& p : outline) {
        const glm::vec2 turned{c * p.x - s * p.y, s * p.x + c * p.y};
        vertices.emplace_back(turned * kScale, z);
        colors.push_back(ToVec(color));
    }
    // The unturned outline will do here, since rotation and even scaling change neither the order
    // of the points nor their winding.
    for (std::uint32_t i : easel::MeshFactory::Triangulate(outline)) indices.push_back(base + i);
}

// Wraps the press so that it also sets the resting position. Otherwise a tap played after a swipe
// would press wherever the swipe had left the hand.
easel::AnimationClip TapClip() {
    const easel::AnimationClip press =
        easel::ProceduralClips::Tap(glm::vec3(1.f), HandTemplate::kPressedScale, HandTemplate::kTapDuration);
    return easel::AnimationClip(
        "Tap", press.duration(),
        [press](easel::SceneObject& target, float t) {
            target.transform().setLocalPosition(HandTemplate::kTapRest);
            press.Sample(target, t);
        },
        true);
}

// The counterpart of the tap's wrapper: it restores full scale, which a tap broken off halfway
// would have left reduced.
easel::AnimationClip SwipeClip() {
    const easel::AnimationClip run = easel::ProceduralClips::Swipe(
        HandTemplate::kSwipeFrom, HandTemplate::kSwipeTo, HandTemplate::kSwipeDuration);
    return easel::AnimationClip(
        "Swipe", run.duration(),
        [run](easel::SceneObject& target, float t) {
            target.transform().setLocalScale(glm::vec3(1.f));
            run.Sample(target, t);
        },
        true);
}

}  // namespace

std::shared_ptr<easel::Mesh> HandTemplate::HandMesh() {
    // Built once, on the first call. Callers get the same mesh, so editing it would change every
    // hand that uses it.
    static const std::shared_ptr<easel::Mesh> mesh = [] {
        std::vector<glm::vec3> vertices;
        std::vector<glm::vec4> colors;
        std::vector<std::uint32_t> indices;
        float z = 0.f;
        for (const Part& part : Parts()) {
            if (!part.ink.empty()) AddShape(part.ink, z, kInk, vertices, colors, indices);
            // Smaller z is nearer the camera. The first part has ink at 0 and fill at -0.001, the
            // second ink at -0.002 and fill at -0.003, so a later part covers an earlier one
            // whole.
            AddShape(part.fill, z - 0.5f * kPartStep, part.color, vertices, colors, indices);
            z -= kPartStep;
        }
        auto built = std::make_shared<easel::Mesh>("HintHand");
        built->SetVertices(std::move(vertices));
        built->SetColors(std::move(colors));
        built->SetIndices(std::move(indices));
        return built;
    }();
    return mesh;
}

easel::SceneObject* HandTemplate::Build() {
    easel::SceneObject* root = easel::CreateObject("HintHand");
    easel::SceneObject* hand = easel::CreateObject("Hand", &root->transform());
    easel::SceneObject* pose = easel::CreateObject("Pose", &hand->transform());
    pose->transform().setLocalPosition(kTapRest);
    easel::SceneObject* drawing = easel::CreateObject("Drawing", &pose->transform());
    // Lays the upright drawing flat, so that the camera looking down sees it face on.
    drawing->transform().setLocalEulerAngles(SceneLayout::kFlatEuler);

    drawing->AddComponent<easel::MeshFilter>()->setMesh(HandMesh());
    auto material = std::make_shared<easel::Material>("Unlit/Color", "HintHand");
    // White leaves the mesh's vertex colours as they are, which lets a single material serve
    // glove, cuff and ink.
    material->setColor(Color::white());
    drawing->AddComponent<easel::MeshRenderer>()->setSharedMaterial(std::move(material));

    auto* animator = pose->AddComponent<easel::Animator>();
    // The state names come from HandManager, which keeps them the same on both sides.
    animator->AddState(std::string(HandManager::kTapState), TapClip());
    animator->AddState(std::string(HandManager::kSwipeState), SwipeClip());
    auto* manager = hand->AddComponent<HandManager>();
    manager->_animator = animator;
    manager->_handType = HandManager::HandType::TAP;
    // Hidden last, once the manager has its animator and hand type.
    hand->SetActive(false);
    return root;
}

HandManager* HandTemplate::Hand(easel::SceneObject* root) {
    // A null root and a tree without a "Hand" child both give null.
    if (!root) return nullptr;
    easel::Transform* hand = root->transform().Find("Hand");
    return hand ? hand->gameObject().GetComponent<HandManager>() : nullptr;
}

void HandTemplate::Register() {
    easel::Templates::Register(std::string(kPath), [] { return Build(); });
}

}  // namespace Corvane
