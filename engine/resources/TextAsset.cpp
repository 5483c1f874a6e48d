/*
 * Keeps a file's bytes as stored and makes a second, cleaned copy only when the text differs from
 * them.
 */
#include "engine/resources/TextAsset.h"

#include "engine/text/Utf8.h"

namespace easel {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

TextAsset::TextAsset(std::string path, std::string bytes) : Asset(std::move(path)), bytes_(std::move(bytes)) {
    std::string_view body = bytes_;
    const bool bom = body.starts_with(kByteOrderMark);
    if (bom) body.remove_prefix(kByteOrderMark.size());
    hadInvalidUtf8_ = !text::IsValidUtf8(body);
    if (hadInvalidUtf8_) {
        repaired_ = text::RepairUtf8(body);
    } else if (bom) {
        // Without this copy, text() would return bytes_ with the mark still in front.
        repaired_ = std::string(body);
    }
}

}  // namespace easel
