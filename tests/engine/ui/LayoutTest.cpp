/*
 * Checks where interface rectangles land and in which order canvases are drawn. The first group
 * feeds anchors, pivot and sizes straight into RectIn with a given parent rectangle. The next test
 * builds a chain of objects and lets ScreenRect find the parents itself, and the last one sorts
 * several canvases in a scene. Positions are the lower-left corner, with y growing upward.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

using namespace engine;

namespace {

struct LayoutCase {
    const char* name;
    // Lets GoogleTest print the case name when a row fails.
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
    // Anchors and pivot are fractions, of the parent and of the box itself; position and size
    // delta are in layout units. The rows fill the members by position, so their order matters.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector2 expectedPosition, expectedSize;
};

class UIRectLayout : public ::testing::TestWithParam<LayoutCase> {};

// Parent rectangle 400 x 200 at (100, 50).
TEST_P(UIRectLayout, PlacesThePivotRelativeToTheAnchors) {
    const LayoutCase& c = GetParam();
    Time::Reset();
    Scene scene("layout");
    auto* rect = scene.CreateGameObject("w")->AddComponent<UIRect>();
    rect->anchorMin = c.anchorMin;
    rect->anchorMax = c.anchorMax;
    rect->pivot = c.pivot;
    rect->anchoredPosition = c.anchoredPosition;
    rect->sizeDelta = c.sizeDelta;
    // The size is the span between the anchors plus sizeDelta. The pivot point lies at the pivot's
    // fraction of that span, moved by anchoredPosition, and the corner is that point minus pivot
    // times size. For "TopRightCorner" the point is (500 - 8, 250 - 8) = (492, 242), and taking
    // off 60 x 30 gives (432, 212).
    const Rect r = rect->RectIn(Rect{{100, 50}, {400, 200}});
    EXPECT_FLOAT_EQ(r.position.x, c.expectedPosition.x);
    EXPECT_FLOAT_EQ(r.position.y, c.expectedPosition.y);
    EXPECT_FLOAT_EQ(r.size.x, c.expectedSize.x);
    EXPECT_FLOAT_EQ(r.size.y, c.expectedSize.y);
}

INSTANTIATE_TEST_SUITE_P(
    UI, UIRectLayout,
    ::testing::Values(
        // Centred 100 x 40 box: the parent's centre is (300, 150).
        LayoutCase{"Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130}, {100, 40}},
        LayoutCase{"CentredOffset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 40}, {260, 110}, {100, 40}},
        // Top-right corner, pivot at the box's own top-right: the box hangs inside the corner.
        LayoutCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-8, -8}, {60, 30}, {432, 212}, {60, 30}},
        LayoutCase{"BottomLeftPivot", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {60, 30}, {105, 55}, {60, 30}},
        // Full stretch with a 10-unit margin all round.
        LayoutCase{"StretchMargin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 60}, {380, 180}},
        // Horizontal stretch along the bottom, fixed height; the pivot's x lines up across the span.
        LayoutCase{"BottomBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 12}, {0, 48}, {100, 62}, {400, 48}},
        LayoutCase{"StretchWithOffPivot", {0, 0}, {1, 1}, {0, 0}, {7, 3}, {0, 0}, {107, 53}, {400, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UIRectScreen, ResolvesThroughParentsAndStopsAtTheCanvas) {
    Time::Reset();
    Scene scene("layout");
    auto* canvasObject = scene.CreateGameObject("canvas");
    // Marks the object as a canvas, where the walk up through the parents ends and the screen size
    // is used.
    canvasObject->AddComponent<Canvas>();
    auto* canvasRect = canvasObject->AddComponent<UIRect>();
    canvasRect->sizeDelta = {5, 5};  // a canvas fills the screen whatever its own numbers say

    auto* panelObject = scene.CreateGameObject("panel", &canvasObject->transform());
    auto* panel = panelObject->AddComponent<UIRect>();
    panel->anchorMin = {0, 0};
    panel->anchorMax = {1, 1};
    panel->sizeDelta = {-100, -100};  // 50 in from each edge

    // A plain object between the panel and the button: layout skips it to the panel.
    auto* group = scene.CreateGameObject("group", &panelObject->transform());
    auto* button = scene.CreateGameObject("button", &group->transform())->AddComponent<UIRect>();
    // Both anchors sit on the panel's lower-right corner, so the span is zero and sizeDelta alone
    // is the button's size.
    button->anchorMin = button->anchorMax = {1, 0};
    button->pivot = {1, 0};
    button->sizeDelta = {200, 80};

    // The panel covers (50, 50) to (1230, 670) on this screen. The button's lower-right corner is
    // on (1230, 50), so its left edge is at 1230 - 200 = 1030.
    const Rect r = button->ScreenRect({1280, 720});
    EXPECT_FLOAT_EQ(r.position.x, 1280 - 50 - 200);
    EXPECT_FLOAT_EQ(r.position.y, 50);
    EXPECT_FLOAT_EQ(r.size.x, 200);
    EXPECT_FLOAT_EQ(r.size.y, 80);
    const Rect full = canvasRect->ScreenRect({1280, 720});
    EXPECT_FLOAT_EQ(full.size.x, 1280);
    EXPECT_FLOAT_EQ(full.size.y, 720);
}

TEST(UICanvasOrder, DrawsActiveCanvasesFromLowestOrderKeepingTiesInSceneOrder) {
    Time::Reset();
    Scene scene("canvases");
    // Returns the canvas so that a row can switch it off, either through its object or through the
    // component.
    auto add = [&](const char* name, int order) {
        auto* c = scene.CreateGameObject(name)->AddComponent<Canvas>();
        c->sortOrder = order;
        return c;
    };
    add("hud", 0);
    add("popup", 10);
    add("menu", 0);
    // Has the lowest order of all and would come first if inactive objects were not left out.
    add("hidden", -5)->gameObject().SetActive(false);
    add("disabled", 3)->SetEnabled(false);
    add("background", -1);
    std::vector<std::string> names;
    for (Canvas* c : Canvas::InDrawOrder(scene)) names.push_back(c->gameObject().name);
    // "hud" and "menu" share order 0 and must stay in the order they were created, so the sort has
    // to be stable.
    EXPECT_EQ(names, (std::vector<std::string>{"background", "hud", "menu", "popup"}));
}

}  // namespace
