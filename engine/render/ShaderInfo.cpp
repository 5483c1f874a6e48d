/*
 * Scans both GLSL sources line by line for comments that begin with @ and turns them into render
 * state, default numbers and default textures. The constructor feeds the vertex source and then
 * the fragment source into the same members, so when both set a value, the last valid line wins.
 * ParseHeader cuts out a line and its key, and ParseLine interprets the remaining words. Both work
 * on views that shrink as words are taken. After construction the lookups only read the maps
 * filled here.
 */
#include "engine/render/ShaderInfo.h"

#include <atomic>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/text/ParseNumber.h"

namespace easel {
namespace {

// The carriage return is in the set because ParseHeader splits on '\n' alone, so CRLF sources
// leave one at the end of a line. Blank input must return early, since substr throws when it
// starts at npos.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The next whitespace-separated word of `s`, removed from it.
std::string_view NextWord(std::string_view& s) {
    s = Trim(s);
    const auto end = s.find_first_of(" \t");
    const std::string_view word = s.substr(0, end);
    // The separator stays at the front of the rest and is trimmed by the next call: "Tint 0.5 1"
    // yields "Tint" and leaves " 0.5 1". Once nothing is left the word is empty, which callers use
    // as the end mark.
    s = end == std::string_view::npos ? std::string_view{} : s.substr(end);
    return word;
}

}  // namespace

ShaderInfo::ShaderInfo(std::string name, std::string vertexSource, std::string fragmentSource)
    : name_(std::move(name)), vertex_(std::move(vertexSource)), fragment_(std::move(fragmentSource)) {
    // One counter is shared by all instances; being atomic, it gives distinct serials even when
    // shaders are made on several threads.
    static std::atomic<std::uint64_t> next{1};
    serial_ = next++;
    ParseHeader(vertex_);
    ParseHeader(fragment_);
}

void ShaderInfo::ParseHeader(std::string_view source) {
    while (!source.empty()) {
        const auto end = source.find('\n');
        std::string_view line = Trim(source.substr(0, end));
        // Advance before the checks below: their continue would otherwise repeat the same line
        // forever.
        source = end == std::string_view::npos ? std::string_view{} : source.substr(end + 1);
        if (!line.starts_with("//")) continue;
        line = Trim(line.substr(2));
        // The @ must come first after the slashes, so "// not a header @queue opaque" is ordinary
        // text.
        if (!line.starts_with('@')) continue;
        line.remove_prefix(1);
        const std::string_view key = NextWord(line);
        ParseLine(key, line);
    }
}

void ShaderInfo::ParseLine(std::string_view key, std::string_view rest) {
    const std::string_view value = NextWord(rest);
    // A value other than on or off is logged and leaves the field as it was.
    const auto onOff = [&](bool& out) {
        if (value == "on" || value == "off")
            out = value == "on";
        else
            Debug::LogErrorf("Shader '{}': @{} takes on or off, not '{}'", name_, key, value);
    };
    if (key == "queue") {
        if (value == "opaque") {
            state_.queue = RenderState::kOpaqueQueue;
        } else if (value == "transparent") {
            state_.queue = RenderState::kTransparentQueue;
        } else if (const std::optional<int> q = text::ParseNumber<int>(value)) {
            state_.queue = *q;
        } else {
            Debug::LogErrorf("Shader '{}': unknown queue '{}'", name_, value);
        }
    } else if (key == "blend") {
        if (value == "off")
            state_.blend = BlendMode::Off;
        else if (value == "alpha")
            state_.blend = BlendMode::Alpha;
        else if (value == "premultiplied")
            state_.blend = BlendMode::Premultiplied;
        else if (value == "additive")
            state_.blend = BlendMode::Additive;
        else
            Debug::LogErrorf("Shader '{}': unknown blend '{}'", name_, value);
    } else if (key == "zwrite") {
        onOff(state_.zWrite);
    } else if (key == "ztest") {
        onOff(state_.zTest);
    } else if (key == "cull") {
        if (value == "off")
            state_.cull = CullMode::Off;
        else if (value == "front")
            state_.cull = CullMode::Front;
        else if (value == "back")
            state_.cull = CullMode::Back;
        else
            Debug::LogErrorf("Shader '{}': unknown cull '{}'", name_, value);
    } else if (key == "default") {
        const std::string uniform(value);
        // The word after the uniform decides the kind of default. For "Tint 0.5 1 -2 1" it is
        // "0.5", which names no texture, so the line is read as numbers.
        const std::string_view first = NextWord(rest);
        static const std::pair<std::string_view, DefaultTexture> kTextures[] = {
            {"white", DefaultTexture::White},
            {"black", DefaultTexture::Black},
            {"clear", DefaultTexture::Clear},
            {"normal", DefaultTexture::Normal}};
        for (const auto& [word, texture] : kTextures)
            if (first == word) {
                textures_[uniform] = texture;
                return;
            }
        std::vector<float> numbers;
        // Starts from the word already taken. One bad word drops the whole line: "X 1 two" stores
        // nothing, not even the 1.
        for (std::string_view word = first; !word.empty(); word = NextWord(rest)) {
            const std::optional<float> f = text::ParseNumber<float>(word, {.nonFinite = false});
            if (!f) {
                Debug::LogErrorf("Shader '{}': @default {}: '{}' is not a number", name_, uniform, word);
                return;
            }
            numbers.push_back(*f);
        }
        // "@default Y" gets here with no numbers and is logged, and an earlier default for the
        // uniform stays in place.
        if (uniform.empty() || numbers.empty() || numbers.size() > 16)
            Debug::LogErrorf("Shader '{}': @default needs a uniform name and 1 to 16 numbers", name_);
        else
            defaults_[uniform] = std::move(numbers);
    } else {
        Debug::LogWarningf("Shader '{}': unknown header @{}", name_, key);
    }
}

const std::vector<float>& ShaderInfo::DefaultValues(std::string_view uniform) const {
    // Static, so the reference returned for an undeclared uniform stays valid after the call.
    static const std::vector<float> kNone;
    const auto it = defaults_.find(uniform);
    return it == defaults_.end() ? kNone : it->second;
}

DefaultTexture ShaderInfo::DefaultTextureOf(std::string_view uniform) const {
    const auto it = textures_.find(uniform);
    return it == textures_.end() ? DefaultTexture::White : it->second;
}

}  // namespace easel
