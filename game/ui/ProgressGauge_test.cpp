/*
 * Runs the gauge on a test app whose clock the tests move by hand, so a fill can be looked at
 * while under way and after its end. The fixture builds the image and three markers that a scene
 * would supply. The tests cover which marker Init shows, where SetProgress ends up, and what
 * happens when one call interrupts the tween of another.
 */
#include "game/ui/ProgressGauge.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Canvas.h"

namespace Corvane::UI {
namespace {

// A gauge with markers for 2, 3 and 4 segments, as the HUD has.
class ProgressGaugeTest : public ::testing::Test {
protected:
    // Entry k is named after the k + 2 segments it stands for, so the three markers are Split2,
    // Split3 and Split4.
    ProgressGaugeTest() {
        easel::SceneObject* canvas = easel::CreateUIObject("Canvas");
        canvas->AddComponent<easel::Canvas>();
        easel::SceneObject* o = easel::CreateUIObject("Gauge", &canvas->transform());
        gauge = o->AddComponent<ProgressGauge>();
        fill = easel::CreateUIObject("Fill", &o->transform())->AddComponent<easel::Image>();
        fill->setType(easel::Image::Type::Filled);
        gauge->_gaugeImage = fill;
        for (int k = 0; k < 3; ++k)
            gauge->_gaugesSplits.push_back(
                easel::CreateUIObject("Split" + std::to_string(k + 2), &o->transform()));
    }

    // The one marker shown, if any.
    std::optional<int> ShownMarker() const {
        // Holds the index in the list, not the segment count: 0 means the marker for two segments.
        // If several were on, the last would win.
        std::optional<int> shown;
        for (std::size_t k = 0; k < gauge->_gaugesSplits.size(); ++k)
            if (gauge->_gaugesSplits[k]->activeSelf()) shown = static_cast<int>(k);
        return shown;
    }

    easel::testing::TestApp app{easel::testing::TestApp::Options{}};
    ProgressGauge* gauge = nullptr;
    easel::Image* fill = nullptr;
};

TEST_F(ProgressGaugeTest, InitShowsTheMarkerOfItsSegmentCountAndRefusesCountsWithoutOne) {
    struct Case {
        int split;
        std::optional<int> marker;
        bool error;
    };
    // Three markers allow up to four segments, so 5 is the first count refused at the top, as 0 is
    // at the bottom.
    const Case cases[] = {
        {1, std::nullopt, false}, {2, 0, false},           {3, 1, false},           {4, 2, false},
        {0, std::nullopt, true},  {5, std::nullopt, true}, {-1, std::nullopt, true}};
    for (const Case& c : cases) {
        gauge->Init(4);  // a marker shown before, to see that Init hides it
        app.log().Clear();
        gauge->Init(c.split);
        EXPECT_EQ(ShownMarker(), c.marker) << c.split;
        EXPECT_EQ(app.log().Count(easel::LogLevel::Error, "ProgressGauge.Init"), c.error ? 1 : 0) << c.split;
        // The gauge is emptied even when the count is refused.
        EXPECT_EQ(fill->fillAmount(), 0.f) << c.split;
    }
}

TEST_F(ProgressGaugeTest, FillsToTheShareOfLayersOverFourTenthsOfASecond) {
    struct Case {
        int split, progress;
        float fill;
    };
    // A share, not a whole-number quotient; never below empty or beyond full; no segments stays empty.
    const Case cases[] = {{3, 2, 2.f / 3.f}, {3, 1, 1.f / 3.f}, {4, 3, 0.75f}, {1, 1, 1.f},
                          {3, 0, 0.f},       {2, 5, 1.f},       {3, -1, 0.f},  {0, 1, 0.f}};
    for (const Case& c : cases) {
        // Init puts the fill back to zero, so each case starts from empty whatever the one before
        // it reached.
        gauge->Init(c.split);
        gauge->SetProgress(c.progress);
        // Half of the 0.4 s has passed, so a fill that jumped to its target at once would fail the
        // upper check.
        app.Advance(0.2f);
        if (c.fill > 0.f) {
            EXPECT_GT(fill->fillAmount(), 0.f) << c.split << "/" << c.progress;
            EXPECT_LT(fill->fillAmount(), c.fill) << c.split << "/" << c.progress;
        }
        // At 0.45 s in total the tween is over, and the value must be the exact share.
        app.Advance(0.25f);
        EXPECT_FLOAT_EQ(fill->fillAmount(), c.fill) << c.split << "/" << c.progress;
    }
}

TEST_F(ProgressGaugeTest, AnUndoBringsTheFillBackAndANewLevelEmptiesItAtOnce) {
    gauge->Init(3);
    gauge->SetProgress(2);
    app.Advance(0.5f);
    // Progress may go down: the fill runs back from 2/3 to 1/3.
    gauge->SetProgress(1);
    app.Advance(0.5f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.f / 3.f);

    gauge->SetProgress(3);
    // Only 0.1 s of the 0.4 s fill has run, so the tween is still alive when Init is called.
    app.Advance(0.1f);
    gauge->Init(2);  // the fill still under way must not finish over the new level
    app.Advance(0.5f);
    EXPECT_EQ(fill->fillAmount(), 0.f);
}

}  // namespace
}  // namespace Corvane::UI
