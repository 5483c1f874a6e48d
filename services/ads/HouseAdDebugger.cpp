/*
 * Builds a full-screen debugger panel from code and shows two blocks of text on it. Build lays out
 * the fixed headings once and stores references to the two changing labels and the close button in
 * the component. The owner then rewrites those labels through SetContent as often as it likes, and
 * text reads the same labels back.
 */
#include "services/ads/HouseAdDebugger.h"

#include <utility>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ads/HouseAdArt.h"
#include "services/ads/HouseAdWidgets.h"

namespace pellimor::services {

using easel::Color;
using easel::SceneObject;
using easel::TextAnchor;
using easel::Transform;

namespace {
using W = HouseAdWidgets;
constexpr Color kText{0.90f, 0.92f, 0.96f};
constexpr Color kAccent{0.45f, 0.78f, 1.00f};
}  // namespace

HouseAdDebugger* HouseAdDebugger::Build(Transform& parent, std::function<void()> onClose) {
    SceneObject* screen = W::Fill("HouseAdDebugger", parent);
    W::Picture(screen, HouseAdArt::RoundedRect(4, 4, 0), {0.07f, 0.08f, 0.11f, 0.97f}, true);
    auto* debugger = screen->AddComponent<HouseAdDebugger>();
    Transform& t = screen->transform();
    W::Label("Title", t, {0.f, 1.f}, {60.f, -60.f}, {820.f, 90.f}, "Mediation Debugger",
             {60, Color::white(), TextAnchor::MiddleLeft, true});
    W::Label("Network", t, {0.f, 1.f}, {62.f, -150.f}, {900.f, 50.f}, "House ads · desktop ad network",
             {34, kAccent, TextAnchor::MiddleLeft, false});
    W::Picture("Rule", t, {0.5f, 1.f}, {0.f, -224.f}, {960.f, 3.f}, HouseAdArt::RoundedRect(4, 4, 0),
               {1.f, 1.f, 1.f, 0.15f});
    // Starts empty and stays so until the first SetContent. The block is 260 high from -250, so it
    // ends at -510, 30 short of the next heading.
    debugger->sdk_ = W::Label("Sdk", t, {0.f, 1.f}, {60.f, -250.f}, {960.f, 260.f}, "",
                              {38, kText, TextAnchor::UpperLeft, false});
    W::Label("UnitsTitle", t, {0.f, 1.f}, {60.f, -540.f}, {960.f, 60.f}, "Ad units",
             {44, Color::white(), TextAnchor::MiddleLeft, true});
    debugger->units_ = W::Label("Units", t, {0.f, 1.f}, {60.f, -620.f}, {960.f, 1200.f}, "",
                                {36, kText, TextAnchor::UpperLeft, false});
    debugger->close_ = W::CloseButton(t, {1.f, 1.f}, {-36.f, -36.f}, 110.f, std::move(onClose));
    return debugger;
}

// Replaces both blocks whole, so the caller passes the full text each time. An unset label is
// skipped.
void HouseAdDebugger::SetContent(const std::string& sdk, const std::string& units) {
    if (sdk_) sdk_->setText(sdk);
    if (units_) units_->setText(units);
}

// A missing label counts as empty, but the newline between the blocks is there regardless.
std::string HouseAdDebugger::text() const {
    return (sdk_ ? sdk_->text() : std::string()) + "\n" + (units_ ? units_->text() : std::string());
}

}  // namespace pellimor::services
