#include "game/scene/SkinTemplates.h"

#include <algorithm>
#include <memory>
#include <span>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace Corvane {
namespace {

using easel::Color;
using glm::vec2;

// Garments face -z (towards the camera), about two units tall, centred on the origin. The body is the
// root's renderer: the level builder colours its first material with the level's item colour. Trims are
// children drawn over the front in translucent shades, so they follow whatever colour the body has.
// tools/make_skin_icons.py draws the icons from the same outlines: keep both in step.

constexpr float kBodyDepth = 0.12f;
constexpr float kTrimDepth = 0.01f;
constexpr float kTrimZ = -(kBodyDepth + kTrimDepth) * 0.5f - 0.002f;  // just in front of the body's face

enum class Shape { Box, Disc, Polygon };
enum class Tone { Light, Dark, White, Wood };

Color ToneColor(Tone tone) {
    switch (tone) {
        case Tone::Light:
            return {1.f, 1.f, 1.f, 0.35f};
        case Tone::Dark:
            return {0.f, 0.f, 0.f, 0.22f};
        case Tone::White:
            return {0.98f, 0.98f, 0.96f, 1.f};
        case Tone::Wood:
            return {0.78f, 0.62f, 0.45f, 1.f};
    }
    return Color::white();
}

struct Trim {
    Shape shape;
    Tone tone;
    vec2 center{0.f};
    vec2 size{0.f};                 // box: width, height; disc: radius in x
    float angle = 0;                // degrees about z
    bool mirrored = false;          // also drawn mirrored across x = 0
    std::vector<vec2> points = {};  // polygon, around `center`
};

struct Garment {
    const char* name;
    // Right half of the outline, from the top of the centre line clockwise to its bottom; the left half
    // is its mirror image.
    std::vector<vec2> halfOutline;
    Color previewColor;
    std::vector<Trim> trims;
};

// clang-format off
const std::vector<Garment>& Garments() {
    static const std::vector<Garment> garments = {
        {"Tshirt",
         {{0, 0.84f}, {0.14f, 0.86f}, {0.24f, 0.92f}, {0.30f, 1.00f}, {0.74f, 0.93f}, {1.16f, 0.55f},
          {0.92f, 0.24f}, {0.66f, 0.40f}, {0.66f, -1.00f}, {0, -1.00f}},
         {0.56f, 0.79f, 0.95f},
         {}},
        {"Hoodie",
         {{0, 1.36f}, {0.15f, 1.345f}, {0.28f, 1.29f}, {0.37f, 1.19f}, {0.41f, 1.07f}, {0.42f, 0.95f},
          {0.80f, 0.86f}, {1.12f, 0.30f}, {1.28f, -0.72f}, {1.00f, -0.80f}, {0.86f, -0.10f}, {0.70f, 0.36f},
          {0.72f, -1.00f}, {0, -1.00f}},
         {0.97f, 0.71f, 0.55f},
         {{Shape::Polygon, Tone::Dark, {0, 1.02f}, {}, 0, false,
           {{0, 0.26f}, {0.18f, 0.20f}, {0.24f, 0.02f}, {0.16f, -0.18f}, {0, -0.26f}, {-0.16f, -0.18f},
            {-0.24f, 0.02f}, {-0.18f, 0.20f}}},
          {Shape::Box, Tone::White, {0.10f, 0.56f}, {0.035f, 0.34f}, 0, true},
          {Shape::Polygon, Tone::Dark, {0, -0.56f}, {}, 0, false,
           {{-0.42f, 0.24f}, {0.42f, 0.24f}, {0.56f, -0.24f}, {-0.56f, -0.24f}}},
          {Shape::Box, Tone::Dark, {1.14f, -0.73f}, {0.30f, 0.10f}, 16, true}}},
        {"TankTop",
         {{0, 0.50f}, {0.16f, 0.56f}, {0.26f, 0.72f}, {0.30f, 1.00f}, {0.50f, 1.00f}, {0.54f, 0.72f},
          {0.62f, 0.50f}, {0.74f, 0.38f}, {0.74f, -1.00f}, {0, -1.00f}},
         {0.62f, 0.87f, 0.75f},
         {{Shape::Box, Tone::Dark, {0, -0.94f}, {1.48f, 0.12f}, 0, false}}},
        {"LongSleeve",
         {{0, 0.84f}, {0.14f, 0.86f}, {0.24f, 0.92f}, {0.30f, 1.00f}, {0.74f, 0.93f}, {1.10f, 0.40f},
          {1.32f, -0.70f}, {1.04f, -0.78f}, {0.86f, -0.05f}, {0.68f, 0.36f}, {0.68f, -1.00f}, {0, -1.00f}},
         {0.76f, 0.69f, 0.91f},
         {{Shape::Box, Tone::Dark, {1.18f, -0.71f}, {0.30f, 0.10f}, 16, true},
          {Shape::Box, Tone::Dark, {0, -0.94f}, {1.36f, 0.12f}, 0, false}}},
        {"Polo",
         {{0, 0.84f}, {0.14f, 0.86f}, {0.24f, 0.92f}, {0.30f, 1.00f}, {0.72f, 0.93f}, {1.10f, 0.56f},
          {0.88f, 0.26f}, {0.64f, 0.40f}, {0.64f, -1.00f}, {0, -1.00f}},
         {0.96f, 0.86f, 0.51f},
         {{Shape::Polygon, Tone::White, {0, 0}, {}, 0, true,
           {{0.02f, 0.84f}, {0.16f, 0.88f}, {0.30f, 1.00f}, {0.24f, 0.66f}}},
          {Shape::Box, Tone::Dark, {0, 0.66f}, {0.12f, 0.36f}, 0, false},
          {Shape::Disc, Tone::White, {0, 0.74f}, {0.035f, 0}, 0, false},
          {Shape::Disc, Tone::White, {0, 0.58f}, {0.035f, 0}, 0, false}}},
        {"Dress",
         {{0, 0.78f}, {0.16f, 0.82f}, {0.26f, 0.92f}, {0.28f, 1.02f}, {0.46f, 1.02f}, {0.50f, 0.78f},
          {0.56f, 0.56f}, {0.48f, 0.22f}, {0.44f, 0.08f}, {0.70f, -0.50f}, {1.00f, -1.14f}, {0.50f, -1.22f},
          {0, -1.24f}},
         {0.96f, 0.65f, 0.75f},
         {{Shape::Box, Tone::Dark, {0, 0.14f}, {0.90f, 0.10f}, 0, false},
          {Shape::Disc, Tone::White, {0.22f, 0.14f}, {0.06f, 0}, 0, false}}},
        {"Skirt",
         {{0, 0.62f}, {0.62f, 0.62f}, {0.64f, 0.46f}, {0.86f, -0.30f}, {1.06f, -0.92f}, {0.54f, -1.00f},
          {0, -1.02f}},
         {0.95f, 0.61f, 0.56f},
         {{Shape::Box, Tone::Dark, {0, 0.54f}, {1.26f, 0.16f}, 0, false},
          {Shape::Disc, Tone::White, {0.40f, 0.54f}, {0.045f, 0}, 0, false},
          {Shape::Box, Tone::Light, {0.34f, -0.22f}, {0.025f, 1.30f}, 10, true}}},
        {"Shorts",
         {{0, 0.70f}, {0.84f, 0.70f}, {0.90f, 0.10f}, {0.98f, -0.64f}, {0.14f, -0.70f}, {0, -0.12f}},
         {0.50f, 0.81f, 0.80f},
         {{Shape::Box, Tone::Dark, {0, 0.62f}, {1.68f, 0.16f}, 0, false},
          {Shape::Box, Tone::Light, {0.56f, -0.62f}, {0.84f, 0.08f}, 4, true}}},
        {"Apron",
         {{0, 0.96f}, {0.40f, 0.96f}, {0.42f, 0.40f}, {0.48f, 0.24f}, {0.86f, 0.14f}, {0.84f, -0.92f},
          {0.70f, -1.06f}, {0, -1.08f}},
         {0.85f, 0.71f, 0.89f},
         {{Shape::Box, Tone::White, {0.28f, 1.16f}, {0.06f, 0.46f}, 28, true},
          {Shape::Box, Tone::Dark, {0, 0.14f}, {1.60f, 0.08f}, 0, false},
          {Shape::Box, Tone::Light, {0, -0.36f}, {0.90f, 0.40f}, 0, false}}},
        {"Jacket",
         {{0, 0.55f}, {0.22f, 0.90f}, {0.30f, 1.00f}, {0.76f, 0.94f}, {1.12f, 0.40f}, {1.34f, -0.72f},
          {1.06f, -0.80f}, {0.88f, -0.05f}, {0.70f, 0.36f}, {0.70f, -1.00f}, {0, -1.00f}},
         {0.58f, 0.66f, 0.84f},
         {{Shape::Polygon, Tone::Light, {0, 0}, {}, 0, true,
           {{0.02f, 0.56f}, {0.24f, 0.92f}, {0.36f, 0.50f}}},
          {Shape::Box, Tone::White, {0, -0.22f}, {0.05f, 1.54f}, 0, false},
          {Shape::Box, Tone::Dark, {0.40f, -0.55f}, {0.34f, 0.06f}, 0, true},
          {Shape::Box, Tone::Dark, {1.20f, -0.73f}, {0.30f, 0.10f}, 16, true}}},
    };
    return garments;
}
// clang-format on

std::vector<vec2> FullOutline(std::span<const vec2> half) {
    std::vector<vec2> outline(half.begin(), half.end());
    // The mirror of the inner points, bottom to top (the two ends lie on the centre line).
    for (std::size_t i = half.size() - 2; i >= 1; --i) outline.push_back({-half[i].x, half[i].y});
    return outline;
}

float Top(std::span<const vec2> half) {
    float top = half.front().y;
    for (const vec2& p : half) top = std::max(top, p.y);
    return top;
}

easel::SceneObject* AddRenderer(easel::SceneObject* object, std::shared_ptr<easel::Mesh> mesh,
                                const Color& color) {
    object->AddComponent<easel::MeshFilter>()->setMesh(std::move(mesh));
    auto material = std::make_shared<easel::Material>("Unlit/Color", object->name());
    material->setColor(color);
    // Translucent trims blend over the body (alpha pass); everything else is opaque.
    if (color.a < 1.f) material->SetInt("_Surface", 1);
    object->AddComponent<easel::MeshRenderer>()->setSharedMaterial(std::move(material));
    return object;
}

struct TrimPart {
    std::shared_ptr<easel::Mesh> mesh;
    Color color;
    glm::vec3 position;
    glm::vec3 euler;  // degrees
};

// The meshes of one trim (two when mirrored), made once and shared by every instance.
void MakeTrimParts(const Trim& trim, std::vector<TrimPart>& out) {
    for (const float side : {1.f, -1.f}) {
        if (side < 0 && !trim.mirrored) break;
        TrimPart part{nullptr,
                      ToneColor(trim.tone),
                      {trim.center.x * side, trim.center.y, kTrimZ},
                      {0, 0, trim.angle * side}};
        switch (trim.shape) {
            case Shape::Box:
                part.mesh = easel::MeshFactory::Box({trim.size.x, trim.size.y, kTrimDepth});
                break;
            case Shape::Disc:
                part.mesh = easel::MeshFactory::Cylinder(trim.size.x, kTrimDepth, 20);
                part.euler.x = 90;  // the cylinder's axis (y) turned towards the camera
                break;
            case Shape::Polygon: {
                std::vector<vec2> points = trim.points;
                for (vec2& p : points) p.x *= side;
                part.mesh = easel::MeshFactory::ExtrudedOutline(points, kTrimDepth);
                break;
            }
        }
        out.push_back(std::move(part));
    }
}

struct Model {
    std::string name;
    std::shared_ptr<easel::Mesh> body;
    std::vector<TrimPart> trims;
    float top = 0;
};

void AddTrims(easel::SceneObject* root, const Model& model) {
    int index = 0;
    for (const TrimPart& part : model.trims) {
        easel::SceneObject* trim = easel::CreateObject(fmt::format("Trim{}", index++), &root->transform());
        trim->transform().setLocalPosition(part.position);
        trim->transform().setLocalEulerAngles(part.euler);
        AddRenderer(trim, part.mesh, part.color);
    }
}

// The item's own colour until a level paints it.
constexpr Color kItemColor{0.97f, 0.96f, 0.93f};

easel::SceneObject* BuildItem(const Model& model) {
    easel::SceneObject* root = AddRenderer(easel::CreateObject(model.name), model.body, kItemColor);
    AddTrims(root, model);
    return root;
}

// The preview hangs the garment, in its own colour, from a wooden hanger.
easel::SceneObject* BuildPreview(const Model& model, const Color& color) {
    easel::SceneObject* root = AddRenderer(easel::CreateObject(model.name), model.body, color);
    AddTrims(root, model);
    static const auto bar = easel::MeshFactory::Box({1.10f, 0.06f, 0.06f});
    static const auto hook = easel::MeshFactory::Cylinder(0.025f, 0.30f, 12);
    easel::SceneObject* hanger = easel::CreateObject("Hanger", &root->transform());
    hanger->transform().setLocalPosition({0, model.top + 0.04f, 0});
    AddRenderer(hanger, bar, ToneColor(Tone::Wood));
    easel::SceneObject* hookObject = easel::CreateObject("Hook", &hanger->transform());
    hookObject->transform().setLocalPosition({0, 0.17f, 0});
    AddRenderer(hookObject, hook, ToneColor(Tone::Wood));
    return root;
}

}  // namespace

std::vector<std::string> SkinTemplates::Names() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < Garments().size(); ++i)
        names.push_back(fmt::format("{}_{}", i, Garments()[i].name));
    return names;
}

void SkinTemplates::Register() {
    const std::vector<std::string> names = Names();
    for (std::size_t i = 0; i < Garments().size(); ++i) {
        const Garment& garment = Garments()[i];
        auto model = std::make_shared<Model>();
        model->name = names[i];
        model->body = easel::MeshFactory::ExtrudedOutline(FullOutline(garment.halfOutline), kBodyDepth);
        model->top = Top(garment.halfOutline);
        for (const Trim& trim : garment.trims) MakeTrimParts(trim, model->trims);
        easel::Templates::Register("Skins/" + names[i], [model] { return BuildItem(*model); });
        easel::Templates::Register("SkinPreview/" + names[i], [model, color = garment.previewColor] {
            return BuildPreview(*model, color);
        });
    }
}

}  // namespace Corvane
