#pragma once
// ExampleFactory: draws the level's example picture — every layer fully painted in its roller's colour,
// stacked in layer order over the item colour. The example objects are active for exactly one rendering
// after Init (a camera captures them into the texture the HUD shows); the first camera that finishes
// rendering after Init deactivates them again.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace easel {
class Camera;
class Renderer;
class SceneObject;
}  // namespace easel

namespace Corvane {

class ExampleFactory : public easel::Component {
public:
    // Scene settings: one renderer per possible layer (at least 4), each with the paint shader.
    std::vector<easel::Ref<easel::Renderer>> _exampleRenderers;
    easel::Ref<easel::Renderer> _backgroundRenderer;
    easel::Ref<easel::SceneObject> _root;
    // Headless runs draw only requested frames: Init asks for the frame of the example's one rendering so
    // that the captured picture is real. Tests without pictures switch it off.
    bool _requestFrame = true;

    void Awake() override;
    void OnDestroy() override;

    // Layer i gets texture2Ds[i] and colors[i]. Layers without a renderer or without a colour are logged
    // and left out.
    void Init(const std::vector<std::shared_ptr<const easel::Texture>>& texture2Ds,
              const std::vector<easel::Color>& colors, const easel::Color& tshirtColor);

    bool initCalled() const { return _initCalled; }

private:
    void OnCameraRendered(easel::Camera& camera);

    bool _initCalled = false;
    int _listener = 0;
};

}  // namespace Corvane
