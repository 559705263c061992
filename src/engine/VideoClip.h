#pragma once

#include <functional>
#include <string>

#include "engine/PixelImage.h"

namespace Engine {

/// A clip drawn frame by frame in code: a length, a picture size and rate, and a function that
/// paints the picture at a moment of the clip. The game's intro is one.
struct VideoClip {
    std::string name;
    /// Seconds.
    double length = 0.0;
    int width = 270;
    int height = 480;
    double frameRate = 30.0;
    /// Paints the frame at `time` (0..length) into `target`, already `width` × `height`.
    std::function<void(double time, PixelImage& target)> drawFrame;

    bool IsValid() const {
        return length > 0.0 && width > 0 && height > 0 && frameRate > 0.0 && bool(drawFrame);
    }
};

}  // namespace Engine
