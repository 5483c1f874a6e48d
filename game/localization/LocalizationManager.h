#pragma once
// LocalizationManager: the process-wide text service. At start-up it picks the language from the system
// language ("ja", "en" or "cn"), reads the font names of the setting record and merges that language's text
// table ("Localization/" + code); afterwards it answers text lookups by key and hands out the language's
// font. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "game/localization/LanguageTable.h"
#include "game/localization/LocalizationSetting.h"
#include "game/localization/TextTable.h"

namespace Varnek::Localization {

class LocalizationManager {
public:
    static constexpr std::string_view _languageEn = LanguageTable::kEn;
    static constexpr std::string_view _languageJa = LanguageTable::kJa;
    static constexpr std::string_view _languageCn = LanguageTable::kCn;
    // The face used for every language when the setting record is missing or unreadable: the Japanese face
    // also covers Latin text, so Japanese and English still draw (Chinese falls back to its Japanese forms).
    static constexpr std::string_view kFallbackFontFileName = "NotoSansCJKjp-Regular";

    // The code for the current system language; read afresh every time.
    static std::string_view language();
    // The setting's font name for the current language (the fallback face without a setting).
    static std::string currentFontFileName();

    // Registered as a start-up hook, so the texts are loaded before the first scene: calls Init.
    static void InitFromBuild();
    // Loads the setting record and merges the current language's text table into the text map.
    static void Init();

    static std::string GetFontFilePath(std::string_view fileName);
    // The font "Fonts/" + fileName, loaded on first use and cached — a failed load too (null, logged once).
    static std::shared_ptr<const easel::Font> GetFont(std::string_view fileName);
    static std::shared_ptr<const easel::Font> GetFont();
    static std::shared_ptr<const easel::Font> GetDefaultFont();

    // The text for `key`; an unknown key logs an error (every time it is asked for) and gives "".
    static std::string GetText(std::string_view key);
    // Sets the label's text to GetText(key) and its font to the current language's font.
    static void SetTextAndFont(easel::Text& text, std::string_view key);

    // Forgets the texts, the setting and the cached fonts, as at process start (tests; a language switch).
    static void Reset();

private:
    struct State {
        TextTable::Map _textMap;
        std::optional<LocalizationSetting> _setting;
        std::map<std::string, std::shared_ptr<const easel::Font>, std::less<>> _fonts;
    };
    static State& state();
    static std::string FontFileNameFor(std::string_view languageCode);
};

}  // namespace Varnek::Localization
