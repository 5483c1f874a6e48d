/*
 * Looks for the first reason a text cannot name a resource and turns it into a NotFound error.
 * Whole-path checks come first, then code points, then segments, so a path with several problems
 * reports just one.
 */
#include "engine/resources/ResourcePath.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/text/Quote.h"
#include "engine/text/Utf8.h"

namespace easel {
namespace {

// Why the path breaks the rule, or empty when it does not.
std::string_view Problem(std::string_view path) {
    if (path.empty()) return "it is empty";
    if (path.front() == '/') return "it starts with '/'";
    // Steps by code point, not byte: a C1 control such as U+0085 takes two bytes in UTF-8.
    for (std::size_t i = 0; i < path.size();) {
        const text::Utf8Char c = text::DecodeUtf8At(path, i);
        if (!c.valid) return "it is not valid UTF-8";
        if (c.codePoint == 0) return "it contains a NUL byte";
        if (text::IsControl(c.codePoint, text::ControlSet::C0DelAndC1))
            return "it contains a control character";
        if (c.codePoint == '\\') return "it contains a backslash";
        i += c.length;
    }
    // The bound is <= so that a trailing '/' still yields its empty segment: for "a/" start
    // reaches 2, the size, and substr gives "". For "a" start also becomes 2, past the size of 1,
    // and the loop ends.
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

std::string ResourcePath::Quote(std::string_view raw) {
    return text::Quote(raw, {.mark = '\'', .escaped = text::ControlSet::C0DelAndC1});
}

}  // namespace easel
