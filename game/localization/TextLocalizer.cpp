#include "game/localization/TextLocalizer.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "game/localization/LocalizationManager.h"

namespace Varnek::Localization {

void TextLocalizer::Start() {
    if (!_text) {
        // A template without its label: nothing to fill, but say where, so the template gets fixed.
        easel::Debug::LogError(
            fmt::format("TextLocalizer on '{}': no text to fill for key {}", gameObject().name(), _key));
        return;
    }
    LocalizationManager::SetTextAndFont(*_text, _key);
}

}  // namespace Varnek::Localization
