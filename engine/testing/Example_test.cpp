// The README's example: a component and its TestApp test. Copy it as a starting point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Awaitables.h"
#include "engine/testing/TestApp.h"

namespace easel {
namespace {

// [example-component]
// Counts down once the scene runs, one log line a second, then hides its object.
class Countdown : public Component {
public:
    int from = 3;

    void Start() override { StartRoutine(CoCount(this)); }

private:
    // Stops by itself if the object is deactivated or destroyed first, so `self` never dangles.
    static Routine CoCount(Countdown* self) {
        for (int n = self->from; n > 0; --n) {
            Debug::Logf("countdown {}", n);
            co_await WaitSeconds{1.f};
        }
        self->gameObject().SetActive(false);
    }
};
// [example-component]

// [example-test]
TEST(ExampleTest, CountdownLogsOncePerSecondThenHidesItsObject) {
    Countdown* countdown = nullptr;
    testing::TestApp::Options options;
    options.buildScene = [&] { countdown = CreateObject("Countdown")->AddComponent<Countdown>(); };
    testing::TestApp app(options);
    app.Frames(1);  // Start runs before the first Update, and the routine's first step inside it
    EXPECT_EQ(app.log().Texts(LogLevel::Info), std::vector<std::string>{"countdown 3"});

    app.Advance(2.5f);  // on the virtual clock: 1/60 s a frame
    EXPECT_EQ(app.log().Texts(LogLevel::Info),
              (std::vector<std::string>{"countdown 3", "countdown 2", "countdown 1"}));
    EXPECT_TRUE(countdown->gameObject().activeSelf());

    app.Advance(1.f);
    EXPECT_FALSE(countdown->gameObject().activeSelf());
}
// [example-test]

}  // namespace
}  // namespace easel
