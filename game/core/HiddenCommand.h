#pragma once
// Varnek::HiddenCommand: a secret tap pattern. The event system asks it about every pointer (it adds no
// hits, so it never takes input from anything else); each new press adds the digit of its cell in a 3 × 3
// grid over the screen (1, 2, 3 on the bottom row from the left, 4 to 6 above, 7 to 9 on top), and when the
// latest presses spell `password`, `onMatch` is called.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/BaseRaycaster.h"

namespace easel {
class Camera;
}

namespace Varnek {

class HiddenCommand : public easel::BaseRaycaster {
public:
    // The command the main scene sets: top-left, top-right, bottom-left, bottom-right, top-left, top-right —
    // a pattern no one taps by chance while playing.
    static constexpr std::string_view kDefaultPassword = "791379";

    // --- scene settings ------------------------------------------------------------------------------
    easel::Ref<easel::Camera> myCamera;
    std::string password;

    // The latest presses, as many as `password` has characters (spaces before there are enough).
    std::string word;
    // The pointer was pressed at the previous query.
    bool down = false;

    const std::function<void()>& onMatch() const { return onMatch_; }
    void setOnMatch(std::function<void()> onMatch) { onMatch_ = std::move(onMatch); }

    // The camera this raycaster reports to the event system.
    easel::Camera* eventCamera() const { return myCamera.get(); }

    void Awake() override;
    // The scene sets the command after creation: the word is made again for it.
    void Start() override;
    void Raycast(const easel::PointerEventData& eventData,
                 std::vector<easel::RaycastResult>& resultAppendList) override;

    // The grid cell ('1' to '9') of a screen point (pixels from the bottom-left corner) on a screen of the
    // given size, or 0 when the point lies outside it (the right and top edges included).
    static char CellAt(float x, float y, int width, int height);

private:
    void AddPress(float x, float y);

    std::function<void()> onMatch_;
};

}  // namespace Varnek
