#pragma once
// Base fixture of the tween and sequence tests: a scene and a tween manager of the test's own, stepped by
// hand one frame at a time (scaled and unscaled time alike), with the log captured instead of printed.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/Guards.h"
#include "engine/tween/TweenManager.h"

namespace easel::testing {

class TweenTestBase : public ::testing::Test {
protected:
    // One frame of `dt` seconds, scaled and unscaled alike.
    void Step(float dt) { tweens.Update(dt, dt); }
    void Steps(int n, float dt) {
        for (int i = 0; i < n; ++i) Step(dt);
    }
    Transform& Make(std::string name = "o") { return scene.CreateObject(std::move(name))->transform(); }

    ScopedLogEcho quiet;
    LogCapture log;
    Scene scene;
    TweenManager tweens;  // declared last: its tweens go before the objects they animate
};

}  // namespace easel::testing
