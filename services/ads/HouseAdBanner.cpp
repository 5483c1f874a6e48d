/*
 * Assembles the strip from nodes, pictures and labels, and keeps references to two of them: the
 * background, so that it can be recoloured later, and the button, so that callers can reach it.
 * Build does the whole set-up, and SetBackgroundColor works on what Build stored.
 */
#include "services/ads/HouseAdBanner.h"

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/ads/HouseAdArt.h"
#include "services/ads/HouseAdWidgets.h"

namespace pellimor::services {

using easel::Color;
using easel::Debug;
using easel::Image;
using easel::SceneObject;
using easel::TextAnchor;
using easel::Transform;

namespace {
using W = HouseAdWidgets;
}  // namespace

HouseAdBanner* HouseAdBanner::Build(Transform& parent) {
    SceneObject* strip = W::Node("HouseAdBanner", parent, {0.5f, 0.f}, {0.f, 0.f}, {kWidth, kHeight});
    auto* banner = strip->AddComponent<HouseAdBanner>();
    // Radius 0 leaves each pixel of the 8 × 8 picture opaque white, so stretched over the strip it
    // shows plainly the colour it is tinted with.
    banner->background_ = W::Picture(strip, HouseAdArt::RoundedRect(8, 8, 0), Color::white(), true);
    Transform& t = strip->transform();

    SceneObject* icon = W::Node("Icon", t, {0.f, 0.5f}, {20.f, 0.f}, {114.f, 114.f});
    W::Picture(icon, HouseAdArt::Gradient(114, 114, 28, {0.45f, 0.78f, 1.f}, {0.70f, 0.58f, 1.f}),
               Color::white());
    // Painted at 88 × 82 rather than shrunk from the card's 620 × 580, which keeps the outline at
    // its 3-pixel minimum.
    W::Picture("Garment", icon->transform(), {0.5f, 0.5f}, {0.f, -3.f}, {88.f, 82.f},
               HouseAdArt::Garment(88, 82), Color::white());

    W::Label("Title", t, {0.f, 0.5f}, {154.f, 24.f}, {520.f, 60.f}, "Pellimor",
             {44, W::kInk, TextAnchor::MiddleLeft, true});
    W::Label("Tagline", t, {0.f, 0.5f}, {156.f, -30.f}, {520.f, 44.f}, "Peel the tape, reveal the colours",
             {28, W::kMuted, TextAnchor::MiddleLeft, false});

    SceneObject* mark = W::Node("AdMark", t, {0.f, 1.f}, {0.f, 0.f}, {54.f, 34.f});
    W::Picture(mark, HouseAdArt::RoundedRect(54, 34, 6), {1.00f, 0.76f, 0.20f});
    W::Label("Text", mark->transform(), {0.5f, 0.5f}, {0.f, 1.f}, {54.f, 34.f}, "Ad",
             {22, W::kInk, TextAnchor::MiddleCenter, true});

    SceneObject* play = W::Node("Play", t, {1.f, 0.5f}, {-24.f, 0.f}, {200.f, 90.f});
    Image* face = W::Picture(play, HouseAdArt::RoundedRect(200, 90, 45), {1.00f, 0.36f, 0.47f});
    W::Label("Text", play->transform(), {0.5f, 0.5f}, {0.f, 2.f}, {200.f, 90.f}, "Play",
             {40, Color::white(), TextAnchor::MiddleCenter, true});
    banner->cta_ =
        W::MakeButton(play, face, [] { Debug::Log("HouseAds: banner \"Play\" tapped (Pellimor)"); });
    return banner;
}

void HouseAdBanner::SetBackgroundColor(const Color& color) {
    // background_ is empty on a component that did not come from Build, and the call then does
    // nothing.
    if (background_) background_->setColor(color);
}

}  // namespace pellimor::services
