#pragma once
// A text resource (.txt): level bundles, text tables, the build version.
#include <optional>
#include <string>
#include <string_view>

#include "engine/resources/Asset.h"

namespace easel {

class TextAsset : public Asset {
public:
    static constexpr std::string_view kTypeName = "TextAsset";

    TextAsset(std::string path, std::string bytes);

    // The file as UTF-8 text: a leading byte-order mark removed, invalid sequences replaced by U+FFFD.
    const std::string& text() const { return repaired_ ? *repaired_ : bytes_; }
    // The file's bytes exactly as stored.
    const std::string& bytes() const { return bytes_; }
    // Whether the file held bytes that are not UTF-8 (text() shows them as U+FFFD).
    bool hadInvalidUtf8() const { return hadInvalidUtf8_; }

    std::string_view typeName() const override { return kTypeName; }

private:
    std::string bytes_;
    std::optional<std::string> repaired_;  // only when the text is not the bytes as they are
    bool hadInvalidUtf8_ = false;
};

}  // namespace easel
