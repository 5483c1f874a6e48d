// Arbitrary bytes as a resource path: whatever is accepted must stay inside an asset root.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/resources/ResourcePath.h"
#include "engine/text/Utf8.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

bool HasDotSegment(std::string_view path) {
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view path(reinterpret_cast<const char*>(data), size);
    const easel::MaybeError error = easel::ResourcePath::Check(path);
    Require(easel::ResourcePath::IsValid(path) == !error);
    Require(!easel::ResourcePath::CheckFolder(path) == (!error || path.empty()));

    // The message and any log line built from Quote stay one line of printable text.
    const std::string quoted = easel::ResourcePath::Quote(path);
    Require(easel::text::IsValidUtf8(quoted));
    for (const char c : quoted) Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    if (error) {
        Require(error->notFound());
        Require(error->message.find(quoted) != std::string::npos);
        return 0;
    }

    Require(!path.empty() && path.front() != '/');
    Require(path.find('\\') == std::string_view::npos);
    Require(path.find('\0') == std::string_view::npos);
    Require(!HasDotSegment(path));
    Require(easel::text::IsValidUtf8(path));
    for (const char c : path) Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);

    // Joined to a root, the path names something under that root.
    const std::filesystem::path root = "/assets";
    const std::string joined = (root / std::filesystem::path(std::string(path))).lexically_normal().string();
    Require(joined.starts_with("/assets/") && joined.size() > std::string_view("/assets/").size());
    return 0;
}
