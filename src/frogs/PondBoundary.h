#pragma once

/// A rectangle of the world, in world units: where a frog that does not move freely picks its
/// random destinations.
struct PondBoundary {
    float MinX = 0.0f;
    float MaxX = 0.0f;
    float MinY = 0.0f;
    float MaxY = 0.0f;
};
