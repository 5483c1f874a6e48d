#pragma once
// Material: a shader name and a bag of named properties (colours, floats, ints, vectors, textures with
// offset / scale). Properties read back what was written; an unknown property reads as its type's default.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace easel {

struct TextureSlot {
    std::shared_ptr<const Texture> texture;
    glm::vec2 offset{0.f, 0.f};
    glm::vec2 scale{1.f, 1.f};
};

class Material {
public:
    // The main colour and texture, as `color` / `mainTexture` name them.
    static constexpr std::string_view kMainColor = "_Color";
    static constexpr std::string_view kMainTexture = "_MainTex";

    explicit Material(std::string shaderName = "Unlit/Color", std::string name = "");

    const std::string& shaderName() const { return shaderName_; }
    void setShaderName(std::string shader) { shaderName_ = std::move(shader); }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    void SetColor(std::string_view property, const Color& c);
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float v);
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int v);
    int GetInt(std::string_view property) const;
    void SetVector(std::string_view property, const glm::vec4& v);
    glm::vec4 GetVector(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<const Texture> texture);
    std::shared_ptr<const Texture> GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, glm::vec2 offset);
    glm::vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, glm::vec2 scale);
    glm::vec2 GetTextureScale(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    Color color() const { return GetColor(kMainColor); }
    void setColor(const Color& c) { SetColor(kMainColor, c); }

    using Value = std::variant<float, int, Color, glm::vec4, TextureSlot>;
    const std::map<std::string, Value, std::less<>>& properties() const { return properties_; }
    // Bumped on every write, so the renderer can upload only what changed.
    std::uint64_t version() const { return version_; }

private:
    template <class T>
    const T* Find(std::string_view property) const;
    TextureSlot& Slot(std::string_view property);

    std::string shaderName_;
    std::string name_;
    std::map<std::string, Value, std::less<>> properties_;
    std::uint64_t version_ = 0;
};

}  // namespace easel
