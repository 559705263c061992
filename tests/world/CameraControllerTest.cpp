/*
 * Tests how the town camera is kept inside the world while it moves and zooms. The view reaches
 * the orthographic size above and below its centre, and 0.5625 times that to each side. The limits
 * for the centre are therefore the town's edges moved inwards by those amounts, and they have to
 * be worked out again whenever the size changes. The tests move and zoom through the controller
 * and read the result from it or from the camera's view.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"

#include "core/StaticInterface.h"
#include "engine/Camera2D.h"
#include "engine/Scene.h"
#include "world/CameraController.h"

using namespace Engine;
using Mirewick::StaticInterface;
using Mirewick::World::CameraController;

namespace {

// A 20 × 20 town seen on a 540 × 960 screen (aspect 0.5625), zoom between 2 and 8.
struct CameraControllerFixture : ::testing::Test {
    // Must stay the first member: the references below are initialized in order of declaration,
    // from objects the scene creates and owns.
    Scene scene;
    SceneObject& object = scene.CreateObject("WorldCamera");
    Camera2D& camera = object.AddComponent<Camera2D>(5.0f);
    CameraController& controller =
        object.AddComponent<CameraController>(Vec2{-10, -10}, Vec2{10, 10}, 2.0f, 8.0f);

    void SetUp() override {
        // Set before the first frame, because the bounds computed in it depend on the screen's
        // aspect.
        camera.SetPixelViewport({0, 0, 540, 960});
        scene.Step(1.0f / 60.0f);  // first frame: the bounds
    }
};

// `min` and `max` limit the camera's centre, not the edges of its view.
struct BoundsCase {
    float size;
    Vec2 min;
    Vec2 max;
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same one as
// BoundsCase.
[[maybe_unused]] void PrintTo(const BoundsCase& c, std::ostream* os) {
    *os << "size " << ::testing::PrintToString(c.size) << ", min " << ::testing::PrintToString(c.min)
        << ", max " << ::testing::PrintToString(c.max);
}

// Adds the parameter through WithParamInterface, since the fixture already derives from Test and
// TestWithParam would bring in a second copy of it.
class CameraBoundsAtZoom : public CameraControllerFixture,
                           public ::testing::WithParamInterface<BoundsCase> {};

}  // namespace

TEST_P(CameraBoundsAtZoom, ViewStaysInsideTheTown) {
    const BoundsCase& c = GetParam();
    camera.SetOrthographicSize(c.size);
    // The size was set on the camera directly, past the controller, so the bounds have to be
    // refreshed by hand.
    controller.SetCameraBoundary();
    EXPECT_NEAR(controller.CurrentMinCameraBound().x, c.min.x, 1e-4f);
    EXPECT_NEAR(controller.CurrentMinCameraBound().y, c.min.y, 1e-4f);
    EXPECT_NEAR(controller.CurrentMaxCameraBound().x, c.max.x, 1e-4f);
    EXPECT_NEAR(controller.CurrentMaxCameraBound().y, c.max.y, 1e-4f);

    // Pushing past every corner stops where the view touches the town's edges.
    for (Vec2 far : {Vec2{-100, -100}, Vec2{100, 100}, Vec2{-100, 100}, Vec2{100, -100}}) {
        controller.MoveCamera(far);
        const Rect view = camera.WorldView();
        EXPECT_GE(view.x, -10.0f - 1e-4f);
        EXPECT_GE(view.y, -10.0f - 1e-4f);
        EXPECT_LE(view.x + view.w, 10.0f + 1e-4f);
        EXPECT_LE(view.y + view.h, 10.0f + 1e-4f);
        EXPECT_FLOAT_EQ(controller.CameraPosition().z, CameraController::CAMERA_POSITION_Z);
    }
}

INSTANTIATE_TEST_SUITE_P(Zooms, CameraBoundsAtZoom,
                         ::testing::Values(BoundsCase{2.0f, {-8.875f, -8.0f}, {8.875f, 8.0f}},
                                           BoundsCase{5.0f, {-7.1875f, -5.0f}, {7.1875f, 5.0f}},
                                           BoundsCase{8.0f, {-5.5f, -2.0f}, {5.5f, 2.0f}}),
                         CaseNames::ByPrintedForm());

TEST_F(CameraControllerFixture, MoveCameraClampsEachAxisOnItsOwn) {
    controller.MoveCamera({3, 50});
    EXPECT_EQ(controller.CameraPosition(), (Vec3{3, 5, -10}));
    // The argument is a target, not an offset: added to the earlier y of 5, -1 would have given 4.
    controller.MoveCamera({-50, -1});
    EXPECT_EQ(controller.CameraPosition(), (Vec3{-7.1875f, -1, -10}));
}

TEST_F(CameraControllerFixture, ZoomIncrementIsSubtractedAndClamped) {
    controller.ZoomCamera(1.5f);  // positive zooms in
    EXPECT_FLOAT_EQ(controller.CurrentCameraZoom(), 3.5f);
    // 3.5 + 100 is far beyond the range and stops at 8. The next call, 8 - 100, stops at 2.
    controller.ZoomCamera(-100.0f);
    EXPECT_FLOAT_EQ(controller.CurrentCameraZoom(), 8.0f);
    controller.ZoomCamera(100.0f);
    EXPECT_FLOAT_EQ(controller.CurrentCameraZoom(), 2.0f);
}

TEST_F(CameraControllerFixture, ZoomingOutAtTheEdgePullsTheCameraBackInside) {
    controller.MoveCamera({100, 100});  // top-right corner at size 5: (7.1875, 5)
    // Without the pull back, the view's right edge would lie at 7.1875 + 4.5 = 11.6875, outside
    // the town.
    controller.ZoomCamera(-3.0f);       // size 8: the centre may only reach (5.5, 2)
    EXPECT_FLOAT_EQ(controller.CurrentCameraZoom(), 8.0f);
    EXPECT_NEAR(controller.CameraPosition().x, 5.5f, 1e-4f);
    EXPECT_NEAR(controller.CameraPosition().y, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(controller.CameraPosition().z, -10.0f);
}

TEST_F(CameraControllerFixture, ZoomingInKeepsACentreThatIsStillAllowed) {
    controller.MoveCamera({1, -2});
    // Size 3 widens the limits to 8.3125 and 7, so (1, -2) is still inside and the camera must not
    // move.
    controller.ZoomCamera(2.0f);
    EXPECT_EQ(controller.CameraPosition(), (Vec3{1, -2, -10}));
}

TEST_F(CameraControllerFixture, RegistersWhileItExists) {
    EXPECT_EQ(StaticInterface::WorldCameraController, &controller);
    EXPECT_EQ(controller.WorldCamera(), &camera);
    // `object`, `camera` and `controller` must not be used once the following step has run, so the
    // checks that need them come first.
    object.Destroy();
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(StaticInterface::WorldCameraController, nullptr);
}
