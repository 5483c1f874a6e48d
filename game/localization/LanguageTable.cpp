/*
 * Turns a system language into one of the game's languages and that into its table code, in two
 * switches that keep no state.
 */
#include "game/localization/LanguageTable.h"

namespace Varnek::Localization {

Language LanguageTable::LanguageOf(easel::SystemLanguage systemLanguage) {
    switch (systemLanguage) {
        case easel::SystemLanguage::Japanese:
            return Language::Japanese;
        case easel::SystemLanguage::Chinese:
        case easel::SystemLanguage::ChineseSimplified:
            return Language::Chinese;
        case easel::SystemLanguage::ChineseTraditional:
        case easel::SystemLanguage::English:
        case easel::SystemLanguage::Unknown:
            break;
    }
    // Reached from the cases that break and from a value the switch does not name, so there is
    // always a language to return.
    return Language::English;
}

std::string_view LanguageTable::CodeOf(Language language) {
    switch (language) {
        case Language::Japanese:
            return kJa;
        case Language::Chinese:
            return kCn;
        case Language::English:
            break;
    }
    return kEn;
}

}  // namespace Varnek::Localization
