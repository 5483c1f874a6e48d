#include "game/localization/LocalizeSwitcher.h"

#include "engine/core/Application.h"
#include "game/localization/LanguageTable.h"

namespace Corvane {
namespace {

// Entries whose object is gone are skipped: a set may name artwork that was removed from the scene.
void SetAll(const std::vector<easel::Ref<easel::SceneObject>>& objects, bool active) {
    for (const auto& object : objects)
        if (object) object->SetActive(active);
}

}  // namespace

void LocalizeSwitcher::ObjFormat() {
    SetAll(_JPactiveObjects, false);
    SetAll(_CNactiveObjects, false);
    SetAll(_ENactiveObjects, false);
}

void LocalizeSwitcher::Awake() {
    using Varnek::Localization::Language;
    ObjFormat();
    switch (Varnek::Localization::LanguageTable::LanguageOf(easel::Application::systemLanguage())) {
        case Language::Chinese:
            SetAll(_CNactiveObjects, true);
            break;
        case Language::Japanese:
            SetAll(_JPactiveObjects, true);
            break;
        case Language::English:
            SetAll(_ENactiveObjects, true);
            break;
    }
}

}  // namespace Corvane
