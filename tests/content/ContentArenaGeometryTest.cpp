// The placement rule every arena point is held to: horizontal distance to each box's turned
// footprint, and the floor's edge, against a 0.8 m clearance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/ArenaGeometry.h"

namespace {

using namespace hideseek::content;
using engine::Vector3;

// Two tables of cases exercise ArenaGeometry around one 4 x 2 m box at the origin. The first turns
// the box and compares the horizontal distance from a point to its footprint; the second sets it
// unturned on a 20 x 20 m floor and compares the placement message, where empty text means the
// point is accepted. Both tables share Box, so a change to its size shifts the expected values in
// each.
struct DistanceCase {
    const char* name;
    float rotationY;
    Vector3 point;
    float expected;
};

// A 4 x 2 m footprint (x by z) centred on the origin.
BoxData Box(float rotationY) { return {Vector3(0.0f, 1.0f, 0.0f), Vector3(4.0f, 2.0f, 2.0f), rotationY}; }

void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; }

class ContentFootprintDistance : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(ContentFootprintDistance, MeasuresToTheTurnedFootprint) {
    const DistanceCase& c = GetParam();
    EXPECT_NEAR(ArenaGeometry::FootprintDistance(Box(c.rotationY), c.point), c.expected, 1e-4f);
}

// About 0.707, the x or z part of a unit vector at 45 degrees: multiplying both by 2.8 gives a
// point 2.8 m from the origin along the diagonal.
const float kDiag = std::sqrt(0.5f);

// Expected values follow from the half sizes, 2 m along the box and 1 m across. Off the corner at
// (2, 1), the point (2.6, 1.6) is 0.6 m away on both axes, so sqrt(0.36 + 0.36). Turned 90
// degrees, x = 2.8 is measured from the 1 m half width, giving 1.8.
INSTANTIATE_TEST_SUITE_P(
    Content, ContentFootprintDistance,
    ::testing::Values(DistanceCase{"InsideIsZero", 0, {1.0f, 0, 0.5f}, 0.0f},
                      DistanceCase{"OffTheLongSide", 0, {0, 0, 1.79f}, 0.79f},
                      DistanceCase{"OffTheShortSide", 0, {2.8f, 0, 0}, 0.8f},
                      DistanceCase{"OffACorner", 0, {2.6f, 0, 1.6f}, std::sqrt(0.72f)},
                      DistanceCase{"HeightDoesNotCount", 0, {2.8f, 5.0f, 0}, 0.8f},
                      // Turned 90 degrees the long side runs along z.
                      DistanceCase{"Turned90AlongX", 90, {2.8f, 0, 0}, 1.8f},
                      DistanceCase{"Turned90AlongZ", 90, {0, 0, 2.8f}, 0.8f},
                      DistanceCase{"TurnedMinus90AlongZ", -90, {0, 0, -2.8f}, 0.8f},
                      // Turned 45 degrees the box's +x axis points to (+x, -z).
                      DistanceCase{"Turned45AlongItsLength", 45, {2.8f * kDiag, 0, -2.8f * kDiag}, 0.8f},
                      DistanceCase{"Turned45AcrossIt", 45, {1.8f * kDiag, 0, 1.8f * kDiag}, 0.8f}),
    [](const auto& info) { return std::string(info.param.name); });

// The floor reaches 10 m from the origin on each side, so the 0.8 m clearance leaves x and z
// within 9.2. The box ends at x = 2, so points beyond it on the x axis need at least 2.8. It is
// the first wall, hence walls[0] in the message.
ArenaData OneBoxArena() {
    ArenaData a;
    a.floor.size = {20.0f, 20.0f};
    a.walls.push_back(Box(0));
    return a;
}

struct PlacementCase {
    const char* name;
    Vector3 point;
    const char* problem;  // "" when the point is a valid placement
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class ContentPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(ContentPlacement, HoldsPointsToClearanceAndFloor) {
    const PlacementCase& c = GetParam();
    // The whole text is compared, so rewording a message means changing the table too.
    EXPECT_EQ(ArenaGeometry::PlacementProblem(OneBoxArena(), c.point), c.problem);
}

// Cases come in pairs 1 cm either side of a limit: 2.81 and 2.79 for the box, 9.19 and -9.21 for
// the edge. Height 0.5 is still accepted, 0.51 is not.
INSTANTIATE_TEST_SUITE_P(
    Content, ContentPlacement,
    ::testing::Values(
        PlacementCase{"ClearOfTheBox", {2.81f, 0, 0}, ""},
        PlacementCase{"TooCloseToTheBox", {2.79f, 0, 0},
                      "a point on open floor at least 0.8 m from every box (0.79 m from walls[0])"},
        PlacementCase{"ClearOfTheFloorEdge", {9.19f, 0, 0}, ""},
        PlacementCase{"TooCloseToTheFloorEdge", {0, 0, -9.21f}, "a point inside the floor, at least 0.8 m from its edge"},
        PlacementCase{"OffTheFloor", {11.0f, 0, 0}, "a point inside the floor, at least 0.8 m from its edge"},
        PlacementCase{"SlightlyRaised", {5.0f, 0.5f, 5.0f}, ""},
        PlacementCase{"InTheAir", {5.0f, 0.51f, 5.0f}, "a point at floor height (y between 0 and 0.5)"},
        PlacementCase{"BelowTheFloor", {5.0f, -0.01f, 5.0f}, "a point at floor height (y between 0 and 0.5)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
