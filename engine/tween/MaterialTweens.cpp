// Tween factories for material properties. Tweens hold their material weakly and end silently once it is
// freed (or the renderer it came from is destroyed); Kill(target) finds them by the Material's address.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

namespace easel::tween {
namespace {

// `get(material, property)` / `set(material, property, value)` access the property.
template <class T, class Get, class Set>
Tween OnMaterial(std::string_view what, const MaterialTarget& target, std::string_view property, Get get,
                 Set set, const T& end, float duration) {
    // A reference into target, which the calling factory holds as its own parameter, so the
    // material stays alive until the factory returns.
    const std::shared_ptr<Material>& material = target.material();
    // The case for a null shared_ptr, and for a null or destroyed renderer, which leaves
    // MaterialTarget empty. The caller gets a default Tween and nothing is launched.
    if (!material) {
        Debug::LogErrorf("tween::{}: no material; nothing to tween", what);
        return {};
    }
    // Both lambdas capture this weak pointer; capturing the shared one would let the tween keep
    // the material alive.
    const std::weak_ptr<Material> weak = material;
    // The property name is copied into each lambda as a std::string, because the characters behind
    // the string_view may be gone by the time the tween runs.
    auto core = std::make_unique<detail::ValueTween<T>>(
        [weak, name = std::string(property), get]() -> T {
            // The locked pointer holds the material for the length of this one read. T{} merely
            // gives the lambda something to return once the material is gone.
            const std::shared_ptr<Material> m = weak.lock();
            return m ? get(*m, name) : T{};
        },
        [weak, name = std::string(property), set](const T& v) {
            if (const std::shared_ptr<Material> m = weak.lock()) set(*m, name, v);
        },
        end, static_cast<double>(duration));
    core->SetTarget(material.get());
    // Empty when the caller passed a shared_ptr, set when the material came from a renderer.
    core->SetGuard(target.owner());
    core->SetLifetime(weak);
    // The move hands the core over, so target, guard and lifetime have to be set before this.
    return Tween(detail::Launch(std::move(core)));
}

}  // namespace

Tween DOColor(MaterialTarget material, std::string_view property, Color end, float duration) {
    return OnMaterial<Color>(
        "DOColor", material, property, [](const Material& m, const std::string& p) { return m.GetColor(p); },
        [](Material& m, const std::string& p, const Color& c) { m.SetColor(p, c); }, end, duration);
}

Tween DOFade(MaterialTarget material, std::string_view property, float endAlpha, float duration) {
    // Animates alpha alone. The setter reads the current colour at each step, so red, green and
    // blue changed by other code during the fade are kept.
    return OnMaterial<float>(
        "DOFade", material, property, [](const Material& m, const std::string& p) { return m.GetColor(p).a; },
        [](Material& m, const std::string& p, float a) { m.SetColor(p, m.GetColor(p).WithAlpha(a)); },
        endAlpha, duration);
}

Tween DOFloat(MaterialTarget material, std::string_view property, float end, float duration) {
    return OnMaterial<float>(
        "DOFloat", material, property, [](const Material& m, const std::string& p) { return m.GetFloat(p); },
        [](Material& m, const std::string& p, float v) { m.SetFloat(p, v); }, end, duration);
}

Tween DOVector(MaterialTarget material, std::string_view property, glm::vec4 end, float duration) {
    return OnMaterial<glm::vec4>(
        "DOVector", material, property,
        [](const Material& m, const std::string& p) { return m.GetVector(p); },
        [](Material& m, const std::string& p, const glm::vec4& v) { m.SetVector(p, v); }, end, duration);
}

// The property names a texture here, and it is that texture's offset that moves.
Tween DOOffset(MaterialTarget material, std::string_view property, glm::vec2 end, float duration) {
    return OnMaterial<glm::vec2>(
        "DOOffset", material, property,
        [](const Material& m, const std::string& p) { return m.GetTextureOffset(p); },
        [](Material& m, const std::string& p, glm::vec2 o) { m.SetTextureOffset(p, o); }, end, duration);
}

}  // namespace easel::tween
