/*
 * Checks how an orthographic camera converts between screen pixels, viewport fractions and world
 * units. The fixture puts the camera at (3, -2) with a half-height of 5 and a 540 × 960 viewport,
 * and the expected numbers follow from those settings. Screen y grows downwards from the top,
 * while world and viewport y grow upwards.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"

#include "engine/Camera2D.h"
#include "engine/Scene.h"

using namespace Engine;

namespace {

struct CameraFixture : ::testing::Test {
    Scene scene;
    // The order of these members matters: the scene makes the object and the object makes the
    // camera, and members are initialised in the order they are declared.
    SceneObject& object = scene.CreateObject("camera");
    Camera2D& camera = object.AddComponent<Camera2D>(5.0f);

    void SetUp() override {
        object.SetLocalPosition({3, -2, -10});
        camera.SetPixelViewport({0, 0, 540, 960});
    }
};

struct ScreenCase {
    Vec2 screen;
    Vec2 world;
};

[[maybe_unused]] void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << "screen " << ::testing::PrintToString(c.screen) << ", world " << ::testing::PrintToString(c.world);
}

class CameraScreenMapping : public CameraFixture, public ::testing::WithParamInterface<ScreenCase> {};

}  // namespace

// Size 5 on a 540 × 960 screen: 10 units high, 5.625 wide, 96 pixels per unit.
TEST_P(CameraScreenMapping, ScreenAndWorldRoundTrip) {
    const ScreenCase& c = GetParam();
    const Vec2 w = camera.ScreenToWorld(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-4f);
    EXPECT_NEAR(w.y, c.world.y, 1e-4f);
    const Vec2 s = camera.WorldToScreen(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
}

// Traced for (366, 384): 96 pixels right of the centre and 96 above it are one unit each, so the
// world point is (3 + 1, -2 + 1) = (4, -1).
INSTANTIATE_TEST_SUITE_P(Points, CameraScreenMapping,
                         ::testing::Values(ScreenCase{{270, 480}, {3, -2}},        // centre
                                           ScreenCase{{0, 0}, {0.1875f, 3}},       // top-left
                                           ScreenCase{{540, 960}, {5.8125f, -7}},  // bottom-right
                                           ScreenCase{{366, 384}, {4, -1}},        // one unit up-right
                                           ScreenCase{{270, 960}, {3, -7}}),
                         CaseNames::ByPrintedForm());

TEST_F(CameraFixture, ViewportCoordinatesRunFromLowerLeft) {
    const Vec2 ll = camera.ViewportToWorld({0, 0});
    EXPECT_NEAR(ll.x, 3 - 2.8125f, 1e-4f);
    EXPECT_NEAR(ll.y, -7, 1e-4f);
    // The view's lower edge is at y = -7, so y = 3 gives (3 + 7) / 10 = 1, the top edge.
    const Vec2 v = camera.WorldToViewport({3, 3});
    EXPECT_NEAR(v.x, 0.5f, 1e-5f);
    EXPECT_NEAR(v.y, 1.0f, 1e-5f);
    EXPECT_NEAR(camera.PixelsPerUnit(), 96.0f, 1e-4f);
    const Rect view = camera.WorldView();
    EXPECT_NEAR(view.w, 5.625f, 1e-4f);
    EXPECT_NEAR(view.h, 10.0f, 1e-4f);
}

TEST_F(CameraFixture, ZoomAndViewportOffsetChangeTheMapping) {
    camera.SetOrthographicSize(2.5f);  // twice as close
    // The top edge is now at -2 + 2.5 = 0.5.
    EXPECT_NEAR(camera.ScreenToWorld({0, 0}).y, 0.5f, 1e-4f);
    camera.SetPixelViewport({100, 50, 540, 960});  // drawn at an offset on a larger screen
    // The centre moves with the offset: 100 + 270 and 50 + 480.
    const Vec2 centre = camera.ScreenToWorld({370, 530});
    EXPECT_NEAR(centre.x, 3.0f, 1e-4f);
    EXPECT_NEAR(centre.y, -2.0f, 1e-4f);
}

TEST_F(CameraFixture, RefusesSizesAndViewportsThatCannotBeDrawn) {
    camera.SetOrthographicSize(0.0f);
    camera.SetOrthographicSize(-3.0f);
    // A refused value leaves the one before it in force.
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 5.0f);
    camera.SetPixelViewport({0, 0, 0, 960});
    EXPECT_FLOAT_EQ(camera.PixelViewport().w, 540.0f);
}
