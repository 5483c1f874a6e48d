// Index of this file:
// [SECTION] Fixture
// [SECTION] Current system and coordinates
// [SECTION] Clicks and drags
// [SECTION] Hover
// [SECTION] Hit testing and raycasters
// [SECTION] Delivery to handlers
// [SECTION] Pointers and selection

#include "engine/ui/EventSystem.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTestRig.h"

namespace easel {
namespace {

using easel::testing::ClickRecorder;
using easel::testing::DragRecorder;
using easel::testing::PointerRecorder;
using easel::testing::UiTestRig;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

// [SECTION] Fixture

class EventSystemTest : public ::testing::Test {
protected:
    // The object a press at `p` goes to (by the recorders' logs), or "" if none.
    std::string PressTarget(glm::vec2 p) {
        // Wipes everything logged so far, so a test that still needs earlier lines must check them
        // before it calls this helper. The press and the release go in separate frames, and the
        // pointer is left up at `p` for the next call.
        rig.log.Clear();
        Input::PointerDown(p);
        rig.Frame();
        Input::PointerUp(p);
        rig.Frame();
        // Enter or exit lines may come before the down, so the log is searched rather than its
        // first line taken. ":down" is 5 characters long: "High:down" has 9, and keeping the first
        // 4 gives "High".
        for (const auto& line : rig.log.lines)
            if (line.ends_with(":down")) return line.substr(0, line.size() - 5);
        return "";
    }

    UiTestRig rig;
};

// [SECTION] Current system and coordinates

TEST_F(EventSystemTest, CurrentIsTheInnermostLiveEventSystem) {
    EXPECT_EQ(EventSystem::current(), &rig.events);
    {
        // Built while rig.events is still alive, so two systems exist at once. The end of this
        // block destroys the inner one, and current() has to fall back to the outer one.
        EventSystem inner;
        EXPECT_EQ(EventSystem::current(), &inner);
    }
    EXPECT_EQ(EventSystem::current(), &rig.events);
}

TEST_F(EventSystemTest, ScreenPointsStartAtTheBottomLeft) {
    rig.AddRecordingBox("Low", {0, 0, 100, 100});
    rig.AddRecordingBox("High", {0, 1820, 100, 100});
    struct Case {
        glm::vec2 p;
        std::string target;
    };
    // High spans y 1820 to 1920. If y were counted from the top, the press at (50, 50) would land
    // in High instead of Low. (50, 101) and (101, 50) lie one pixel outside Low's inclusive edge
    // at 100.
    const std::vector<Case> cases = {
        {{50, 50}, "Low"},    {{0, 0}, "Low"}, {{100, 100}, "Low"},  // edges count
        {{50, 1870}, "High"}, {{50, 101}, ""}, {{101, 50}, ""},     {{540, 960}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PressTarget(c.p), c.target) << c.p.x << "," << c.p.y;
}

// [SECTION] Clicks and drags

TEST_F(EventSystemTest, TapWithinOneFrameIsAClick) {
    rig.AddRecordingBox("A", {100, 100, 200, 200});
    // Down and up are both queued before a single frame. The first frame delivers only the press
    // and the second the release, so a tap shorter than a frame still gives a full down, up and
    // click.
    Input::PointerDown({150, 150});
    Input::PointerUp({150, 150});
    rig.Frame();
    EXPECT_THAT(rig.log.lines, ElementsAre("A:enter", "A:down"));
    rig.Frame();
    EXPECT_THAT(rig.log.lines, ElementsAre("A:enter", "A:down", "A:up", "A:click"));
}

TEST_F(EventSystemTest, PressTurnsIntoADragOnlyPastTheThreshold) {
    struct Case {
        glm::vec2 move;
        bool drag;
    };
    // The distance is measured in a straight line, not per axis, and must exceed the default
    // threshold of 10. (7, 7) is sqrt(98), about 9.9, and stays a tap; (8, 8) is sqrt(128), about
    // 11.3, and drags. Exactly 10 is still a tap.
    const std::vector<Case> cases = {
        {{9, 0}, false}, {{0, -9}, false}, {{10, 0}, false}, {{7, 7}, false},  // 9.9 px
        {{11, 0}, true}, {{0, 11}, true},  {{8, 8}, true},                     // 11.3 px
    };
    rig.AddRecordingBox("A", {100, 100, 400, 400});
    // Brings the pointer over A before the loop, so that "A:enter" is logged here and cleared by
    // the first case. Each later move stays within A (100 to 500 on both axes), so no case sees an
    // enter or exit.
    Input::PointerMove({300, 300});
    rig.Frame();
    for (const Case& c : cases) {
        rig.log.Clear();
        const glm::vec2 start(300, 300);
        Input::PointerDown(start);
        rig.Frame();
        Input::PointerMove(start + c.move);
        rig.Frame();
        Input::PointerUp(start + c.move);
        rig.Frame();
        const std::string label = std::to_string(c.move.x) + "," + std::to_string(c.move.y);
        if (c.drag) {
            // A is both the press target and the drag target, so its up waits for the release
            // instead of coming when the drag begins. The release is at the place already reached,
            // so it adds no second drag.
            EXPECT_THAT(rig.log.lines, ElementsAre("A:down", "A:begindrag", "A:drag", "A:up", "A:enddrag"))
                << label;
            EXPECT_THAT(rig.log.dragDeltas, ElementsAre(c.move)) << label;
        } else {
            EXPECT_THAT(rig.log.lines, ElementsAre("A:down", "A:up", "A:click")) << label;
        }
    }
}

TEST_F(EventSystemTest, DragReceivesExactlyOneEventPerFrameWithThatFramesMovement) {
    rig.AddRecordingBox("A", {0, 0, 1080, 1920});
    Input::PointerDown({500, 500});
    rig.Frame();
    // Five moves of (4, -1) add up to (20, -5), about 20.6 pixels from the press. That passes the
    // threshold within one frame, so begin drag and the first drag arrive together, and the drag
    // carries the whole sum rather than the last step.
    for (int i = 1; i <= 5; ++i) Input::PointerMove({500.f + 4.f * i, 500.f - 1.f * i});
    rig.Frame();
    EXPECT_EQ(rig.log.Count("A:begindrag"), 1);
    EXPECT_EQ(rig.log.Count("A:drag"), 1);
    EXPECT_THAT(rig.log.dragDeltas, ElementsAre(glm::vec2(20, -5)));

    rig.Frame();  // no motion: no drag event
    EXPECT_EQ(rig.log.Count("A:drag"), 1);
    for (int i = 1; i <= 5; ++i) Input::PointerMove({520.f, 495.f + 2.f * i});
    // The moves end at (520, 505) and the release itself is 5 pixels higher. The last drag
    // therefore reports 10 + 5 = 15 in y, measured from (520, 495), where the previous frame left
    // the pointer.
    Input::PointerUp({520, 510});  // motion before the release still reaches the drag
    rig.Frame();
    EXPECT_THAT(rig.log.dragDeltas, ElementsAre(glm::vec2(20, -5), glm::vec2(0, 15)));
    EXPECT_EQ(rig.log.Count("A:enddrag"), 1);
    EXPECT_EQ(rig.log.Count("A:click"), 0);
}

TEST_F(EventSystemTest, DragEventsGoToTheDragHandlerUpTheHierarchyAndCancelTheClick) {
    SceneObject* parent = rig.AddBox("Panel", {0, 0, 1000, 1000});
    parent->AddComponent<DragRecorder>()->log = &rig.log;
    PointerRecorder* child = rig.AddRecordingBox("Item", {100, 100, 100, 100}, &parent->transform());
    // The item handles drags itself too; take that away so the panel is the nearest drag handler.
    child->setEnabled(false);
    child->gameObject().AddComponent<ClickRecorder>()->log = &rig.log;

    // A plain tap first shows that the item does receive clicks in this setup, so the absence of a
    // click further down can be put down to the drag.
    rig.Tap({150, 150});
    EXPECT_THAT(rig.log.lines, ElementsAre("Item:click"));
    rig.log.Clear();

    Input::PointerDown({150, 150});
    rig.Frame();
    Input::PointerMove({150, 300});
    rig.Frame();
    Input::PointerUp({150, 150});  // back over the item: still no click after a drag
    rig.Frame();
    // The second drag comes from the release frame, where the pointer moves 150 pixels back down
    // before the drag ends.
    EXPECT_THAT(rig.log.lines, ElementsAre("Panel:begindrag", "Panel:drag", "Panel:drag", "Panel:enddrag"));
}

TEST_F(EventSystemTest, ReleaseElsewhereSendsUpToThePressedObjectAndNoClick) {
    rig.AddRecordingBox("A", {0, 0, 100, 100});
    rig.AddRecordingBox("B", {500, 0, 100, 100});
    // The 500 pixel move would otherwise start a drag, and the drag alone would already rule out
    // the click.
    rig.events.pixelDragThreshold = 10000;  // not a drag: only the release place matters
    Input::PointerDown({50, 50});
    rig.Frame();
    Input::PointerMove({550, 50});
    rig.Frame();
    Input::PointerUp({550, 50});
    rig.Frame();
    // Hover follows the pointer even while it is pressed, so B is entered before the release. The
    // up still goes to A, which got the down, and B gets neither up nor click.
    EXPECT_THAT(rig.log.lines, ElementsAre("A:enter", "A:down", "A:exit", "B:enter", "A:up"));
}

// [SECTION] Hover

TEST_F(EventSystemTest, EnterAndExitFollowTheHoveringMouse) {
    SceneObject* panel = rig.AddBox("Panel", {0, 0, 600, 600});
    panel->AddComponent<PointerRecorder>()->log = &rig.log;
    rig.AddRecordingBox("Child", {100, 100, 100, 100}, &panel->transform());
    rig.AddRecordingBox("Other", {700, 0, 100, 100});
    // The steps build on each other, since each expectation depends on where the previous step
    // left the pointer. By the fourth step Child has already been left, so only Panel exits before
    // Other is entered.
    const std::vector<std::pair<glm::vec2, Lines>> steps = {
        {{300, 300}, {"Panel:enter"}},
        {{150, 150}, {"Child:enter"}},  // the panel is still under the pointer: no exit
        {{300, 300}, {"Child:exit"}},
        {{750, 50}, {"Panel:exit", "Other:enter"}},
        {{1000, 1000}, {"Other:exit"}},
        {{1001, 1000}, {}},
    };
    for (const auto& [p, expected] : steps) {
        rig.log.Clear();
        Input::PointerMove(p);
        rig.Frame();
        EXPECT_EQ(rig.log.lines, expected) << p.x << "," << p.y;
    }
}

TEST_F(EventSystemTest, ALiftedFingerLeavesWhatItWasOver) {
    rig.AddRecordingBox("A", {0, 0, 100, 100});
    Input::TouchBegan(0, {50, 50});
    rig.Frame();
    Input::TouchEnded(0, {50, 50});
    rig.Frame();
    // Unlike a mouse, a finger stops being a pointer once lifted, so the exit follows the click
    // without any further movement.
    EXPECT_THAT(rig.log.lines, ElementsAre("A:enter", "A:down", "A:up", "A:click", "A:exit"));
    rig.Frame();
    EXPECT_EQ(rig.log.lines.size(), 5u);
    // The extra frame adds no lines, and the data kept for finger 0 is gone, so a caller must be
    // ready for nullptr after a touch ends.
    EXPECT_EQ(rig.events.pointerData(0), nullptr);
}

// [SECTION] Hit testing and raycasters

TEST_F(EventSystemTest, TopmostTargetWins) {
    // Later siblings draw over earlier ones, children over their parents, and a canvas with a higher
    // sorting order over everything of lower order, wherever it sits in the hierarchy.
    SceneObject* early = rig.scene.CreateUIObject("EarlyCanvas");
    early->AddComponent<Canvas>()->FitToScreen(1080, 1920);
    SceneObject* late = rig.scene.CreateUIObject("LateCanvas");
    late->AddComponent<Canvas>()->FitToScreen(1080, 1920);

    rig.AddRecordingBox("First", {0, 0, 200, 200});
    SceneObject* second = &rig.AddRecordingBox("Second", {100, 100, 200, 200})->gameObject();
    // A child's rect is given in screen coordinates, not relative to its parent: this box covers
    // 250 to 270, which is why the press at (260, 260) finds it although Second starts at 100.
    rig.AddRecordingBox("SecondChild", {250, 250, 20, 20}, &second->transform());
    rig.AddRecordingBox("InEarly", {400, 400, 200, 200}, &early->transform());
    rig.AddRecordingBox("InLate", {400, 400, 200, 200}, &late->transform());
    // Added last, yet it loses at (500, 500). The position of its canvas in the scene decides, not
    // the order in which the boxes were made.
    rig.AddRecordingBox("InRigCanvas", {400, 400, 200, 200});

    EXPECT_EQ(PressTarget({150, 150}), "Second");
    EXPECT_EQ(PressTarget({50, 50}), "First");
    EXPECT_EQ(PressTarget({260, 260}), "SecondChild");
    // Same order (0): the canvas later in the scene is on top.
    EXPECT_EQ(PressTarget({500, 500}), "InLate");
    early->GetComponent<Canvas>()->setSortingOrder(5);
    EXPECT_EQ(PressTarget({500, 500}), "InEarly");
    // Moving Second to the front of its siblings puts it earlier in the walk, so First now covers
    // it where the two overlap, from 100 to 200.
    second->transform().SetAsFirstSibling();
    EXPECT_EQ(PressTarget({150, 150}), "First");
}

TEST_F(EventSystemTest, HiddenOrNonTargetGraphicsLetThePressThrough) {
    rig.AddRecordingBox("Below", {0, 0, 500, 500});
    SceneObject* group = rig.AddBox("Group", {0, 0, 500, 500});
    // Group has no recorder, so a press caught by its own image would give "". With the image
    // switched off as a target, presses that miss Top can reach Below.
    group->GetComponent<Image>()->setRaycastTarget(false);
    SceneObject* top = &rig.AddRecordingBox("Top", {0, 0, 500, 500}, &group->transform())->gameObject();
    // The steps from here on change one shared setup. Each setting is put back before the next is
    // tried, so that a result of "Below" has a single cause.
    auto* canvasGroup = group->AddComponent<CanvasGroup>();
    const glm::vec2 p(250, 250);
    EXPECT_EQ(PressTarget(p), "Top");

    canvasGroup->blocksRaycasts = false;
    EXPECT_EQ(PressTarget(p), "Below");
    auto* inner = top->AddComponent<CanvasGroup>();
    inner->ignoreParentGroups = true;  // the outer group no longer applies below this one
    EXPECT_EQ(PressTarget(p), "Top");
    // A disabled group also loses its ignoreParentGroups, so the outer group's setting applies to
    // Top again.
    inner->setEnabled(false);
    EXPECT_EQ(PressTarget(p), "Below");
    canvasGroup->blocksRaycasts = true;
    EXPECT_EQ(PressTarget(p), "Top");

    top->GetComponent<Image>()->setRaycastTarget(false);
    EXPECT_EQ(PressTarget(p), "Below");
    top->GetComponent<Image>()->setRaycastTarget(true);
    top->GetComponent<Image>()->setEnabled(false);
    EXPECT_EQ(PressTarget(p), "Below");
    top->GetComponent<Image>()->setEnabled(true);
    top->SetActive(false);
    EXPECT_EQ(PressTarget(p), "Below");
    top->SetActive(true);
    rig.canvas->setEnabled(false);
    EXPECT_EQ(PressTarget(p), "");
}

TEST_F(EventSystemTest, GraphicsTurnedAwayAreNotHit) {
    PointerRecorder* box = rig.AddRecordingBox("Card", {0, 0, 200, 200});
    // The half turn about y swings the card round its lower left corner to x -200 to 0. The point
    // (-100, 100) is then inside its rect, so only the facing check can reject it.
    box->transform().setLocalEulerAngles({0, 180, 0});
    EXPECT_EQ(PressTarget({-100, 100}), "");
    box->transform().setLocalEulerAngles({0, 0, 90});  // turned in the screen plane: still hit, where it went
    EXPECT_EQ(PressTarget({-100, 100}), "Card");
}

// Stands in for a raycaster outside the UI. It notes the pointer data on each call and, when
// `claim` is set, reports that object as hit wherever the pointer is.
class RecordingRaycaster : public BaseRaycaster {
public:
    struct Seen {
        PointerPhase phase;
        glm::vec2 position;
        bool overUi;
    };
    void Raycast(const PointerEventData& d, std::vector<RaycastResult>& results) override {
        // `results` is read before anything is added to it, so overUi tells whether hits were
        // already in the list when this raycaster was asked.
        seen.push_back({d.phase, d.position, !results.empty()});
        // `claim` is a Ref, which tests false once its object has been destroyed, so a dead object
        // is not reported.
        if (claim) {
            RaycastResult r;
            r.gameObject = claim;
            r.module = this;
            r.sortingOrder = claimOrder;
            results.push_back(r);
        }
    }
    std::vector<Seen> seen;
    Ref<SceneObject> claim;
    int claimOrder = 0;
};

TEST_F(EventSystemTest, RaycastersAreAskedForEveryPointerEveryFrameEvenOverNothing) {
    auto* raycaster = rig.scene.CreateObject("Watcher")->AddComponent<RecordingRaycaster>();
    Input::PointerMove({10, 10});
    rig.Frame();
    rig.Frame();
    Input::PointerDown({20, 10});
    rig.Frame();
    Input::PointerMove({30, 10});
    rig.Frame();
    Input::PointerUp({30, 10});
    rig.Frame();
    // This must be an ASSERT: the loop below indexes `seen` once per expected phase and would read
    // past its end if a frame had been skipped.
    ASSERT_EQ(raycaster->seen.size(), 5u);
    const std::vector<PointerPhase> phases = {PointerPhase::Moved, PointerPhase::Stationary,
                                              PointerPhase::Pressed, PointerPhase::Moved,
                                              PointerPhase::Released};
    for (std::size_t i = 0; i < phases.size(); ++i) {
        EXPECT_EQ(raycaster->seen[i].phase, phases[i]) << i;
        EXPECT_FALSE(raycaster->seen[i].overUi);
    }
    EXPECT_EQ(raycaster->seen[2].position, glm::vec2(20, 10));

    // Disabled: not asked; destroyed: forgotten.
    raycaster->setEnabled(false);
    rig.Frame();
    EXPECT_EQ(raycaster->seen.size(), 5u);
    // Enabled again first, so that being disabled cannot be what stops the calls after the
    // destroy. From the next line on, `raycaster` must not be used.
    raycaster->setEnabled(true);
    rig.scene.Destroy(&raycaster->gameObject());
    rig.Frames(2);
    EXPECT_EQ(rig.events.pointerData(Input::kMousePointerId)->phase, PointerPhase::Stationary);
}

TEST_F(EventSystemTest, RaycasterResultsAreTargetsSortedWithTheUi) {
    rig.AddRecordingBox("Ui", {0, 0, 100, 100});
    SceneObject* world = rig.scene.CreateObject("WorldThing");
    world->AddComponent<PointerRecorder>()->log = &rig.log;
    auto* raycaster = rig.scene.CreateObject("Picker")->AddComponent<RecordingRaycaster>();
    raycaster->claim = world;
    // The claim covers every point, so sorting alone decides: at -100 it loses to the UI box,
    // whose canvas has order 0, and wins only where there is no UI. At 100 it beats the box as
    // well.
    raycaster->claimOrder = -100;
    EXPECT_EQ(PressTarget({50, 50}), "Ui");
    EXPECT_EQ(PressTarget({500, 500}), "WorldThing");
    raycaster->claimOrder = 100;
    EXPECT_EQ(PressTarget({50, 50}), "WorldThing");
    // No pointer has the id 5, so the answer is false although the mouse is over something. The
    // call without an id accepts any pointer.
    EXPECT_FALSE(rig.events.IsPointerOverGameObject(5));
    EXPECT_TRUE(rig.events.IsPointerOverGameObject());
}

// [SECTION] Delivery to handlers

TEST_F(EventSystemTest, EventsGoToTheNearestHandlerUpTheHierarchy) {
    SceneObject* button = rig.AddBox("Button", {0, 0, 300, 100});
    button->AddComponent<ClickRecorder>()->log = &rig.log;
    SceneObject* label = rig.AddBox("Label", {10, 10, 280, 80}, &button->transform());
    rig.AddBox("Icon", {20, 20, 20, 20}, &label->transform());
    // (30, 30) lies in Icon, the topmost of the three. Neither Icon nor Label handles a click, so
    // the search climbs two levels to Button.
    rig.Tap({30, 30});
    EXPECT_THAT(rig.log.lines, ElementsAre("Button:click"));
}

TEST_F(EventSystemTest, QuickSecondTapOnTheSameObjectCountsUp) {
    PointerRecorder* a = rig.AddRecordingBox("A", {0, 0, 100, 100});
    rig.Tap({50, 50});
    EXPECT_EQ(a->lastClickCount, 1);
    rig.Tap({50, 50});  // 2 frames later
    EXPECT_EQ(a->lastClickCount, 2);
    rig.Frames(30);  // half a second
    rig.Tap({50, 50});
    EXPECT_EQ(a->lastClickCount, 1);
}

TEST_F(EventSystemTest, DestroyingThePressedObjectMidPressSendsItNothingMore) {
    struct Case {
        std::string name;
        bool immediate;
        bool fromDownHandler;
    };
    for (const Case& c : std::vector<Case>{{"deferred", false, false},
                                           {"immediate", true, false},
                                           {"in its own down handler", false, true}}) {
        rig.log.Clear();
        PointerRecorder* a = rig.AddRecordingBox("A", {0, 0, 100, 100});
        // Turns false once the object is destroyed. It is checked at the end in place of `a`, a
        // plain pointer that dangles by then.
        Ref<SceneObject> object = &a->gameObject();
        auto destroy = [&, immediate = c.immediate] {
            if (immediate)
                rig.scene.DestroyImmediate(object.get());
            else
                rig.scene.Destroy(object.get());
        };
        if (c.fromDownHandler)
            a->hook = [&](std::string_view kind, PointerEventData&) {
                if (kind == "down") destroy();
            };
        Input::PointerDown({50, 50});
        rig.Frame();
        if (!c.fromDownHandler) destroy();
        // About 42 pixels from the press, well past the threshold. A living A would get begin drag
        // and drag here, then up and end drag, so the short log below rules out all of these.
        Input::PointerMove({80, 80});
        rig.Frame();
        Input::PointerUp({80, 80});
        rig.Frame();
        EXPECT_THAT(rig.log.lines, ElementsAre("A:enter", "A:down")) << c.name;
        EXPECT_FALSE(object) << c.name;
        Input::PointerMove({500, 500});
        rig.Frame();
    }
}

TEST_F(EventSystemTest, AHandlerThatThrowsIsLoggedAndTheOthersStillRun) {
    PointerRecorder* a = rig.AddRecordingBox("A", {0, 0, 100, 100});
    a->hook = [](std::string_view kind, PointerEventData&) {
        if (kind == "down") throw std::runtime_error("boom");
    };
    LogCapture log;
    rig.Tap({50, 50});
    // The exception does not undo the press: A still counts as the pressed object and gets its up
    // and click. "A:down" is in the log because the recorder writes its line before it runs the
    // hook.
    EXPECT_THAT(rig.log.lines, ElementsAre("A:enter", "A:down", "A:up", "A:click"));
    EXPECT_EQ(log.Count(LogLevel::Exception, "boom"), 1);
}

// [SECTION] Pointers and selection

TEST_F(EventSystemTest, SecondFingerIsIgnoredUnlessMultiTouchIsOn) {
    rig.AddRecordingBox("A", {0, 0, 100, 100});
    rig.AddRecordingBox("B", {500, 500, 100, 100});
    Input::TouchBegan(0, {50, 50});
    rig.Frame();
    Input::TouchBegan(1, {550, 550});
    rig.Frame();
    Input::TouchEnded(1, {550, 550});
    rig.Frame();
    EXPECT_EQ(rig.log.Count("B:down"), 0);
    Input::TouchEnded(0, {50, 50});
    // Lets finger 0 finish completely, so that the second half starts with no pointer held.
    rig.Frames(2);

    rig.log.Clear();
    Input::setMultiTouchEnabled(true);
    Input::TouchBegan(0, {50, 50});
    rig.Frame();
    Input::TouchBegan(1, {550, 550});
    rig.Frame();
    // Finger 1 ends first in the input, yet A's lines come before B's. The pointers are handled
    // one after the other, each with its release, click and exit together, and not in the order of
    // the input calls.
    Input::TouchEnded(1, {550, 550});
    Input::TouchEnded(0, {50, 50});
    rig.Frame();
    EXPECT_THAT(rig.log.lines, ElementsAre("A:enter", "A:down", "B:enter", "B:down", "A:up", "A:click",
                                           "A:exit", "B:up", "B:click", "B:exit"));
}

TEST_F(EventSystemTest, APointerThatGoesAwayMidPressEndsWithoutAClick) {
    rig.AddRecordingBox("A", {0, 0, 100, 100});
    rig.AddRecordingBox("B", {500, 500, 100, 100});
    Input::setMultiTouchEnabled(true);
    Input::TouchBegan(0, {50, 50});
    Input::TouchBegan(1, {550, 550});
    rig.Frame();
    rig.log.Clear();
    Input::setMultiTouchEnabled(false);  // the second finger is no longer a pointer
    rig.Frame();
    // The finger never left B, so an ordinary release would have clicked; a pointer that
    // disappears gives only up and exit. A's finger is still held, so A gets nothing.
    EXPECT_THAT(rig.log.lines, ElementsAre("B:up", "B:exit"));
}

TEST_F(EventSystemTest, PressingAnywhereElseClearsTheSelection) {
    SceneObject* a = rig.AddBox("A", {0, 0, 100, 100});
    rig.events.SetSelectedGameObject(a);
    EXPECT_EQ(rig.events.currentSelectedGameObject(), a);
    // Nothing lies under (500, 500). A press that hits no object still clears the selection, which
    // was set directly here and not by a press.
    rig.Tap({500, 500});
    EXPECT_EQ(rig.events.currentSelectedGameObject(), nullptr);
}

}  // namespace
}  // namespace easel
