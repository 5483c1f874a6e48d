#pragma once
// Whether the app is in the background (its window minimised or without focus) and what a frame should
// report of it. A window event often comes in pairs (minimise also loses focus; restore also regains it), so
// the pause and the resume are each reported once per change, not once per event.
namespace easel {

class PauseTracker {
public:
    void Minimised() { Set(minimised_, true); }
    void Restored() { Set(minimised_, false); }
    void FocusLost() { Set(unfocused_, true); }
    void FocusGained() { Set(unfocused_, false); }

    bool inBackground() const { return minimised_ || unfocused_; }

    struct Change {
        bool paused = false;
        bool resumed = false;
    };
    // What happened since the previous call. A trip to the background and back within one frame reports
    // both (the frame loop applies the pause first, so the game still sees it); back and away again, from the
    // background, reports nothing, since the game never ran in between.
    Change TakeChange();

private:
    void Set(bool& flag, bool value);

    bool minimised_ = false;
    bool unfocused_ = false;
    bool reportedBackground_ = false;
    bool leftForeground_ = false;  // went to the background since the last report, starting from the front
};

}  // namespace easel
