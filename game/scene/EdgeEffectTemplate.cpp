/*
 * Assembles the edge sparkle: four line emitters round a square and one flat glowing ring, joined
 * by an EdgeFinishEffect on the top object. The emitters and the ring are laid out for a square of
 * side 1, while the print area's real size is held by the scale of a separate edge object given to
 * the effect. The tree is put together inactive, and its references are set before it is switched
 * on. No particle system here plays on awake, so building the tree shows nothing until something
 * plays it.
 */
#include "game/scene/EdgeEffectTemplate.h"

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/puzzle/EdgeFinishEffect.h"
#include "game/scene/SceneLayout.h"
#include "game/scene/SceneParts.h"

namespace Corvane {
namespace {

using easel::Color;
using easel::ParticleSystem;
using L = SceneLayout;

constexpr Color kGold{1.f, 0.84f, 0.42f, 1.f};
constexpr Color kPink{1.f, 0.62f, 0.72f, 1.f};
constexpr Color kGlow{1.f, 0.88f, 0.52f, 1.f};
// The ring's width, as a share of its side.
constexpr float kRingWidth = 0.035f;
// Sparks in one burst; AddSide fires two bursts and derives its particle limit from this number.
constexpr int kSparksPerSide = 14;

using SceneParts::Node;

// Colour over life: the tinted keys (0 and 1) first, the tail last; fading out over the second half.
void SetFade(ParticleSystem& ps) {
    // All colour keys are white, so the start colour keeps its hue and just the alpha changes:
    // full until 0.45 of the life, about half at 0.725, zero at the end.
    ps.colorOverLifetime.enabled = true;
    ps.colorOverLifetime.color.SetKeys({{Color::white(), 0.f}, {Color::white(), 0.5f}, {Color::white(), 1.f}},
                                       {{1.f, 0.f}, {1.f, 0.45f}, {0.f, 1.f}});
}

// Sparks pass true and the ring false. Each call makes a new material, so changing one system's
// material leaves the others as they are.
std::shared_ptr<easel::Material> ParticleMaterial(bool round) {
    auto m = std::make_shared<easel::Material>("Particles/Unlit");
    m->SetFloat("_Round", round ? 1.f : 0.f);
    return m;
}

// One side of the square: sparks from a line of the side's length, flying outwards across the play plane.
ParticleSystem* AddSide(const char* name, easel::Transform* root, glm::vec3 position, glm::vec3 euler) {
    auto* ps = Node(name, root, position, euler)->AddComponent<ParticleSystem>();
    ps->main.duration = 0.2f;
    ps->main.looping = false;
    ps->main.playOnAwake = false;
    // Sparks outlive the 0.2 s of emission by far: one from the second burst, at 0.08 s, can last
    // until 0.98 s.
    ps->main.startLifetime = {0.45f, EdgeEffectTemplate::kLifetime};
    ps->main.startSpeed = {0.25f, 0.7f};
    ps->main.startSize = {0.03f, 0.075f};
    ps->main.startColor = kGold;
    ps->main.randomStartColor = true;
    ps->main.startColorMax = kPink;
    // Room for both bursts, 28 sparks. The first burst is still alive when the second comes 0.08 s
    // later, so a lower limit would cut the second short.
    ps->main.maxParticles = 2 * kSparksPerSide;
    ps->emission.rateOverTime = 0.f;
    ps->emission.bursts = {{0.f, kSparksPerSide, 2, 0.08f}};
    ps->shape.shapeType = easel::ParticleShapeType::Edge;
    // For an edge shape the radius is half the line, so the line is 1 long, the side of the unit
    // square.
    ps->shape.radius = 0.5f;
    ps->sizeOverLifetime.enabled = true;
    // Sparks shrink to a fifth over their life; the largest goes from 0.075 to 0.015.
    ps->sizeOverLifetime.size = easel::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.2f);
    SetFade(*ps);
    ps->setSharedMaterial(ParticleMaterial(true));
    return ps;
}

}  // namespace

std::shared_ptr<easel::Mesh> EdgeEffectTemplate::FrameMesh() {
    // Built on the first call and shared by all later ones, so changing the returned mesh changes
    // each ring that uses it.
    static const std::shared_ptr<easel::Mesh> mesh = [] {
        // Outer and inner corners, counter-clockwise as seen from above (+y).
        const float o = 0.5f, i = 0.5f - kRingWidth;
        const glm::vec2 outer[] = {{o, o}, {o, -o}, {-o, -o}, {-o, o}};
        const glm::vec2 inner[] = {{i, i}, {i, -i}, {-i, -i}, {-i, i}};
        std::vector<glm::vec3> vertices;
        std::vector<glm::vec3> normals;
        // Outer and inner corners alternate: corner k has its outer vertex at 2k and its inner one
        // at 2k + 1. The index loop below relies on this order.
        for (int k = 0; k < 4; ++k) {
            vertices.emplace_back(outer[k].x, 0.f, outer[k].y);
            vertices.emplace_back(inner[k].x, 0.f, inner[k].y);
        }
        normals.assign(vertices.size(), glm::vec3(0.f, 1.f, 0.f));
        std::vector<std::uint32_t> indices;
        for (std::uint32_t k = 0; k < 4; ++k) {
            // a and b are this corner's outer and inner vertices, c and d the next corner's. The
            // modulo closes the ring: for k = 3 they are 6, 7, 0 and 1. The order a, c, b and b,
            // c, d makes both triangles face +y, like the normals.
            const std::uint32_t a = 2 * k, b = 2 * k + 1, c = 2 * ((k + 1) % 4), d = 2 * ((k + 1) % 4) + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
        auto built = std::make_shared<easel::Mesh>("EdgeFrame");
        built->SetVertices(std::move(vertices));
        built->SetNormals(std::move(normals));
        built->SetIndices(std::move(indices));
        return built;
    }();
    return mesh;
}

easel::SceneObject* EdgeEffectTemplate::Build() {
    // World length of the print square's side; it goes into the scale of Edge alone, not into the
    // emitters or the ring.
    const float side = L::kTapeSize * L::kOnItemScale;
    easel::SceneObject* top =
        Node("EdgeFinishEffect", nullptr, {L::kMaskOnItem.x, kHeight, L::kMaskOnItem.z}, glm::vec3(0.f));
    top->SetActive(false);  // assembled before it starts
    auto* effect = top->AddComponent<Hollabee::View::EdgeFinishEffect>();
    easel::SceneObject* edge = Node("Edge", &top->transform(), glm::vec3(0.f), glm::vec3(0.f));
    edge->transform().setLocalScale({side, 1.f, side});

    easel::SceneObject* root = Node("Root", &top->transform(), glm::vec3(0.f), glm::vec3(0.f));
    auto* particle = root->AddComponent<ParticleSystem>();
    particle->main.looping = false;
    particle->main.duration = 0.2f;
    particle->main.playOnAwake = false;
    particle->emission.enabled = false;
    particle->setSharedMaterial(ParticleMaterial(true));

    // Each side's line lies along the side; its emitting direction (+y of the shape) points outwards.
    easel::Transform* r = &root->transform();
    // Bottom, for instance, turns -90 degrees about x, which takes +y to -z, away from the centre.
    // Left first turns about z, taking +y to -x, and the turn about x then lays its line along z.
    // A wrong sign would send the sparks inwards.
    std::vector<easel::Ref<ParticleSystem>> sides = {
        AddSide("Bottom", r, {0.f, 0.f, -0.5f}, {-90.f, 0.f, 0.f}),
        AddSide("Top", r, {0.f, 0.f, 0.5f}, {90.f, 0.f, 0.f}),
        AddSide("Left", r, {-0.5f, 0.f, 0.f}, {90.f, 0.f, 90.f}),
        AddSide("Right", r, {0.5f, 0.f, 0.f}, {-90.f, 0.f, -90.f}),
    };

    // A single particle with no speed and no shape stays at the centre; drawn as the mesh, it is
    // the ring itself. It lives 0.6 s and grows by a tenth in that time.
    auto* frame = Node("Frame", r, glm::vec3(0.f), glm::vec3(0.f))->AddComponent<ParticleSystem>();
    frame->main.duration = 0.1f;
    frame->main.looping = false;
    frame->main.playOnAwake = false;
    frame->main.startLifetime = 0.6f;
    frame->main.startSpeed = 0.f;
    frame->main.startColor = kGlow;
    frame->main.maxParticles = 1;
    frame->emission.rateOverTime = 0.f;
    frame->emission.bursts = {{0.f, 1, 1, 0.01f}};
    frame->shape.enabled = false;
    frame->sizeOverLifetime.enabled = true;
    frame->sizeOverLifetime.size = easel::AnimationCurve::Linear(0.f, 1.f, 1.f, 1.1f);
    frame->render.renderMode = easel::ParticleRenderMode::Mesh;
    frame->render.mesh = FrameMesh();
    SetFade(*frame);
    frame->setSharedMaterial(ParticleMaterial(false));

    // Set while the top object is still inactive, so the effect does not start with empty
    // references.
    effect->_edgeTransform = &edge->transform();
    effect->_root = r;
    effect->_particle = particle;
    effect->_shapeTargets = sides;
    effect->_rendererMeshTargets = {frame};
    top->SetActive(true);
    return top;
}

// The component sits on the top object, so pass what Build returned, not its Root child. Null
// gives null.
Hollabee::View::EdgeFinishEffect* EdgeEffectTemplate::Effect(easel::SceneObject* root) {
    return root ? root->GetComponent<Hollabee::View::EdgeFinishEffect>() : nullptr;
}

// Registers a builder rather than a finished tree; Build can also be called directly where no
// template lookup is wanted.
void EdgeEffectTemplate::Register() {
    easel::Templates::Register(std::string(kPath), [] { return Build(); });
}

}  // namespace Corvane
