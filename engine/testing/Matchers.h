#pragma once
// Comparisons within a tolerance for vectors, quaternions and colours, shared by every test.
//   EXPECT_TRUE(Near(actual, expected, eps)) << context;  an AssertionResult: add context, use in tables
//   ExpectNear(actual, expected[, eps]);                  a non-fatal failure, reported at the caller's line
// Vectors and colours match when every component is within the tolerance (inclusive); quaternions when they
// describe the same rotation (q and -q are one rotation).
#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Color.h"

namespace easel::testing {

inline constexpr float kNearEpsilon = 1e-4f;

namespace detail {

template <glm::length_t L, glm::qualifier Q>
std::string Describe(const glm::vec<L, float, Q>& v) {
    std::string out = "(";
    for (glm::length_t i = 0; i < L; ++i) out += fmt::format("{}{}", i ? ", " : "", v[i]);
    return out + ")";
}

inline std::string Describe(const glm::quat& q) {
    return fmt::format("quat(w {}, x {}, y {}, z {})", q.w, q.x, q.y, q.z);
}

inline std::string Describe(const Color& c) {
    return fmt::format("{} ({}, {}, {}, {})", c.ToHex(), c.r, c.g, c.b, c.a);
}

template <class T>
::testing::AssertionResult Verdict(bool near, const T& actual, const T& expected, float eps) {
    if (near) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << Describe(actual) << ", expected " << Describe(expected) << " within " << eps;
}

template <glm::length_t L, glm::qualifier Q>
float MaxDifference(const glm::vec<L, float, Q>& a, const glm::vec<L, float, Q>& b) {
    float d = 0.f;
    for (glm::length_t i = 0; i < L; ++i) d = std::max(d, std::abs(a[i] - b[i]));
    return d;
}

}  // namespace detail

template <glm::length_t L, glm::qualifier Q>
::testing::AssertionResult Near(const glm::vec<L, float, Q>& actual, const glm::vec<L, float, Q>& expected,
                                float eps = kNearEpsilon) {
    return detail::Verdict(detail::MaxDifference(actual, expected) <= eps, actual, expected, eps);
}

inline ::testing::AssertionResult Near(const glm::quat& actual, const glm::quat& expected,
                                       float eps = kNearEpsilon) {
    const glm::vec4 a(actual.x, actual.y, actual.z, actual.w),
        e(expected.x, expected.y, expected.z, expected.w);
    const bool near = std::min(detail::MaxDifference(a, e), detail::MaxDifference(a, -e)) <= eps;
    return detail::Verdict(near, actual, expected, eps);
}

inline ::testing::AssertionResult Near(const Color& actual, const Color& expected, float eps = kNearEpsilon) {
    const glm::vec4 a(actual.r, actual.g, actual.b, actual.a),
        e(expected.r, expected.g, expected.b, expected.a);
    return detail::Verdict(detail::MaxDifference(a, e) <= eps, actual, expected, eps);
}

// Colour only: alpha is left out (lit shaders and blending leave it to the shader).
inline ::testing::AssertionResult NearRgb(const Color& actual, const Color& expected,
                                          float eps = kNearEpsilon) {
    return Near(actual.WithAlpha(1.f), expected.WithAlpha(1.f), eps);
}

// `expected` may be a braced list ({1, 0, 0}): its type follows `actual`. The failure names the caller's
// line (the compiler builtins: clang 14 with libstdc++ 12 has no std::source_location).
template <class T>
void ExpectNear(const T& actual, const std::type_identity_t<T>& expected, float eps = kNearEpsilon,
                const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    if (const ::testing::AssertionResult r = Near(actual, expected, eps); !r)
        ADD_FAILURE_AT(file, line) << r.message();
}

}  // namespace easel::testing
