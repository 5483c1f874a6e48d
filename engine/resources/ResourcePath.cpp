#include "engine/resources/ResourcePath.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/resources/Utf8.h"

namespace easel {
namespace {

// C0 controls, DEL and the C1 controls (U+0080–U+009F).
bool IsControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

// Why the path breaks the rule, or empty when it does not.
std::string_view Problem(std::string_view path) {
    if (path.empty()) return "it is empty";
    if (path.front() == '/') return "it starts with '/'";
    for (std::size_t i = 0; i < path.size();) {
        const std::size_t length = utf8::SequenceLength(path, i);
        if (length == 0) return "it is not valid UTF-8";
        const char32_t cp = utf8::Decode(path, i, length);
        if (cp == 0) return "it contains a NUL byte";
        if (IsControl(cp)) return "it contains a control character";
        if (cp == '\\') return "it contains a backslash";
        i += length;
    }
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty()) return "it has an empty segment";
        if (segment == "." || segment == "..") return "it has a '.' or '..' segment";
        start = end + 1;
    }
    return {};
}

}  // namespace

MaybeError ResourcePath::Check(std::string_view path) {
    const std::string_view problem = Problem(path);
    if (problem.empty()) return std::nullopt;
    return Error::NotFound(fmt::format("{} is not a valid resource path: {}", Quote(path), problem));
}

MaybeError ResourcePath::CheckFolder(std::string_view folder) {
    if (folder.empty()) return std::nullopt;
    return Check(folder);
}

std::string_view ResourcePath::Name(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string ResourcePath::Quote(std::string_view text) {
    static constexpr std::string_view kHex = "0123456789abcdef";
    std::string out = "'";
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8::SequenceLength(text, i);
        if (length == 0 || IsControl(utf8::Decode(text, i, length))) {
            // One byte at a time, so a C1 control shows as its two bytes.
            for (std::size_t k = 0; k < std::max<std::size_t>(length, 1); ++k) {
                const auto byte = static_cast<unsigned char>(text[i + k]);
                out += "\\x";
                out += kHex[byte >> 4];
                out += kHex[byte & 0xF];
            }
            i += std::max<std::size_t>(length, 1);
        } else if (text[i] == '\\') {
            out += "\\\\";
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    out += '\'';
    return out;
}

}  // namespace easel
