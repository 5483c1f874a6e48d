#pragma once
// CameraFit: keeps an orthographic camera's size fitted to the screen's aspect (SceneLayout's rule), also
// after the render resolution changes.
#include "engine/core/Component.h"

namespace Corvane {

class CameraFit : public easel::Component {
public:
    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();

private:
    int width_ = 0, height_ = 0;
};

}  // namespace Corvane
