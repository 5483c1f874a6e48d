/*
 * Builds an ordered list of level names, either from the lines of a text resource or from the
 * packaged level templates, and answers lookups by play index. The text factories share one line
 * splitter, and each factory ends in the private constructor. Lookups by index go through
 * GetLevelName, so the name, the id and the template for one index come from the same entry.
 * Failures are logged or returned as an empty name, false or a null pointer, which callers have to
 * check.
 */
#include "game/core/LevelBundle.h"

#include <optional>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Templates.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/text/ParseNumber.h"

namespace Corvane {
namespace {

// The pieces of `text` between separators ("\r\n" counts as one), empty pieces dropped.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    // The loop runs one step past the last character, so the end of the text closes a final line
    // that has no line break.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool atEnd = i == text.size();
        if (!atEnd && text[i] != '\n' && text[i] != '\r') continue;
        if (i > begin) lines.emplace_back(text.substr(begin, i - begin));
        if (!atEnd && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        begin = i + 1;
    }
    return lines;
}

// One literal, so that the line can be found by searching for it.
// clang-format off
constexpr std::string_view kAllLevelsFailed =
    "全てのレベルが入ったバンドルを作成しようとしましたが、上手く行かなかったのでデフォルトを生成します";
// clang-format on

std::string DefaultResourcePath() {
    return std::string(LevelBundle::kResourceFolder) + std::string(LevelBundle::kDefaultBundleName);
}

}  // namespace

LevelBundle LevelBundle::CreateByTextAsset(const easel::TextAsset& textAsset) {
    return CreateByCombinedText(textAsset.text());
}

LevelBundle LevelBundle::CreateByCombinedText(std::string_view combinedText) {
    // Text without a non-empty line gives an empty bundle and no log line here; CreateByDefault
    // does its own check for that.
    return LevelBundle(SplitLines(combinedText));
}

LevelBundle LevelBundle::CreateByDefault() {
    // Never falls back any further: the default is the last resort, so a broken package gives an empty
    // bundle that the callers report, rather than a loop.
    const auto text = LoadTextAsset(kDefaultBundleName);
    if (!text) {
        easel::Debug::LogError(
            fmt::format("デフォルトのレベルバンドルがありません: {}", DefaultResourcePath()));
        return LevelBundle({});
    }
    LevelBundle bundle = CreateByTextAsset(*text);
    if (bundle._levelNames.empty())
        easel::Debug::LogError(fmt::format("デフォルトのレベルバンドルが空です: {}", DefaultResourcePath()));
    return bundle;
}

LevelBundle LevelBundle::CreateByAll() {
    const auto templates = easel::Resources::LoadAll<easel::Template>(kLevelFolder);
    if (templates.empty()) {
        easel::Debug::LogError(kAllLevelsFailed);
        return CreateByDefault();
    }
    easel::Debug::Log("全てのレベルを対象としたバンドルを生成します");
    std::vector<std::string> names;
    names.reserve(templates.size());
    for (const auto& t : templates) names.push_back(t->name());
    return LevelBundle(std::move(names));
}

std::shared_ptr<const easel::TextAsset> LevelBundle::LoadTextAsset(std::string_view bundleName) {
    return easel::Resources::Load<easel::TextAsset>(std::string(kResourceFolder) + std::string(bundleName));
}

std::string LevelBundle::GetLevelName(std::int32_t index) const {
    if (_levelNames.empty()) {
        easel::Debug::LogError(fmt::format("GetLevelName: レベルバンドルが空です (index {})", index));
        return {};
    }
    if (index < 0) {
        easel::Debug::LogError(fmt::format("GetLevelName: 負のindex {} は 0 として扱います", index));
        index = 0;
    }
    // Both checks above are needed here: an empty list would mean modulo zero, and a negative
    // index would turn into a huge unsigned number. With 3 names, index 7 reads position 1.
    return _levelNames[static_cast<std::size_t>(index) % _levelNames.size()];
}

bool LevelBundle::TryGetIdFromLevelName(std::int32_t index, std::int32_t& id) const {
    // Cleared first, so each false return below leaves 0 in id.
    id = 0;
    std::string digits;
    // Digits are joined from the whole name, not just its start: "3_v2" would give 32.
    for (const char c : GetLevelName(index))
        if (c >= '0' && c <= '9') digits += c;
    if (digits.empty()) return false;
    // Digits can still fail to parse: "2147483648" is one above the int32 maximum.
    const std::optional<std::int32_t> value = easel::text::ParseNumber<std::int32_t>(digits);
    if (!value) return false;
    id = *value;
    return true;
}

std::shared_ptr<const easel::Template> LevelBundle::LoadLevelPrefab(std::int32_t index) const {
    return LoadLevelPrefab(GetLevelName(index));
}

std::shared_ptr<const easel::Template> LevelBundle::LoadLevelPrefab(std::string_view fileName) const {
    // An empty name (from an empty bundle, already reported) names no template.
    if (fileName.empty()) return nullptr;
    // The name is used whole, boss mark included: "12_Boss" looks for "Levels/12_Boss", not
    // "Levels/12".
    return easel::Resources::Load<easel::Template>(std::string(kLevelFolder) + "/" + std::string(fileName));
}

}  // namespace Corvane
