/*
 * Matches the camera's orthographic size and z to the screen's aspect; Awake and LateUpdate both
 * call Fit, which returns at once while the screen size equals the remembered one.
 */
#include "game/scene/CameraFit.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "game/scene/SceneLayout.h"

namespace Corvane {

void CameraFit::Fit() {
    const int w = easel::Screen::width(), h = easel::Screen::height();
    if (w == width_ && h == height_) return;
    auto* camera = GetComponent<easel::Camera>();
    if (!camera || w <= 0 || h <= 0) return;
    // Remembered only after the checks above pass, so a call without a camera or with an empty
    // screen is tried again next frame.
    width_ = w;
    height_ = h;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    camera->setOrthographicSize(SceneLayout::OrthographicSize(aspect));
    glm::vec3 position = transform().position();
    position.z = SceneLayout::CameraZ(aspect);
    transform().setPosition(position);
}

}  // namespace Corvane
