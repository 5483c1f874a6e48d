/*
 * Turns the system language into loaded texts and a matching font for labels. Init reads the
 * setting record and then merges one text table into the shared State, so it must run before
 * GetText can find a text. Font names are worked out at call time from the language and the
 * setting, and fonts load on first request, not in Init.
 */
#include "game/localization/LocalizationManager.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

namespace Varnek::Localization {
namespace {

// clang-format off
constexpr std::string_view kMissingSettingError = "設定ファイルが存在しません。メニューの「Tools/ローカライズ/設定ファイルを作成」を実行してください";
// clang-format on

}  // namespace

LocalizationManager::State& LocalizationManager::state() {
    // Built on the first call, so a start-up hook can use it whatever order the program's globals
    // are initialised in.
    static State s;
    return s;
}

std::string_view LocalizationManager::language() {
    return LanguageTable::CodeOf(easel::Application::systemLanguage());
}

std::string LocalizationManager::FontFileNameFor(std::string_view languageCode) {
    const std::optional<LocalizationSetting>& setting = state()._setting;
    if (!setting) return std::string(kFallbackFontFileName);
    if (languageCode == _languageJa) return setting->jaFontFileName();
    if (languageCode == _languageCn) return setting->cnFontFileName();
    return setting->enFontFileName();
}

std::string LocalizationManager::currentFontFileName() {
    return FontFileNameFor(language());
}

void LocalizationManager::InitFromBuild() {
    Init();
}

void LocalizationManager::Init() {
    State& s = state();
    // Without a usable record every language uses the fallback face (currentFontFileName); texts still load.
    auto setting = LocalizationSetting::Load();
    if (!setting) {
        easel::Debug::LogError(setting.error().message);
        s._setting.reset();
    } else {
        // Success has two forms: a record, or an empty optional when none exists. The failed and
        // the missing case both leave _setting empty, so a record from an earlier Init does not
        // linger.
        s._setting = std::move(setting).value();
        if (!s._setting) easel::Debug::LogError(kMissingSettingError);
    }

    const std::string path = fmt::format("Localization/{}", language());
    const auto table = easel::Resources::Load<easel::TextAsset>(path);
    if (!table) {
        easel::Debug::LogError(path + "が存在しません");
        return;
    }
    // Keys in the new table overwrite old ones, and keys found only in an earlier table stay. Call
    // Reset first to change language without leftovers.
    TextTable::Merge(table->text(), s._textMap);
}

std::string LocalizationManager::GetFontFilePath(std::string_view fileName) {
    return fmt::format("Fonts/{}", fileName);
}

std::shared_ptr<const easel::Font> LocalizationManager::GetFont(std::string_view fileName) {
    auto& fonts = state()._fonts;
    if (const auto it = fonts.find(fileName); it != fonts.end()) return it->second;
    easel::Font::RegisterLoader();
    const std::string path = GetFontFilePath(fileName);
    auto font = easel::Resources::Load<easel::Font>(path);
    if (!font)
        easel::Debug::LogError(fmt::format("Font {} could not be loaded; texts in it will not draw", path));
    // A null font is stored as well, so only a Reset makes a failed name load again.
    fonts.emplace(std::string(fileName), font);
    return font;
}

std::shared_ptr<const easel::Font> LocalizationManager::GetFont() {
    return GetFont(currentFontFileName());
}

std::shared_ptr<const easel::Font> LocalizationManager::GetDefaultFont() {
    return GetFont(FontFileNameFor(_languageEn));
}

std::string LocalizationManager::GetText(std::string_view key) {
    const auto& map = state()._textMap;
    if (const auto it = map.find(key); it != map.end()) return it->second;
    easel::Debug::LogError(fmt::format("{}というキーは存在しません", key));
    return {};
}

void LocalizationManager::SetTextAndFont(easel::Text& text, std::string_view key) {
    text.setText(GetText(key));
    const std::string fileName = currentFontFileName();
    // The result is dropped on purpose: the call registers the font loader, fills the cache and
    // logs a failed load, while the label itself receives the path.
    GetFont(fileName);
    text.setFont(GetFontFilePath(fileName));
}

void LocalizationManager::Reset() {
    State& s = state();
    s._textMap.clear();
    s._setting.reset();
    s._fonts.clear();
}

}  // namespace Varnek::Localization
