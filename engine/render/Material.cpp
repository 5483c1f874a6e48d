/*
 * Keeps a shader's property values in one map of variants, so a name holds one value of one type
 * at a time. Setters replace whatever the name held, type included, and raise version_ even when
 * the value is unchanged. Getters go through Find and never add an entry: on a miss they try a
 * related type or return a neutral default.
 */
#include "engine/render/Material.h"

namespace easel {

Material::Material(std::string shaderName, std::string name)
    : shaderName_(std::move(shaderName)), name_(std::move(name)) {}

// Null both for an unknown name and for a value of another type, which lets getters try a second
// type.
template <class T>
const T* Material::Find(std::string_view property) const {
    auto it = properties_.find(property);
    return it == properties_.end() ? nullptr : std::get_if<T>(&it->second);
}

// Texture, offset and scale share this slot, so setting one keeps the other two. A name holding
// another type, say a colour, loses that value to a fresh slot. The version rises before the
// caller writes through the reference, so call this only to modify.
TextureSlot& Material::Slot(std::string_view property) {
    auto it = properties_.find(property);
    if (it == properties_.end() || !std::holds_alternative<TextureSlot>(it->second))
        it = properties_.insert_or_assign(std::string(property), TextureSlot{}).first;
    ++version_;
    return std::get<TextureSlot>(it->second);
}

void Material::SetColor(std::string_view p, const Color& c) {
    properties_.insert_or_assign(std::string(p), c);
    ++version_;
}
Color Material::GetColor(std::string_view p) const {
    if (const Color* c = Find<Color>(p)) return *c;
    if (const glm::vec4* v = Find<glm::vec4>(p)) return Color(*v);
    return Color::clear();
}
void Material::SetFloat(std::string_view p, float v) {
    properties_.insert_or_assign(std::string(p), v);
    ++version_;
}
float Material::GetFloat(std::string_view p) const {
    if (const float* f = Find<float>(p)) return *f;
    if (const int* i = Find<int>(p)) return static_cast<float>(*i);
    return 0.f;
}
void Material::SetInt(std::string_view p, int v) {
    properties_.insert_or_assign(std::string(p), v);
    ++version_;
}
int Material::GetInt(std::string_view p) const {
    if (const int* i = Find<int>(p)) return *i;
    // The cast drops the fraction: 2.7 gives 2, -2.7 gives -2.
    if (const float* f = Find<float>(p)) return static_cast<int>(*f);
    return 0;
}
void Material::SetVector(std::string_view p, const glm::vec4& v) {
    properties_.insert_or_assign(std::string(p), v);
    ++version_;
}
glm::vec4 Material::GetVector(std::string_view p) const {
    if (const glm::vec4* v = Find<glm::vec4>(p)) return *v;
    if (const Color* c = Find<Color>(p)) return c->vec4();
    return glm::vec4(0.f);
}
void Material::SetTexture(std::string_view p, std::shared_ptr<const Texture> texture) {
    Slot(p).texture = std::move(texture);
}
std::shared_ptr<const Texture> Material::GetTexture(std::string_view p) const {
    const TextureSlot* s = Find<TextureSlot>(p);
    return s ? s->texture : nullptr;
}
void Material::SetTextureOffset(std::string_view p, glm::vec2 offset) {
    Slot(p).offset = offset;
}
glm::vec2 Material::GetTextureOffset(std::string_view p) const {
    const TextureSlot* s = Find<TextureSlot>(p);
    return s ? s->offset : glm::vec2(0.f);
}
void Material::SetTextureScale(std::string_view p, glm::vec2 scale) {
    Slot(p).scale = scale;
}
glm::vec2 Material::GetTextureScale(std::string_view p) const {
    const TextureSlot* s = Find<TextureSlot>(p);
    return s ? s->scale : glm::vec2(1.f);
}
// True whatever the type, so GetFloat can still return 0 for a name that holds a colour.
bool Material::HasProperty(std::string_view p) const {
    return properties_.find(p) != properties_.end();
}

}  // namespace easel
