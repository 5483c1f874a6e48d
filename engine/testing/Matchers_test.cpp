/*
 * Checks the matchers from both sides: a table of Near and NearRgb verdicts, and one ExpectNear
 * call whose failure is captured and inspected instead of failing the test.
 */
#include "engine/testing/Matchers.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace easel::testing {
namespace {

TEST(MatchersTest, ToleranceIsInclusiveAndEveryComponentCounts) {
    struct Case {
        const char* what;
        bool near;
        bool expected;
    };
    // Near compares `q` with both signs of the other quaternion, so `-q` matches although its
    // components differ.
    const glm::quat q = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3)));
    // Each verdict is reduced to a bool here, which drops its message, so `what` names the case. 1
    // and 1.5 are exact in binary, so "on the tolerance" differs by exactly 0.5 and would fail
    // with `<` in place of `<=`.
    const Case cases[] = {
        {"equal vectors", Near(glm::vec3(1, 2, 3), {1, 2, 3}), true},
        {"on the tolerance", Near(glm::vec2(0.f, 1.f), {0.f, 1.5f}, 0.5f), true},
        {"past the tolerance in the last component", Near(glm::vec4(0, 0, 0, 0), {0, 0, 0, 2e-4f}), false},
        {"a quaternion and its negative are one rotation", Near(q, -q), true},
        {"a different rotation", Near(q, glm::angleAxis(0.8f, glm::normalize(glm::vec3(1, 2, 3)))), false},
        {"colours differing in alpha", Near(Color(1, 0, 0, 1), Color(1, 0, 0, 0.5f)), false},
        {"colours differing in alpha only, by rgb", NearRgb(Color(1, 0, 0, 1), Color(1, 0, 0, 0.5f)), true},
        {"colours differing in green", NearRgb(Color(1, 0, 0), Color(1, 0.1f, 0), 0.05f), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.near, c.expected) << c.what;
}

TEST(MatchersTest, AFailureNamesBothValuesAndIsReportedAtTheCallersLine) {
    ::testing::TestPartResultArray results;
    int line = 0;
    {
        // Failures go to `results` only while this reporter lives; the block ends it, so the
        // expectations below report normally.
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // ExpectNear must stay on the very next line.
        line = __LINE__ + 1;
        ExpectNear(glm::vec3(1, 2, 3), {1, 2, 4});
    }
    ASSERT_EQ(results.size(), 1);
    const ::testing::TestPartResult& r = results.GetTestPartResult(0);
    EXPECT_TRUE(r.nonfatally_failed());
    EXPECT_EQ(r.line_number(), line);
    EXPECT_STREQ(r.file_name(), __FILE__);
    EXPECT_THAT(r.message(), ::testing::HasSubstr("got (1, 2, 3), expected (1, 2, 4)"));
}

}  // namespace
}  // namespace easel::testing
