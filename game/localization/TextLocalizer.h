#pragma once
// TextLocalizer: fills one UI label with the text of a key and the language's font when it starts, once.
// The scene or template sets `_key` and `_text`.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Varnek::Localization {

class TextLocalizer : public easel::Component {
public:
    std::string _key;
    easel::Ref<easel::Text> _text;

    void Start() override;
};

}  // namespace Varnek::Localization
