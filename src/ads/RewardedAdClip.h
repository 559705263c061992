#pragma once

#include "engine/VideoClip.h"

/// The desktop ad service's rewarded video, drawn in code: a glass of lily-pad lemonade fills up
/// and fizzes while a lemon slice drops in and a frog hops up for a sip (five seconds, portrait).
class RewardedAdClip {
public:
    static constexpr double LENGTH = 5.0;
    static constexpr int WIDTH = 216;
    static constexpr int HEIGHT = 384;

    RewardedAdClip() = delete;

    /// The clip (the same object on every call; it never changes).
    static const Engine::VideoClip& Clip();
    /// Paints the picture at `time` seconds into `target` (any size).
    static void DrawFrame(double time, Engine::PixelImage& target);
};
