/*
 * Builds the puzzle's pieces as object trees from generated meshes and materials, and registers
 * each builder under a "Prefabs/…" path. A builder adds the components, then fills their public
 * fields with the colliders, renderers, texts and nodes it has just made, so the game code finds
 * them already linked. The pieces nest through path lookups: a mask keeps the paint area's
 * template, and a set instantiates the mask and roller templates side by side. Those smaller
 * templates must therefore be registered before a set is built. Textures and the roller's and
 * hanger's meshes are made once and shared, while materials are made anew for each piece.
 */
#include "game/scene/PuzzleTemplates.h"

#include <cmath>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/effects/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ProceduralClips.h"
#include "engine/effects/TextMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/DeformableStrip.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/puzzle/Mask.h"
#include "game/puzzle/MaskReward.h"
#include "game/puzzle/MaskRollerManager.h"
#include "game/puzzle/PaintRoller.h"
#include "game/puzzle/StackMask.h"
#include "game/scene/SceneLayout.h"
#include "game/scene/SceneParts.h"
#include "game/scene/UiParts.h"

namespace Corvane {
namespace {

using easel::Color;
using easel::SceneObject;
using L = SceneLayout;

using UiParts::kInk;
constexpr Color kTextShadow{0.25f, 0.23f, 0.36f, 0.28f};
constexpr Color kPlaceColor{1.f, 1.f, 1.f, 0.55f};
// A light steel frame: it reads apart from the garments' dark ink outline it often lies over.
constexpr Color kHandleColor{0.72f, 0.74f, 0.84f, 1.f};
constexpr Color kGripColor{1.f, 0.66f, 0.45f, 1.f};
constexpr Color kWood{0.86f, 0.68f, 0.50f, 1.f};
// Half of this, 0.2, is where the handle's arm starts; the collider and the speck emitter take
// their width from it too.
constexpr float kRollerLength = 0.4f;
constexpr float kRollerRadius = 0.075f;
constexpr float kTextSize = 0.17f;

// A node on its parent's layer (the raycasts look for masks and rollers by layer).
SceneObject* Child(const char* name, SceneObject* parent, glm::vec3 position = glm::vec3(0.f),
                   glm::vec3 euler = glm::vec3(0.f)) {
    // A null parent gives a root node, which keeps its default layer.
    SceneObject* o = SceneParts::Node(name, parent ? &parent->transform() : nullptr, position, euler);
    // The layer is copied once, at creation, so a parent's layer has to be set before its children
    // are made.
    if (parent) o->setLayer(parent->layer());
    return o;
}

using SceneParts::AddMesh;
using SceneParts::ColorMaterial;

// A rounded square of side `size` (corner radius `radius`) in the xy plane.
std::shared_ptr<easel::Mesh> RoundedSquare(float size, float radius) {
    std::vector<glm::vec2> points;
    // The arc centres lie `radius` inside the edges, so the outline still measures `size` across.
    // For the place marker, tape + 0.12 with radius 0.06, they fall exactly on the tape's corners.
    const float h = size * 0.5f - radius;
    // Counter-clockwise from the upper right, matching the arcs' start angles of 0, 90, 180 and
    // 270 degrees.
    const glm::vec2 corners[] = {{h, h}, {-h, h}, {-h, -h}, {h, -h}};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k <= 4; ++k) {
            // Five points per corner in steps of 22.5 degrees, 20 in all; the straight sides come
            // from joining one arc's last point to the next arc's first. Corner 1 with k = 2 gives
            // 90 + 45 = 135 degrees, the middle of the upper left corner.
            const float a = glm::radians(90.f * static_cast<float>(c) + 22.5f * static_cast<float>(k));
            points.push_back(corners[c] + radius * glm::vec2(std::cos(a), std::sin(a)));
        }
    return easel::MeshFactory::ExtrudedOutline(points, 0.002f);
}

// Makes a centred text lying flat in the play plane. It has no content yet; the caller stores the
// returned pointer in the component that will fill it.
easel::TextMesh* AddText(SceneObject* parent, const char* name, glm::vec3 position, const Color& color) {
    SceneObject* o = Child(name, parent, position, L::kFlatEuler);
    auto* text = o->AddComponent<easel::TextMesh>();
    text->setCharacterSize(kTextSize);
    text->setAnchor(easel::TextMesh::Anchor::MiddleCenter);
    text->setAlignment(easel::TextMesh::Alignment::Center);
    text->setColor(color);
    return text;
}

// Light stripes across the roller's nap: their scrolling shows the roller turning.
std::shared_ptr<const easel::Texture> RollerNap() {
    // Built on the first call and shared by the rollers, hence handed out as const.
    static const auto texture = [] {
        constexpr int kSize = 16;
        auto t = std::make_shared<easel::Texture>("RollerNap", kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Rows 0-2 and 8-10 are darker, so the 16 rows hold two even stripes and the
                // pattern repeats without a seam.
                const float v = (y % 8) < 3 ? 0.8f : 1.f;
                t->SetPixel(x, y, {v, v, v, 1.f});
            }
        // The body tiles this texture twice and scrolls it, so coordinates run past 1 and have to
        // wrap.
        t->setWrapMode(easel::TextureWrapMode::Repeat);
        return t;
    }();
    return texture;
}

// Lit by the scene's light, so round parts read as round.
std::shared_ptr<easel::Material> LitMaterial(const Color& c) {
    // A new material for each call, so recolouring one part leaves the others alone.
    auto m = std::make_shared<easel::Material>("Roller");
    m->setColor(c);
    return m;
}

// A cylinder along x whose texture v runs around it: scrolling "_BaseMap" in v turns the nap.
std::shared_ptr<easel::Mesh> RollerBodyMesh() {
    static const auto mesh = [] {
        const auto along = easel::MeshFactory::Cylinder(kRollerRadius, kRollerLength, 24);
        std::vector<glm::vec3> vertices, normals;
        std::vector<glm::vec2> uv;
        // The source cylinder stands along y. (x, y, z) to (y, -x, z) is a quarter turn about z,
        // not a mirroring, so the triangles keep their winding and the indices can be copied
        // unchanged.
        for (const glm::vec3& p : along->vertices()) vertices.emplace_back(p.y, -p.x, p.z);
        for (const glm::vec3& n : along->normals()) normals.emplace_back(n.y, -n.x, n.z);
        // Swapping u and v makes v the coordinate that runs around the body.
        for (const glm::vec2& t : along->uv()) uv.emplace_back(t.y, t.x);
        auto turned = std::make_shared<easel::Mesh>("RollerBody");
        turned->SetVertices(std::move(vertices));
        turned->SetNormals(std::move(normals));
        turned->SetUV(std::move(uv));
        for (int i = 0; i < along->submeshCount(); ++i) turned->SetIndices(along->GetIndices(i), i);
        return turned;
    }();
    return mesh;
}

SceneObject* BuildPaintArea() {
    SceneObject* root = easel::CreateObject("PaintArea");
    root->transform().setLocalEulerAngles(L::kFlatEuler);
    // Divided by the scale a paint area is given on its mask, so that once scaled it covers
    // exactly the tape's square.
    const float side = L::kTapeSize / L::kPaintAreaScale;
    AddMesh(root, easel::MeshFactory::Quad(side, side), PuzzleTemplates::PaintMaterial(false));
    return root;
}

// Counter of one mask: uses left with its shadow, and the refill offer (the shape's ghost and "+N").
StackMask* BuildCounter(SceneObject* mask, Mask* component) {
    SceneObject* counter = Child("StackMask", mask);
    auto* stack = counter->AddComponent<StackMask>();
    stack->_parentMask = component;
    const glm::vec3 textAt{0.f, 0.01f, L::kCounterOffsetZ};
    // Right, down the screen and lower: the shadow lies at y 0.01 - 0.005 = 0.005, beneath its
    // text but still above the mask's origin.
    const glm::vec3 shadowOffset{0.012f, -0.005f, -0.012f};
    stack->_textMeshShadow = AddText(counter, "CountShadow", textAt + shadowOffset, kTextShadow);
    stack->_textMesh = AddText(counter, "Count", textAt, kInk);

    SceneObject* reward = Child("Reward", counter);
    // Set before the picture and the "+N" texts are added, so that they inherit the reward layer
    // instead of the mask's.
    reward->setLayer(L::kStackMaskRewardLayer);
    reward->AddComponent<MaskReward>()->_stackMask = stack;
    auto* rewardCollider = reward->AddComponent<easel::BoxCollider>();
    // With the centre moved by -0.2, the box reaches 0.45 past the tape's edge down the screen but
    // only 0.05 past the upper one, and 0.04 on either side.
    rewardCollider->setSize({L::kTapeSize + 0.08f, 0.1f, L::kTapeSize + 0.5f});
    rewardCollider->setCenter({0.f, 0.f, -0.2f});
    SceneObject* picture = Child("Picture", reward, {0.f, 0.005f, 0.f}, L::kFlatEuler);
    auto faded = std::make_shared<easel::Material>("Unlit/Faded");
    faded->setColor(kInk);
    faded->SetFloat(StackMask::kRewardAlpha, StackMask::kRewardAlphaValue);
    AddMesh(picture, easel::MeshFactory::Quad(L::kTapeSize, L::kTapeSize), faded);
    stack->_rewardTextMeshShadow = AddText(reward, "PlusShadow", textAt + shadowOffset, kTextShadow);
    stack->_rewardTextMesh = AddText(reward, "Plus", textAt, kInk);
    stack->_rewardObject = reward;
    // The offer starts hidden; `_rewardObject` is the handle for showing it.
    reward->SetActive(false);
    return stack;
}

SceneObject* BuildMask() {
    SceneObject* root = easel::CreateObject("Mask");
    root->setLayer(L::kMaskLayer);
    auto* mask = root->AddComponent<Mask>();
    auto* collider = root->AddComponent<easel::BoxCollider>();
    collider->setSize({L::kTapeSize + 0.08f, 0.1f, L::kTapeSize + 0.08f});
    mask->_collider = collider;
    // Only the template is stored here, looked up when the mask is built, so the paint area has to
    // be registered by then.
    mask->_plane = easel::Templates::Find("Prefabs/PaintArea");

    // The tape: a strip that the peel rolls back over itself, from the stroke's end.
    SceneObject* tape = Child("Tape", root, glm::vec3(0.f), L::kFlatEuler);
    // The renderer draws this strip's mesh and both clips below work on the same strip, which is
    // how playing a clip bends the visible tape.
    auto strip = std::make_shared<easel::DeformableStrip>(L::kTapeSize, L::kTapeSize, 4, 16);
    mask->_mask = AddMesh(tape, strip->mesh(), PuzzleTemplates::PaintMaterial(true));
    auto* animator = tape->AddComponent<easel::Animator>();
    easel::ProceduralClips::PeelSettings peel;
    peel.fromFarEnd = true;
    // "Empty" first: the default state is the tape at rest.
    animator->AddState(std::string(Mask::kEmptyState), easel::ProceduralClips::Empty(strip), false);
    animator->AddState(std::string(Mask::kTurnOverState), easel::ProceduralClips::TurnOver(strip, peel),
                       false);

    SceneObject* place = Child("Place", root, {0.f, -0.02f, 0.f}, L::kFlatEuler);
    // 0.12 larger than the tape and 0.02 beneath it, so a rim 0.06 wide shows around a resting
    // tape.
    AddMesh(place, RoundedSquare(L::kTapeSize + 0.12f, 0.06f), ColorMaterial(kPlaceColor));
    mask->_backGroundSprite = place;

    mask->_stackMask = BuildCounter(root, mask);
    return root;
}

SceneObject* BuildRoller() {
    SceneObject* root = easel::CreateObject("PaintRoller");
    root->setLayer(L::kPaintRollerLayer);
    auto* roller = root->AddComponent<PaintRoller>();
    auto* collider = root->AddComponent<easel::BoxCollider>();
    collider->setSize({kRollerLength + 0.1f, 0.2f, 0.5f});
    // The box spans x from -0.21 to 0.29 and z from -0.39 to 0.11, taking in the body and the
    // whole handle, whose grip ends near z -0.345. Check these bounds when moving a handle part.
    collider->setCenter({0.04f, 0.f, -0.14f});
    roller->_collider = collider;

    // The body lies across the stroke, its axis along local x (the roller scales it (1, 0.8, 0.8): thinner,
    // never shorter); at the picked scale it spans the tape.
    SceneObject* body = Child("Body", root);
    auto material = std::make_shared<easel::Material>("Roller");
    material->SetTexture(PaintRoller::kBaseMap, RollerNap());
    // Two tiles of two stripes each put four stripes around the body.
    material->SetTextureScale(PaintRoller::kBaseMap, {1.f, 2.f});
    roller->_rollerRenderer = AddMesh(body, RollerBodyMesh(), material);

    // The handle: an arm from the body's end, a rod down the screen and a soft grip, lit like the body.
    static const auto arm = easel::MeshFactory::Box({0.05f, 0.02f, 0.02f});
    // Static, like the arm and grip: one mesh serves all rollers, and only the materials are their
    // own.
    static const auto rod = easel::MeshFactory::Box({0.022f, 0.022f, 0.24f});
    static const auto grip = easel::MeshFactory::Cylinder(0.032f, 0.13f, 16);
    const float end = kRollerLength * 0.5f;
    // Offset by half the arm's 0.05 length, so it starts flush with the body's end.
    AddMesh(Child("Arm", root, {end + 0.025f, 0.f, 0.f}), arm, LitMaterial(kHandleColor));
    // Runs from z 0.01, level with the arm's edge, to -0.23, which sinks it 0.015 into the grip.
    AddMesh(Child("Rod", root, {end + 0.04f, 0.f, -0.11f}), rod, LitMaterial(kHandleColor));
    AddMesh(Child("Grip", root, {end + 0.04f, 0.f, -0.28f}, {90.f, 0.f, 0.f}), grip, LitMaterial(kGripColor));

    // Paint specks flung from the nap while the roller paints.
    SceneObject* specks = Child("Paint", root, {0.f, 0.02f, 0.f});
    auto* ps = specks->AddComponent<easel::ParticleSystem>();
    ps->main.startLifetime = {0.25f, 0.45f};
    ps->main.startSpeed = {0.4f, 0.9f};
    ps->main.startSize = {0.025f, 0.05f};
    ps->main.gravityModifier = 0.f;
    ps->main.maxParticles = 40;
    // With lifetimes up to 0.45 s, about 40 x 0.45 = 18 specks live at once, well under the cap of
    // 40.
    ps->emission.rateOverTime = 40.f;
    ps->shape.shapeType = easel::ParticleShapeType::Box;
    ps->shape.boxSize = {kRollerLength, 0.01f, 0.02f};
    auto droplet = std::make_shared<easel::Material>("Particles/Unlit");
    droplet->SetFloat("_Round", 1.f);  // round droplets
    ps->setSharedMaterial(std::move(droplet));
    roller->_particles.push_back(ps);
    // Inactive until painting starts, so a resting roller throws no specks.
    specks->SetActive(false);
    return root;
}

// A wooden hanger (turned to face the camera) whose bar meets the garments' necklines.
SceneObject* BuildHanger() {
    SceneObject* hanger = easel::CreateObject("Hanger");
    hanger->transform().setLocalEulerAngles(L::kFlatEuler);
    static const auto bar = easel::MeshFactory::Box({1.16f, 0.07f, 0.04f});
    static const auto hook = easel::MeshFactory::Cylinder(0.028f, 0.26f, 12);
    static const auto knob = easel::MeshFactory::Cylinder(0.05f, 0.03f, 16);
    AddMesh(Child("Bar", hanger), bar, LitMaterial(kWood));
    // The hook spans y 0.03 to 0.29: its foot sinks 0.005 into the bar, whose top is at 0.035, and
    // its upper end is where the knob sits.
    AddMesh(Child("Hook", hanger, {0.f, 0.16f, 0.f}), hook, LitMaterial(kWood));
    // The knob caps the hook: a little nearer the camera, so the rod's end never shows through it.
    AddMesh(Child("Knob", hanger, {0.f, 0.29f, -0.03f}, {90.f, 0.f, 0.f}), knob, LitMaterial(kWood));
    return hanger;
}

SceneObject* BuildSet(int num) {
    SceneObject* root = easel::CreateObject(fmt::format("MaskRollerSet{}", num));
    auto* set = root->AddComponent<MaskRollerManager>();
    set->_num = num;
    const auto mask = easel::Templates::Find("Prefabs/Mask");
    const auto roller = easel::Templates::Find("Prefabs/PaintRoller");
    // Without both templates the set comes back with its number but empty lists.
    if (!mask || !roller) return root;
    int index = 0;
    for (const float x : L::PlaceXs(num)) {
        // Raised before use, so numbering starts at 1 while the lists are indexed from 0.
        ++index;
        SceneObject* m = easel::Instantiate(*mask, &root->transform());
        m->setName(fmt::format("Mask{}", index));
        m->transform().setLocalPosition({x, L::kMaskRestY, L::kMaskRowZ});
        m->GetComponent<Mask>()->_maskNumber = index;
        set->_masks.push_back(m->GetComponent<Mask>());
        SceneObject* r = easel::Instantiate(*roller, &root->transform());
        r->setName(fmt::format("PaintRoller{}", index));
        r->transform().setLocalPosition({x, L::kRollerY, L::kRollerRestZ});
        r->GetComponent<PaintRoller>()->_rollerNumber = index;
        // Mask and roller are appended in the same pass, so equal list positions hold the pair
        // with the same number and the same x.
        set->_paintRollers.push_back(r->GetComponent<PaintRoller>());
    }
    return root;
}

}  // namespace

// Each call returns a separate material, so colour and progress set on one piece do not show on
// another.
std::shared_ptr<easel::Material> PuzzleTemplates::PaintMaterial(bool tape) {
    auto m = std::make_shared<easel::Material>("Paint");
    m->SetColor(Mask::kPaintColor, Color::white());
    // On a paint area 0 shows no paint and 1 shows the shape painted through to the stroke's end;
    // areas start complete.
    m->SetFloat(Mask::kUpper, tape ? 0.f : 1.f);
    m->SetInt(Mask::kIsMask, tape ? 1 : 0);
    m->SetInt(Mask::kCutOut, 1);
    m->SetVector(Mask::kNormalPower, {1.f, 1.f, 1.f, 0.f});
    m->SetInt(Mask::kUseSecondaryNormal, tape ? 1 : 0);
    m->SetFloat(Mask::kMetallic, tape ? 0.3f : 0.f);
    m->SetFloat(Mask::kSmoothness, 0.5f);
    return m;
}

// The number is not checked: only 1 to `kSetCount` have a template registered under the resulting
// path.
std::string PuzzleTemplates::SetPath(int num) {
    return fmt::format("Prefabs/MaskRollerSet{}", num);
}

void PuzzleTemplates::Register() {
    easel::Templates::Register("Prefabs/PaintArea", BuildPaintArea);
    easel::Templates::Register("Prefabs/Mask", BuildMask);
    easel::Templates::Register("Prefabs/PaintRoller", BuildRoller);
    easel::Templates::Register("Prefabs/Hanger", BuildHanger);
    // The builder captures `num` by value, because it can run after the loop variable is gone.
    for (int num = 1; num <= kSetCount; ++num)
        easel::Templates::Register(SetPath(num), [num] { return BuildSet(num); });
}

}  // namespace Corvane
