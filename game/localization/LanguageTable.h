#pragma once
// LanguageTable: which of the game's three languages a system language gets. Chinese without a script and
// simplified Chinese read the Chinese table; Japanese the Japanese one; everything else, traditional Chinese
// included (the simplified characters would read as foreign there), the English one.
#include <string_view>

#include "engine/core/Application.h"

namespace Varnek::Localization {

enum class Language { Japanese, English, Chinese };

class LanguageTable {
public:
    static constexpr std::string_view kJa = "ja";
    static constexpr std::string_view kEn = "en";
    static constexpr std::string_view kCn = "cn";

    static Language LanguageOf(easel::SystemLanguage systemLanguage);
    // "ja", "en" or "cn".
    static std::string_view CodeOf(Language language);
    static std::string_view CodeOf(easel::SystemLanguage systemLanguage) {
        return CodeOf(LanguageOf(systemLanguage));
    }
};

}  // namespace Varnek::Localization
