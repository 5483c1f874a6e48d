/*
 * Checks the shapes ImageGeometry builds against numbers worked out by hand. Linear fills are
 * judged by their bounding box and radial ones by area, then by where the sweep starts and which
 * way it turns. Sliced and tiled images are turned back into quads by QuadsOf and compared, corner
 * by corner, with a grid crossed from column and row spans. The last tests cover the quad limit
 * and sizes that must give no triangles.
 */
#include "engine/ui/ImageGeometry.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace easel {
namespace {

using Method = Image::FillMethod;

// Lower left corner of the box around the points. The start value lies far outside 0..1, so a
// geometry without points returns 1e9 and fails the comparison instead of passing as 0.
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
    // Halves and quarters are exact in binary, so these corners can be compared with EXPECT_EQ;
    // 0.3 below is not and needs EXPECT_FLOAT_EQ.
    const ImageGeometry left = ImageGeometry::Filled(Method::Horizontal, 0, true, 0.5f);
    EXPECT_EQ(Min(left), glm::vec2(0.f, 0.f));
    EXPECT_EQ(Max(left), glm::vec2(0.5f, 1.f)) << "exactly the left half";
    const ImageGeometry right = ImageGeometry::Filled(Method::Horizontal, 1, true, 0.25f);
    EXPECT_EQ(Min(right), glm::vec2(0.75f, 0.f));
    EXPECT_EQ(Max(right), glm::vec2(1.f, 1.f));
    // Filling 0.3 from the top leaves the band from 1 - 0.3 = 0.7 up to 1.
    const ImageGeometry top = ImageGeometry::Filled(Method::Vertical, 1, true, 0.3f);
    EXPECT_FLOAT_EQ(Min(top).y, 0.7f);
    // An amount of zero must give no triangles at all, not a flat quad of zero width.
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
    // The amounts sit where symmetry makes the area equal the share of the angle. Radial360 at
    // 0.125 sweeps 45° from the middle of an edge to a corner, a triangle with legs of 0.5 and so
    // an area of 0.125. Radial90 at 0.5 cuts the square along its diagonal. Between such angles
    // the two differ: 30° about a corner covers tan(30°) / 2, about 0.29, not a third.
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
    // The same quarter turned the other way is its mirror image, so x runs from 0.5 to 1 while y
    // stays in the lower half.
    const ImageGeometry ccw = ImageGeometry::Filled(Method::Radial360, 0, false, 0.25f);
    EXPECT_EQ(Min(ccw), glm::vec2(0.5f, 0.f));
    EXPECT_EQ(Max(ccw), glm::vec2(1.f, 0.5f));
    // About the bottom-left corner, clockwise from straight up: half is the triangle above the diagonal.
    const ImageGeometry corner = ImageGeometry::Filled(Method::Radial90, 0, true, 0.5f);
    // The small slack admits points lying on the diagonal itself, where rounding may put y just
    // under x.
    for (const glm::vec2 p : corner.points) EXPECT_GE(p.y + 1e-5f, p.x);
}

// Sliced and tiled geometry is a grid: the quads are every column crossed with every row (the centre cell
// left out without fillCenter), each column or row a span of the rect (rect units) and of the sprite (uv).
struct Span {
    // From p0 to p1 in the rect, showing t0 to t1 of the sprite. A cell belongs to the centre only
    // when both its column and its row are marked; a marked column crossed with an unmarked row is
    // an edge.
    float p0, p1, t0, t1;
    bool centre = false;
};
// Two opposite corners are enough for an upright rectangle: p0 with t0 at the lower left, p1 with
// t1 at the upper right.
struct Quad {
    glm::vec2 p0, p1, t0, t1;
};

// Relies on four points per quad, the first at the lower left and the third opposite it. Positions
// are scaled by size so that they read in the same units as the spans.
std::vector<Quad> QuadsOf(const ImageGeometry& g, glm::vec2 size) {
    std::vector<Quad> quads;
    for (std::size_t i = 0; i + 3 < g.points.size(); i += 4) {
        // The second point must share x with the third and y with the first, which makes it the
        // lower right corner.
        EXPECT_EQ(g.points[i + 1], glm::vec2(g.points[i + 2].x, g.points[i].y)) << "axis-aligned quads";
        quads.push_back({g.points[i] * size, g.points[i + 2] * size, g.uv[i], g.uv[i + 2]});
    }
    // Two triangles a quad; this also catches indices left over from a cell that was dropped.
    EXPECT_EQ(g.indices.size(), quads.size() * 6);
    // The order in which quads are emitted is not part of the contract. No two cells of a grid
    // share a lower left corner, so sorting by it gives one definite order.
    std::sort(quads.begin(), quads.end(), [](const Quad& a, const Quad& b) {
        return std::tie(a.p0.x, a.p0.y) < std::tie(b.p0.x, b.p0.y);
    });
    return quads;
}

TEST(ImageGeometryTest, SlicedAndTiledImagesAreGridsOfTheSpritesParts) {
    // A border of 10 on a sprite 30 wide ends at a third of its texture.
    constexpr float k3 = 1.f / 3.f;
    struct Case {
        const char* name;
        bool tiled;
        glm::vec2 size, sprite;
        glm::vec4 border;  // left, bottom, right, top
        bool fillCenter;
        // Columns run left to right and rows bottom to top. In the first case the left border ends
        // at 10 / 40 = 0.25 of the sprite and the top one starts at 1 - 15 / 40 = 0.625.
        std::vector<Span> columns, rows;
    };
    // Two cases need working out. Borders of 10 + 10 in a width of 10 are halved to 5 each, and 20
    // + 20 in a height of 30 become 15 each; no centre is left, so uv jumps from one third to two
    // thirds. Tiled at 45 wide, the borders leave 25 for tiles of 10: two whole ones and half of a
    // third, whose uv stops halfway through the middle third, at 0.5.
    const Case cases[] = {
        {"sliced: corners keep their size, an edge without border is left out",
         false,
         {100, 60},
         {40, 40},
         {10, 5, 0, 15},
         true,
         {{0, 10, 0, .25f}, {10, 100, .25f, 1, true}},
         {{0, 5, 0, .125f}, {5, 45, .125f, .625f, true}, {45, 60, .625f, 1}}},
        {"sliced smaller than its borders: they shrink in proportion, uv kept",
         false,
         {10, 30},
         {30, 60},
         {10, 20, 10, 20},
         true,
         {{0, 5, 0, k3}, {5, 10, 2 * k3, 1}},
         {{0, 15, 0, k3}, {15, 30, 2 * k3, 1}}},
        {"sliced without centre",
         false,
         {100, 60},
         {30, 30},
         {10, 10, 10, 10},
         false,
         {{0, 10, 0, k3}, {10, 90, k3, 2 * k3, true}, {90, 100, 2 * k3, 1}},
         {{0, 10, 0, k3}, {10, 50, k3, 2 * k3, true}, {50, 60, 2 * k3, 1}}},
        {"tiled, an exact multiple",
         true,
         {90, 60},
         {30, 30},
         {0, 0, 0, 0},
         true,
         {{0, 30, 0, 1, true}, {30, 60, 0, 1, true}, {60, 90, 0, 1, true}},
         {{0, 30, 0, 1, true}, {30, 60, 0, 1, true}}},
        {"tiled, the last column and row cut with their uv",
         true,
         {75, 50},
         {30, 20},
         {0, 0, 0, 0},
         true,
         {{0, 30, 0, 1, true}, {30, 60, 0, 1, true}, {60, 75, 0, .5f, true}},
         {{0, 20, 0, 1, true}, {20, 40, 0, 1, true}, {40, 50, 0, .5f, true}}},
        {"tiled with borders: the edges repeat in step with the centre",
         true,
         {45, 30},
         {30, 30},
         {10, 10, 10, 10},
         true,
         {{0, 10, 0, k3},
          {10, 20, k3, 2 * k3, true},
          {20, 30, k3, 2 * k3, true},
          {30, 35, k3, .5f, true},
          {35, 45, 2 * k3, 1}},
         {{0, 10, 0, k3}, {10, 20, k3, 2 * k3, true}, {20, 30, 2 * k3, 1}}},
        {"tiled with borders, without centre",
         true,
         {45, 30},
         {30, 30},
         {10, 10, 10, 10},
         false,
         {{0, 10, 0, k3},
          {10, 20, k3, 2 * k3, true},
          {20, 30, k3, 2 * k3, true},
          {30, 35, k3, .5f, true},
          {35, 45, 2 * k3, 1}},
         {{0, 10, 0, k3}, {10, 20, k3, 2 * k3, true}, {20, 30, 2 * k3, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Quad> expected;
        // Without the centre, the 5 by 3 tiled grid loses its three centre cells and keeps 12
        // quads.
        for (const Span& x : c.columns)
            for (const Span& y : c.rows)
                if (c.fillCenter || !(x.centre && y.centre))
                    expected.push_back({{x.p0, y.p0}, {x.p1, y.p1}, {x.t0, y.t0}, {x.t1, y.t1}});
        // Must sort exactly as QuadsOf does, since the quads are then paired by index.
        std::sort(expected.begin(), expected.end(), [](const Quad& a, const Quad& b) {
            return std::tie(a.p0.x, a.p0.y) < std::tie(b.p0.x, b.p0.y);
        });
        const ImageGeometry g = c.tiled ? ImageGeometry::Tiled(c.size, c.sprite, c.border, c.fillCenter)
                                        : ImageGeometry::Sliced(c.size, c.sprite, c.border, c.fillCenter);
        EXPECT_FALSE(g.clamped);
        const std::vector<Quad> quads = QuadsOf(g, c.size);
        // Has to be an ASSERT: the loop below indexes both lists by the same i.
        ASSERT_EQ(quads.size(), expected.size());
        for (std::size_t i = 0; i < quads.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "quad at " << expected[i].p0.x << ", " << expected[i].p0.y);
            for (int axis = 0; axis < 2; ++axis) {
                EXPECT_NEAR(quads[i].p0[axis], expected[i].p0[axis], 1e-4f);
                EXPECT_NEAR(quads[i].p1[axis], expected[i].p1[axis], 1e-4f);
                EXPECT_NEAR(quads[i].t0[axis], expected[i].t0[axis], 1e-5f);
                EXPECT_NEAR(quads[i].t1[axis], expected[i].t1[axis], 1e-5f);
            }
        }
    }
}

TEST(ImageGeometryTest, TinyTilesAreEnlargedToTheQuadLimitAndStillCoverTheRect) {
    // One tile per unit would take 800,000 quads, far above the limit.
    const ImageGeometry plain = ImageGeometry::Tiled({1000, 800}, {1, 1}, {0, 0, 0, 0}, true);
    EXPECT_TRUE(plain.clamped);
    EXPECT_LE(plain.indices.size() / 6, static_cast<std::size_t>(ImageGeometry::kMaxTiles));
    EXPECT_NEAR(plain.Area(), 1.f, 1e-3f);
    // The borders leave a centre of 1 by 1 to repeat. The limit of 50 is checked against all
    // quads, edges and corners included.
    const ImageGeometry bordered = ImageGeometry::Tiled({1000, 800}, {3, 3}, {1, 1, 1, 1}, true, 50);
    EXPECT_TRUE(bordered.clamped);
    EXPECT_LE(bordered.indices.size() / 6, 50u);
    EXPECT_NEAR(bordered.Area(), 1.f, 1e-3f);
}

TEST(ImageGeometryTest, EmptyOrInvalidSizesDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN has its own case because every ordered comparison with it is false, so a plain "size <=
    // 0" check would let it through.
    for (const glm::vec2 size : {glm::vec2(0, 10), glm::vec2(10, -1), glm::vec2(nan, 10)}) {
        EXPECT_TRUE(ImageGeometry::Sliced(size, {10, 10}, {2, 2, 2, 2}, true).indices.empty());
        // Here the rect is good and the sprite's size is the bad one.
        EXPECT_TRUE(ImageGeometry::Tiled({10, 10}, size, {2, 2, 2, 2}, true).indices.empty());
    }
    // A border that is not a number counts as none.
    EXPECT_NEAR(ImageGeometry::Sliced({10, 10}, {10, 10}, {nan, 0, 0, 0}, true).Area(), 1.f, 1e-6f);
}

}  // namespace
}  // namespace easel
