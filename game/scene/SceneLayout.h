#pragma once
// SceneLayout: where the main scene's parts lie, in world units. The play plane is xz, seen from a camera
// at (0, 10, 0) looking down with screen-up +z; flat meshes and garments face -z, so they are turned
// (90, 0, 0) to face the camera. The camera shows x in [-1.4, 1.4] from 9:16 to 9:21 and z up to 2.5 on
// every wider screen down to 3:4, and it keeps the band of the ad banner at the screen's bottom (150 of the
// 1080-wide reference canvas) below kClearOfBannerZ, where nothing the player needs lies: on short screens it
// shows a little more and looks a little lower.
#include <algorithm>
#include <array>
#include <span>

#include <glm/glm.hpp>

namespace Corvane {

struct SceneLayout {
    // The camera and what it must show.
    static constexpr glm::vec3 kCameraPosition{0.f, 10.f, 0.f};
    static constexpr glm::vec3 kFlatEuler{90.f, 0.f, 0.f};
    static constexpr float kHalfWidth = 1.4f;
    static constexpr float kHalfHeight = 2.5f;
    static constexpr float kNearPlane = 0.3f;
    static constexpr float kFarPlane = 30.f;
    // The lowest point of the mask row's counters, with a margin: the banner's top stays under it.
    static constexpr float kClearOfBannerZ = -2.42f;
    // The banner's share of the screen height (it scales with the screen's width).
    static float BannerFraction(float aspect) { return 150.f / 1080.f * std::max(aspect, 0.01f); }
    // Orthographic half-height for a screen of aspect width / height: wide enough, tall enough, and tall
    // enough that the top (kHalfHeight) and the clear line both fit above the banner.
    static float OrthographicSize(float aspect) {
        const float clear = (kHalfHeight - kClearOfBannerZ) / (2.f * (1.f - BannerFraction(aspect)));
        return std::max({kHalfHeight, kHalfWidth / std::max(aspect, 0.01f), clear});
    }
    // The camera's z: centred where the banner allows, else as low as keeps its top over the clear line.
    static float CameraZ(float aspect) {
        const float size = OrthographicSize(aspect);
        return std::min(0.f, kClearOfBannerZ + size * (1.f - 2.f * BannerFraction(aspect)));
    }

    // The tape on the item: the mask's card is kTapeSize at rest, scaled (3, 1, 3) on the item around
    // kMaskOnItem; its paint area is a plane of kTapeSize / 0.15 scaled by 0.15.
    static constexpr float kTapeSize = 0.4f;
    static constexpr float kOnItemScale = 3.f;
    static constexpr float kPaintAreaScale = 0.15f;
    static constexpr glm::vec3 kMaskOnItem{0.f, 0.11f, -0.12f};
    // The stroke runs along the tape from its lower end to its upper end.
    static constexpr float kStrokeY = 0.2f;
    static constexpr float kStrokeStartZ = -0.72f;
    static constexpr float kStrokeEndZ = 0.48f;

    // Mask places: a row near the bottom; counters beneath them.
    static constexpr float kMaskRowZ = -1.9f;
    static constexpr float kMaskRestY = 0.2f;
    static constexpr float kCounterOffsetZ = -0.36f;
    // Rollers rest off screen below their mask's x and come on screen at z -1.5.
    static constexpr float kRollerRestZ = -4.2f;
    static constexpr float kRollerY = 0.2f;
    static constexpr float kRollerOnScreenZ = -1.5f;
    // The x of each place for a set of `count` masks (1 to 4).
    static std::span<const float> PlaceXs(int count) {
        static constexpr std::array<float, 1> one{0.f};
        static constexpr std::array<float, 2> two{-0.45f, 0.45f};
        static constexpr std::array<float, 3> three{-0.7f, 0.f, 0.7f};
        static constexpr std::array<float, 4> four{-1.f, -0.33f, 0.33f, 1.f};
        switch (count) {
            case 1:
                return one;
            case 2:
                return two;
            case 3:
                return three;
            case 4:
                return four;
            default:
                return {};
        }
    }

    // Levels slide in from the right and out past the left edge of the widest screen.
    static constexpr glm::vec3 kSlideIn{20.f, 0.f, 0.f};
    static constexpr glm::vec3 kSlideOut{-7.f, 0.f, 0.f};

    // The item lies with its face below the tape; the hanger's bar meets the necklines at z 1.
    static constexpr glm::vec3 kItemRoot{0.f, 0.f, 0.f};
    static constexpr glm::vec3 kHanger{0.f, -0.03f, 1.04f};
    // The grid frame around the play area, and the background far below.
    static constexpr glm::vec3 kFrameCenter{0.f, -0.4f, -0.1f};
    static constexpr glm::vec2 kFrameSize{2.72f, 3.0f};
    static constexpr float kBackgroundY = -2.f;
    // The collider that catches drag rays, under the whole play area.
    static constexpr float kDragColliderY = -1.f;
    // The example picture is built far from the play area, outside the level root.
    static constexpr glm::vec3 kExampleCenter{-40.f, 0.f, 0.f};

    // Render and physics layers of the scene.
    static constexpr int kMaskLayer = 8;
    static constexpr int kPaintRollerLayer = 9;
    static constexpr int kStackMaskRewardLayer = 10;
    static constexpr int kExampleLayer = 11;
    // Names the layers above ("Mask", "PaintRoller", "StackMaskReward", "Example").
    static void RegisterLayers();
};

}  // namespace Corvane
