#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace Engine {

/// A picture in memory, four bytes per pixel in the order red, green, blue, alpha, rows from the
/// top. Procedural pictures (video frames) are drawn into one and shown on screen by a widget;
/// `Version()` grows with every change so that a backend uploads it again only when needed.
class PixelImage {
public:
    PixelImage() = default;
    PixelImage(int width, int height) { Resize(width, height); }

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool IsEmpty() const { return _width <= 0 || _height <= 0; }
    std::uint64_t Version() const { return _version; }

    /// Resizes and clears to transparent black. Negative sizes count as zero.
    void Resize(int width, int height);
    /// Drops the picture (size 0 × 0).
    void Release() { Resize(0, 0); }
    void Fill(Color c);
    void SetPixel(int x, int y, Color c);
    /// Blends `c` over the pixel by its alpha; outside the picture does nothing.
    void BlendPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    /// Marks the picture as changed after writing through `Data()`.
    void Touch() { ++_version; }

    const std::vector<std::uint8_t>& Data() const { return _data; }
    std::vector<std::uint8_t>& Data() { return _data; }

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _data;
    std::uint64_t _version = 0;
};

}  // namespace Engine
