#include "engine/ui/ImageGeometry.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace easel {
namespace {

using Method = Image::FillMethod;

glm::vec2 Min(const ImageGeometry& g) {
    glm::vec2 m(1e9f);
    for (const glm::vec2 p : g.points) m = glm::min(m, p);
    return m;
}
glm::vec2 Max(const ImageGeometry& g) {
    glm::vec2 m(-1e9f);
    for (const glm::vec2 p : g.points) m = glm::max(m, p);
    return m;
}

TEST(ImageGeometryTest, LinearFillsKeepThePartFromTheirOrigin) {
    const ImageGeometry left = ImageGeometry::Filled(Method::Horizontal, 0, true, 0.5f);
    EXPECT_EQ(Min(left), glm::vec2(0.f, 0.f));
    EXPECT_EQ(Max(left), glm::vec2(0.5f, 1.f)) << "exactly the left half";
    const ImageGeometry right = ImageGeometry::Filled(Method::Horizontal, 1, true, 0.25f);
    EXPECT_EQ(Min(right), glm::vec2(0.75f, 0.f));
    EXPECT_EQ(Max(right), glm::vec2(1.f, 1.f));
    const ImageGeometry top = ImageGeometry::Filled(Method::Vertical, 1, true, 0.3f);
    EXPECT_FLOAT_EQ(Min(top).y, 0.7f);
    EXPECT_TRUE(ImageGeometry::Filled(Method::Vertical, 0, true, 0.f).indices.empty());
    EXPECT_FLOAT_EQ(ImageGeometry::Simple().Area(), 1.f);
}

TEST(ImageGeometryTest, RadialFillsCoverTheirShareOfTheRect) {
    struct Case {
        Method method;
        int origin;
        bool clockwise;
        float amount, area;
    };
    const Case cases[] = {
        {Method::Radial360, 0, true, 1.f, 1.f},      {Method::Radial360, 0, true, 0.5f, 0.5f},
        {Method::Radial360, 2, false, 0.25f, 0.25f}, {Method::Radial360, 1, true, 0.125f, 0.125f},
        {Method::Radial180, 0, true, 0.5f, 0.5f},    {Method::Radial180, 3, false, 1.f, 1.f},
        {Method::Radial90, 0, true, 0.5f, 0.5f},     {Method::Radial90, 2, true, 1.f, 1.f},
        {Method::Radial360, 0, true, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.method) << " origin " << c.origin << " " << c.amount);
        EXPECT_NEAR(ImageGeometry::Filled(c.method, c.origin, c.clockwise, c.amount).Area(), c.area, 1e-4f);
    }
}

TEST(ImageGeometryTest, RadialFillsSweepFromTheirOriginInTheirDirection) {
    // From the bottom, clockwise on screen: the first quarter is the lower left.
    const ImageGeometry cw = ImageGeometry::Filled(Method::Radial360, 0, true, 0.25f);
    EXPECT_EQ(Min(cw), glm::vec2(0.f, 0.f));
    EXPECT_EQ(Max(cw), glm::vec2(0.5f, 0.5f));
    const ImageGeometry ccw = ImageGeometry::Filled(Method::Radial360, 0, false, 0.25f);
    EXPECT_EQ(Min(ccw), glm::vec2(0.5f, 0.f));
    EXPECT_EQ(Max(ccw), glm::vec2(1.f, 0.5f));
    // About the bottom-left corner, clockwise from straight up: half is the triangle above the diagonal.
    const ImageGeometry corner = ImageGeometry::Filled(Method::Radial90, 0, true, 0.5f);
    for (const glm::vec2 p : corner.points) EXPECT_GE(p.y + 1e-5f, p.x);
}

}  // namespace
}  // namespace easel
