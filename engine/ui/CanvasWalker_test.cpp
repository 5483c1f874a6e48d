// What you see is what you tap: the canvas walk's draw order, the renderer's draws and the event system's
// hits over scenes of overlapping boxes; and the canvas-group state the walk carries against the controls'
// own.
#include "engine/ui/CanvasWalker.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UiTestRig.h"

namespace easel {
namespace {

using easel::testing::UiTestRig;
using Names = std::vector<std::string>;

// Every box covers kProbe; each starts at its own corner, so a draw is told apart by where it is placed.
constexpr glm::vec2 kProbe{300.f, 300.f};

// Builds the boxes of one scene and remembers which name started at which corner, so that BoxAt
// can turn a draw's position back into a name.
class Scenery {
public:
    explicit Scenery(UiTestRig& rig) : rig_(rig) {}

    Transform* canvas() { return &rig_.canvasObject->transform(); }

    SceneObject* Box(std::string name, Transform* parent = nullptr) {
        // The count of earlier boxes gives each a corner of its own: the first is at (0, 0), the
        // third at (16, 16). The corner has to stay at or below 300 for the box to cover kProbe.
        const auto corner = static_cast<float>(boxes_.size() * 8);
        // The name is copied here before the next line moves it away.
        boxes_[{static_cast<int>(corner), static_cast<int>(corner)}] = name;
        return rig_.AddBox(std::move(name), {corner, corner, 400, 400}, parent);
    }
    // A canvas: at the scene's root without a parent (fitted to the screen), nested with one.
    Canvas* AddCanvas(std::string name, int sortingOrder, Transform* parent = nullptr) {
        SceneObject* o = rig_.scene.CreateUIObject(std::move(name), parent);
        auto* c = o->AddComponent<Canvas>();
        c->setSortingOrder(sortingOrder);
        // Does nothing for a nested canvas, which follows the canvas above it.
        c->FitToScreen(Screen::width(), Screen::height());
        return c;
    }
    // Unlike AddCanvas, a missing parent means the rig's canvas here, not the scene's root.
    CanvasGroup* AddGroup(std::string name, Transform* parent = nullptr) {
        return rig_.scene.CreateUIObject(std::move(name), parent ? parent : canvas())
            ->AddComponent<CanvasGroup>();
    }

    // The box a draw was placed at, or "?".
    std::string BoxAt(const DrawItem& d) const {
        // The fourth column of the matrix is its translation. Corners are whole numbers, so the
        // cast to int finds the same key that Box stored.
        const glm::vec4 at = d.objectToWorld[3];
        const auto it = boxes_.find({static_cast<int>(at.x), static_cast<int>(at.y)});
        return it == boxes_.end() ? "?" : it->second;
    }

private:
    UiTestRig& rig_;
    std::map<std::pair<int, int>, std::string> boxes_;
};

// The two overloads let a scene pass a canvas, a group or a box as the parent of the next box.
Transform* Of(Component* c) {
    return &c->transform();
}
Transform* Of(SceneObject* o) {
    return &o->transform();
}

// One scene with a single expected order, from which the other expectations follow: the draws are
// drawOrder without unseen, and the hits are drawOrder reversed without letThrough.
struct SceneCase {
    const char* scene;
    std::function<void(Scenery&)> build;
    Names drawOrder;   // the walk, bottom first
    Names letThrough;  // drawn, but a tap passes them by
    Names unseen;      // in the walk, but drawn with no alpha: no draw call
};

const SceneCase kScenes[] = {
    {"overlapping siblings: the later one on top",
     [](Scenery& s) {
         s.Box("A");
         s.Box("B");
         s.Box("C");
     },
     {"A", "B", "C"},
     {},
     {}},
    {"children over their parent, a later sibling over both",
     [](Scenery& s) {
         SceneObject* parent = s.Box("Parent");
         s.Box("Child", Of(parent));
         s.Box("Sibling");
     },
     {"Parent", "Child", "Sibling"},
     {},
     {}},
    {"root canvases by sorting order wherever they sit; nested canvases follow their root",
     [](Scenery& s) {
         s.Box("A");
         // The 10 has no effect on the order, since the walk sorts by the root canvas; InNested
         // stays between A and B.
         s.Box("InNested", Of(s.AddCanvas("Nested", 10, s.canvas())));
         s.Box("B");
         s.Box("InLow", Of(s.AddCanvas("Low", -1)));
         s.Box("InHigh", Of(s.AddCanvas("High", 2)));
         s.Box("InLater",
               Of(s.AddCanvas("Later", 0)));  // same order as the first: later in the scene is above
     },
     {"InLow", "A", "InNested", "B", "InLater", "InHigh"},
     {},
     {}},
    {"a camera canvas without its camera draws and hits as an overlay",
     [](Scenery& s) {
         Canvas* camera = s.AddCanvas("CameraCanvas", 1);
         // worldCamera stays empty, which makes drawsAsOverlay true. The sorting order of 1 then
         // puts this canvas above the rig's, although its box is made before A.
         camera->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
         s.Box("InCamera", Of(camera));
         s.Box("A");
     },
     {"A", "InCamera"},
     {},
     {}},
    {"a group at alpha 0 is not seen but still takes taps",
     [](Scenery& s) {
         s.Box("A");
         CanvasGroup* g = s.AddGroup("Faded");
         // The walk does not look at alpha, so the item stays in it, and blocksRaycasts is still
         // true, so it is hit.
         g->setAlpha(0.f);
         s.Box("InFaded", Of(g));
         s.Box("B");
     },
     {"A", "InFaded", "B"},
     {},
     {"InFaded"}},
    {"a group that stops raycasts lets taps through, except below a group that ignores it; a disabled group "
     "counts for nothing",
     [](Scenery& s) {
         s.Box("A");
         CanvasGroup* g = s.AddGroup("Glass");
         g->blocksRaycasts = false;
         s.Box("InGlass", Of(g));
         CanvasGroup* inner = s.AddGroup("Own", Of(g));
         // Starts again from the default state, so blocksRaycasts is true for InOwn in spite of
         // Glass above it.
         inner->ignoreParentGroups = true;
         s.Box("InOwn", Of(inner));
         CanvasGroup* off = s.AddGroup("Off");
         off->blocksRaycasts = false;
         // CanvasGroupState::Under returns the state above unchanged for a disabled group, so its
         // false switch never reaches InOff.
         off->setEnabled(false);
         s.Box("InOff", Of(off));
     },
     {"A", "InGlass", "InOwn", "InOff"},
     {"InGlass"},
     {}},
    {"a group that is not interactable still draws and takes taps (its controls ignore them)",
     [](Scenery& s) {
         s.Box("A");
         CanvasGroup* g = s.AddGroup("Locked");
         // Only interactable changes; hits depend on blocksRaycasts, so the button is still found
         // under the pointer.
         g->interactable = false;
         SceneObject* button = s.Box("Button", Of(g));
         button->AddComponent<Button>()->targetGraphic = button->GetComponent<Image>();
     },
     {"A", "Button"},
     {},
     {}},
    {"an inactive parent hides its whole subtree",
     [](Scenery& s) {
         s.Box("A");
         SceneObject* parent = s.Box("Parent");
         s.Box("Child", Of(parent));
         // The walk returns at an inactive object before it reaches the children, so Child goes
         // too although it was not switched off itself.
         parent->SetActive(false);
         s.Box("B");
     },
     {"A", "B"},
     {},
     {}},
    {"a disabled graphic, or one under a disabled canvas, is neither drawn nor hit",
     [](Scenery& s) {
         s.Box("Off")->GetComponent<Image>()->setEnabled(false);
         Canvas* nested = s.AddCanvas("OffCanvas", 0, s.canvas());
         // The nearest canvas decides: InOffCanvas is dropped although the rig's canvas above is
         // enabled, and B, directly under that one, stays.
         nested->setEnabled(false);
         s.Box("InOffCanvas", Of(nested));
         s.Box("B");
     },
     {"B"},
     {},
     {}},
    {"a graphic that is no raycast target draws but lets taps through",
     [](Scenery& s) {
         s.Box("A");
         s.Box("Label")->GetComponent<Image>()->setRaycastTarget(false);
     },
     {"A", "Label"},
     {"Label"},
     {}},
};

// Takes names by value, so the caller's list is untouched, and keeps the order of what remains.
Names Without(Names names, const Names& drop) {
    std::erase_if(names, [&](const std::string& n) { return std::count(drop.begin(), drop.end(), n) > 0; });
    return names;
}

// Compares three results for each scene: the walk itself, the renderer's draws and the event
// system's hits. A change to the order or the filtering in one of them shows up against the same
// drawOrder.
TEST(CanvasWalkerTest, TheTopmostDrawnIsTheFirstHit) {
    Resources resources{{EASEL_ASSETS_DIR}};
    ShaderRegistry shaders;
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.scene);
        // Made anew for each case, so no objects carry over from the scene before. Scenery holds a
        // reference to it and must be declared after it.
        UiTestRig rig;
        Scenery scenery(rig);
        c.build(scenery);

        CanvasWalker walker;
        Names walked;
        for (const CanvasItem& item : walker.Walk()) walked.push_back(item.graphic->gameObject().name());
        EXPECT_EQ(walked, c.drawOrder);

        UIRenderer ui;
        DrawList list;
        list.Begin(shaders, glm::mat4(1.f), glm::mat4(1.f), true);
        ui.AddDraws(list);
        Names drawn;
        for (const DrawItem& d : list.items()) drawn.push_back(scenery.BoxAt(d));
        EXPECT_EQ(drawn, Without(c.drawOrder, c.unseen));

        PointerEventData pointer(&rig.events);
        // Every box lies under this one point, so a box missing from the hits was filtered out,
        // not missed by position.
        pointer.position = kProbe;
        std::vector<RaycastResult> results;
        rig.events.RaycastAll(pointer, results);
        Names hits;
        for (const RaycastResult& r : results) hits.push_back(r.gameObject->name());
        // Draws run bottom first and hits topmost first, hence the reversal before names are
        // dropped.
        const Names topFirst(c.drawOrder.rbegin(), c.drawOrder.rend());
        EXPECT_EQ(hits, Without(topFirst, c.letThrough));
    }
}

// One group per level, from just below the canvas down to the button's own object.
struct Group {
    // These defaults leave the state above unchanged, so a plain kGroup in a chain only adds a
    // level.
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    bool enabled = true;

    // Each of these returns a changed copy, so calls can be chained: kGroup.Alpha(0.5f).Locked()
    // sets both fields and leaves kGroup as it was.
    Group Alpha(float a) const { return With(&Group::alpha, a); }
    Group Locked() const { return With(&Group::interactable, false); }
    Group PassesRaycasts() const { return With(&Group::blocksRaycasts, false); }
    Group IgnoresParents() const { return With(&Group::ignoreParentGroups, true); }
    Group Disabled() const { return With(&Group::enabled, false); }

private:
    // The member pointer picks the field to replace, so one helper serves the float and the bools.
    template <class T>
    Group With(T Group::*field, T value) const {
        Group g = *this;
        g.*field = value;
        return g;
    }
};
constexpr Group kGroup{};

// The walk combines groups on its way down, while a control is asked for its own state. Both must
// agree, or a control could look faded or locked and act otherwise.
TEST(CanvasWalkerTest, GroupStateIsTheSameForTheWalkAndForTheControlItCovers) {
    const struct {
        const char* groups;
        std::vector<Group> chain;
        CanvasGroupState expected;
    } cases[] = {
        {"none", {}, {1.f, true, true}},
        {"alphas multiply", {kGroup.Alpha(0.5f), kGroup.Alpha(0.5f)}, {0.25f, true, true}},
        {"a false switch above wins", {kGroup.Locked(), kGroup.Alpha(0.5f)}, {0.5f, false, true}},
        {"ignoring parent groups starts afresh",
         {kGroup.Alpha(0.5f).Locked().PassesRaycasts(), kGroup.IgnoresParents()},
         {1.f, true, true}},
        {"a disabled group counts for nothing",
         {kGroup.PassesRaycasts(), kGroup.Alpha(0.f).Locked().Disabled()},
         {1.f, true, false}},
        {"the control's own object counts",
         {kGroup, kGroup, kGroup.Alpha(0.5f).Locked()},
         {0.5f, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.groups);
        UiTestRig rig;
        Transform* parent = &rig.canvasObject->transform();
        // One object for each level except the last, which is the button's own box. Writing i + 1
        // on the left keeps an empty chain from wrapping size() - 1 around to a huge count.
        for (std::size_t i = 0; i + 1 < c.chain.size(); ++i)
            parent = &rig.scene.CreateUIObject("Level", parent)->transform();
        SceneObject* box = rig.AddBox("Button", {0, 0, 100, 100}, parent);
        auto* button = box->AddComponent<Button>();
        Transform* level = &box->transform();
        // Goes through the chain backwards while climbing from the box: with three groups the last
        // lands on the box, the second on its parent and the first just below the canvas. An empty
        // chain adds no group.
        for (auto g = c.chain.rbegin(); g != c.chain.rend(); ++g, level = level->parent()) {
            auto* group = level->gameObject().AddComponent<CanvasGroup>();
            group->setAlpha(g->alpha);
            group->interactable = g->interactable;
            group->blocksRaycasts = g->blocksRaycasts;
            group->ignoreParentGroups = g->ignoreParentGroups;
            group->setEnabled(g->enabled);
        }

        CanvasWalker walker;
        // The box's image is the one graphic here; the levels hold only groups. The assertion
        // stops the test before items()[0] is read from an empty list.
        ASSERT_EQ(walker.Walk().size(), 1u);
        const CanvasGroupState walked = walker.items()[0].group;
        EXPECT_FLOAT_EQ(walked.alpha, c.expected.alpha);
        EXPECT_EQ(walked.interactable, c.expected.interactable);
        EXPECT_EQ(walked.blocksRaycasts, c.expected.blocksRaycasts);
        // The control's own answers are held against the walk's, not against the table, so a
        // difference between the two shows up even when the expected values change.
        EXPECT_EQ(box->GetComponent<Image>()->groupAlpha(), walked.alpha);
        EXPECT_EQ(button->IsInteractable(), walked.interactable);
    }
}

}  // namespace
}  // namespace easel
