#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace Mirewick {

/// Spins a decoration about its upright axis, 100 degrees a second, like a coin turning.
///
/// The picture is flat, so a turn about the upright (y) axis shows as its width narrowing to
/// nothing and widening again mirrored, and a turn about the x axis as its height doing so;
/// the z angle is the ordinary rotation in the picture's plane.
class Rotate : public Engine::Component {
public:
    static constexpr float DEGREES_PER_SECOND = 100.0f;

    /// Euler angles in degrees.
    Engine::Vec3 angle{};

protected:
    void OnFirstFrame() override;
    void OnUpdate(float dt) override;

private:
    void Apply();

    Engine::Vec3 _restScale{1.0f, 1.0f, 1.0f};
    bool _restFlipX = false;
    bool _restFlipY = false;
};

}  // namespace Mirewick
