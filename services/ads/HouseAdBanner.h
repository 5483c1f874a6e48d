#pragma once
// HouseAdBanner: the house banner, a 320 × 50 dp strip (960 × 150 on the 1080-wide reference canvas) at
// the bottom centre promoting our own game: icon, title, tagline, an "Ad" mark and a "Play" button that only
// logs. Its background takes the colour the SDK is given. It catches taps on its own rect only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"

namespace easel {
class Button;
class Image;
class Transform;
}  // namespace easel

namespace pellimor::services {

class HouseAdBanner : public easel::Component {
public:
    static constexpr float kWidth = 960.f, kHeight = 150.f;

    // Builds the banner (active) under `parent`, a screen-covering node.
    static HouseAdBanner* Build(easel::Transform& parent);

    void SetBackgroundColor(const easel::Color& color);
    easel::Image* background() const { return background_.get(); }
    easel::Button* ctaButton() const { return cta_.get(); }

private:
    easel::Ref<easel::Image> background_;
    easel::Ref<easel::Button> cta_;
};

}  // namespace pellimor::services
