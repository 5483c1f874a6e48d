#include "engine/resources/TextAsset.h"

#include "engine/resources/Utf8.h"

namespace easel {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

TextAsset::TextAsset(std::string path, std::string bytes) : Asset(std::move(path)), bytes_(std::move(bytes)) {
    std::string_view body = bytes_;
    const bool bom = body.starts_with(kByteOrderMark);
    if (bom) body.remove_prefix(kByteOrderMark.size());
    hadInvalidUtf8_ = !utf8::IsValid(body);
    if (hadInvalidUtf8_) {
        repaired_ = utf8::Repair(body);
    } else if (bom) {
        repaired_ = std::string(body);
    }
}

}  // namespace easel
