#pragma once

#include "engine/VideoClip.h"

namespace Mirewick {

/// The intro: the sun rises over a still pond at dawn and a frog hops in across the lily pads
/// to settle in the middle, drawn in code frame by frame (six seconds, portrait).
class IntroVideoClip {
public:
    static constexpr double LENGTH = 6.0;
    static constexpr int WIDTH = 270;
    static constexpr int HEIGHT = 480;

    /// The clip (the same object on every call; it never changes).
    static const Engine::VideoClip& Clip();
    /// Paints the picture at `time` seconds into `target` (any size).
    static void DrawFrame(double time, Engine::PixelImage& target);
};

}  // namespace Mirewick
