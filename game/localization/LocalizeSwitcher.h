#pragma once
// LocalizeSwitcher: shows the one of three sets of scene objects (artwork with words in it) that matches the
// system language, and hides the other two, when the component is created. The scene or template sets the
// three arrays.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Corvane {

class LocalizeSwitcher : public easel::Component {
public:
    std::vector<easel::Ref<easel::SceneObject>> _ENactiveObjects;
    std::vector<easel::Ref<easel::SceneObject>> _JPactiveObjects;
    std::vector<easel::Ref<easel::SceneObject>> _CNactiveObjects;

    void Awake() override;
    // Deactivates every object of the Japanese, the Chinese and the English set, in that order.
    void ObjFormat();
};

}  // namespace Corvane
