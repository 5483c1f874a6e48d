#include "game/scene/SkinTemplates.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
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
using Polygon = std::vector<vec2>;

// Garments face -z (towards the camera), about two units tall, in the units of the play area (see the
// table). The body is the root's renderer: the level builder colours its first material with the level's
// item colour. Over it lie three more draws: an ink outline just behind the body's face, a light shadow
// behind the body, and every trim in one translucent mesh whose vertex colours are the tones, so the trims
// shade whatever colour the body has.

constexpr const char* kTable =
#include "game/scene/GarmentTable.inc"
    ;

constexpr float kBodyDepth = 0.12f;
constexpr float kFront = -kBodyDepth * 0.5f;  // the body's face
constexpr float kRimZ = kFront + 0.005f;      // just behind the face: only the rim outside shows
constexpr float kTrimZ = kFront - 0.007f;     // just in front of the face
constexpr float kShadowZ = -kFront + 0.02f;   // behind the body
constexpr int kDiscSides = 20;

struct Garment {
    std::string name;
    Polygon halfOutline;
    Color previewColor;
    std::vector<std::pair<Polygon, Color>> trims;  // in drawing order
};

struct Table {
    Color ink;
    float outline = 0;
    vec2 shadowOffset{0.f};
    Color shadowColor;
    std::vector<Garment> garments;
};

vec2 ReadVec2(const nlohmann::json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>()};
}
Color ReadColor(const nlohmann::json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(),
            j.size() > 3 ? j.at(3).get<float>() : 1.f};
}
Polygon ReadPoints(const nlohmann::json& j) {
    Polygon points;
    for (const auto& p : j) points.push_back(ReadVec2(p));
    return points;
}

Polygon Circle(vec2 center, float radius, int sides) {
    Polygon points;
    for (int k = 0; k < sides; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(sides);
        points.push_back(center + radius * vec2(std::cos(a), std::sin(a)));
    }
    return points;
}

// The polyline moved `distance` along its left normal (mitred at the joints).
Polygon OffsetPolyline(const Polygon& line, float distance) {
    Polygon out;
    const std::size_t n = line.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto leftNormal = [&](std::size_t a, std::size_t b) {
            const vec2 d = glm::normalize(line[b] - line[a]);
            return vec2(-d.y, d.x);
        };
        vec2 normal = i == 0 ? leftNormal(0, 1) : i + 1 == n ? leftNormal(n - 2, n - 1) : vec2(0.f);
        if (i > 0 && i + 1 < n) {
            const vec2 a = leftNormal(i - 1, i), b = leftNormal(i, i + 1);
            const vec2 mid = glm::normalize(a + b);
            normal = mid / std::max(glm::dot(mid, a), 0.5f);
        }
        out.push_back(line[i] + normal * distance);
    }
    return out;
}

// A strip of `width` beside a polyline, `inset` away from it; side 1 is its left, -1 its right.
Polygon Band(const Polygon& line, int side, float inset, float width) {
    const float s = side < 0 ? -1.f : 1.f;
    Polygon near = OffsetPolyline(line, s * inset), far = OffsetPolyline(line, s * (inset + width));
    near.insert(near.end(), far.rbegin(), far.rend());
    return near;
}

Polygon TrimShape(const nlohmann::json& t) {
    const std::string shape = t.at("shape");
    const vec2 center = t.contains("center") ? ReadVec2(t["center"]) : vec2(0.f);
    const float angle = glm::radians(t.value("angle", 0.f));
    Polygon local;
    if (shape == "box") {
        const vec2 h = ReadVec2(t.at("size")) * 0.5f;
        local = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    } else if (shape == "disc") {
        local = Circle({0.f, 0.f}, t.at("radius").get<float>(), kDiscSides);
    } else if (shape == "polygon") {
        local = ReadPoints(t.at("points"));
    } else if (shape == "band") {
        return Band(ReadPoints(t.at("points")), t.value("side", 1), t.value("inset", 0.f),
                    t.at("width").get<float>());
    } else {
        easel::Debug::LogError(fmt::format("garment table: unknown trim shape {}", shape));
        return {};
    }
    const float c = std::cos(angle), s = std::sin(angle);
    for (vec2& p : local) p = center + vec2(p.x * c - p.y * s, p.x * s + p.y * c);
    return local;
}

const Table& Garments() {
    static const Table table = [] {
        Table t;
        const auto j = nlohmann::json::parse(kTable);
        t.ink = ReadColor(j.at("ink"));
        t.outline = j.at("outline").get<float>();
        t.shadowOffset = ReadVec2(j.at("shadow").at("offset"));
        t.shadowColor = ReadColor(j.at("shadow").at("color"));
        const auto& tones = j.at("tones");
        for (const auto& g : j.at("garments")) {
            Garment garment{g.at("name"), ReadPoints(g.at("half")), ReadColor(g.at("preview")), {}};
            for (const auto& trim : g.at("trims")) {
                const Color tone = ReadColor(tones.at(trim.at("tone").get<std::string>()));
                Polygon shape = TrimShape(trim);
                if (trim.value("mirrored", false)) {
                    Polygon mirror = shape;
                    for (vec2& p : mirror) p.x = -p.x;
                    garment.trims.emplace_back(std::move(mirror), tone);
                }
                garment.trims.emplace_back(std::move(shape), tone);
            }
            t.garments.push_back(std::move(garment));
        }
        return t;
    }();
    return table;
}

Polygon FullOutline(std::span<const vec2> half) {
    Polygon outline(half.begin(), half.end());
    // The mirror of the inner points, bottom to top (the two ends lie on the centre line).
    for (std::size_t i = half.size() - 2; i >= 1; --i) outline.push_back({-half[i].x, half[i].y});
    return outline;
}

float Top(std::span<const vec2> half) {
    float top = half.front().y;
    for (const vec2& p : half) top = std::max(top, p.y);
    return top;
}

// Flat polygons at depth z in one mesh, each in its own vertex colour, drawn in list order.
std::shared_ptr<easel::Mesh> FlatMesh(const std::string& name,
                                      const std::vector<std::pair<Polygon, Color>>& parts, float z) {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec4> colors;
    std::vector<std::uint32_t> indices;
    for (const auto& [polygon, color] : parts) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (const vec2& p : polygon) {
            vertices.emplace_back(p.x, p.y, z);
            colors.emplace_back(color.r, color.g, color.b, color.a);
        }
        for (const std::uint32_t i : easel::MeshFactory::Triangulate(polygon)) indices.push_back(base + i);
    }
    auto mesh = std::make_shared<easel::Mesh>(name);
    mesh->SetVertices(std::move(vertices));
    mesh->SetColors(std::move(colors));
    mesh->SetIndices(std::move(indices));
    return mesh;
}

// The outline's stroke as quads along every edge and discs at every corner, with the body's own shape so
// the rim is solid under the body.
std::vector<std::pair<Polygon, Color>> RimParts(const Polygon& outline, float halfWidth, const Color& ink) {
    std::vector<std::pair<Polygon, Color>> parts{{outline, ink}};
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const vec2 d = glm::normalize(b - a), n = vec2(-d.y, d.x) * halfWidth;
        parts.push_back({{a - n, b - n, b + n, a + n}, ink});
        parts.push_back({Circle(a, halfWidth, 10), ink});
    }
    return parts;
}

easel::SceneObject* AddRenderer(easel::SceneObject* object, std::shared_ptr<easel::Mesh> mesh,
                                const Color& color, bool translucent) {
    object->AddComponent<easel::MeshFilter>()->setMesh(std::move(mesh));
    auto material = std::make_shared<easel::Material>("Unlit/Color", object->name());
    material->setColor(color);
    if (translucent) material->SetInt("_Surface", 1);
    object->AddComponent<easel::MeshRenderer>()->setSharedMaterial(std::move(material));
    return object;
}

struct Model {
    std::string name;
    std::shared_ptr<easel::Mesh> body, rim, trims, shadow;
    float top = 0;
};

void AddDetails(easel::SceneObject* root, const Model& model) {
    AddRenderer(easel::CreateObject("Outline", &root->transform()), model.rim, Color::white(), false);
    AddRenderer(easel::CreateObject("Shadow", &root->transform()), model.shadow, Color::white(), true);
    if (model.trims)
        AddRenderer(easel::CreateObject("Trims", &root->transform()), model.trims, Color::white(), true);
}

// The item's own colour until a level paints it.
constexpr Color kItemColor{0.97f, 0.96f, 0.93f};

easel::SceneObject* BuildItem(const Model& model) {
    easel::SceneObject* root = AddRenderer(easel::CreateObject(model.name), model.body, kItemColor, false);
    AddDetails(root, model);
    return root;
}

// The preview hangs the garment, in its own colour, from a wooden hanger.
easel::SceneObject* BuildPreview(const Model& model, const Color& color) {
    easel::SceneObject* root = AddRenderer(easel::CreateObject(model.name), model.body, color, false);
    AddDetails(root, model);
    static const auto bar = easel::MeshFactory::Box({1.10f, 0.06f, 0.06f});
    static const auto hook = easel::MeshFactory::Cylinder(0.025f, 0.30f, 12);
    const Color wood{0.78f, 0.62f, 0.45f, 1.f};
    easel::SceneObject* hanger = easel::CreateObject("Hanger", &root->transform());
    hanger->transform().setLocalPosition({0, model.top + 0.04f, 0});
    AddRenderer(hanger, bar, wood, false);
    easel::SceneObject* hookObject = easel::CreateObject("Hook", &hanger->transform());
    hookObject->transform().setLocalPosition({0, 0.17f, 0});
    AddRenderer(hookObject, hook, wood, false);
    return root;
}

}  // namespace

std::vector<std::string> SkinTemplates::Names() {
    std::vector<std::string> names;
    const auto& garments = Garments().garments;
    for (std::size_t i = 0; i < garments.size(); ++i)
        names.push_back(fmt::format("{}_{}", i, garments[i].name));
    return names;
}

std::vector<glm::vec2> SkinTemplates::Outline(int id) {
    const auto& garments = Garments().garments;
    if (id < 0 || id >= static_cast<int>(garments.size())) return {};
    return FullOutline(garments[static_cast<std::size_t>(id)].halfOutline);
}

void SkinTemplates::Register() {
    const Table& table = Garments();
    const std::vector<std::string> names = Names();
    for (std::size_t i = 0; i < table.garments.size(); ++i) {
        const Garment& garment = table.garments[i];
        const Polygon outline = FullOutline(garment.halfOutline);
        auto model = std::make_shared<Model>();
        model->name = names[i];
        model->body = easel::MeshFactory::ExtrudedOutline(outline, kBodyDepth);
        model->rim = FlatMesh(names[i] + " outline", RimParts(outline, table.outline, table.ink), kRimZ);
        Polygon shadow = outline;
        for (vec2& p : shadow) p += table.shadowOffset;
        model->shadow = FlatMesh(names[i] + " shadow", {{shadow, table.shadowColor}}, kShadowZ);
        if (!garment.trims.empty()) model->trims = FlatMesh(names[i] + " trims", garment.trims, kTrimZ);
        model->top = Top(garment.halfOutline);
        easel::Templates::Register("Skins/" + names[i], [model] { return BuildItem(*model); });
        easel::Templates::Register("SkinPreview/" + names[i], [model, color = garment.previewColor] {
            return BuildPreview(*model, color);
        });
    }
}

}  // namespace Corvane
