/*
 * Converts float colours to bytes and back in a row-by-row buffer, dropping writes outside the
 * picture and reading the clear colour there, so drawing code may run over the edges.
 */
#include "engine/PixelImage.h"

#include <algorithm>

namespace Engine {

namespace {
std::uint8_t ToByte(float v) {
    // Adding 0.5 rounds to the nearest byte where the cast alone would cut off: 0.5 becomes 128.
    return std::uint8_t(Clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

void PixelImage::Resize(int width, int height) {
    _width = std::max(0, width);
    _height = std::max(0, height);
    _data.assign(std::size_t(_width) * std::size_t(_height) * 4, 0);
    ++_version;
}

void PixelImage::Fill(Color c) {
    const std::uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (std::size_t i = 0; i + 3 < _data.size(); i += 4) {
        std::copy(px, px + 4, _data.begin() + std::ptrdiff_t(i));
    }
    ++_version;
}

void PixelImage::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    // In a picture 10 wide, pixel (3, 2) is number 23 and starts at byte 92.
    std::uint8_t* p = &_data[(std::size_t(y) * std::size_t(_width) + std::size_t(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void PixelImage::BlendPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    const Color under = GetPixel(x, y);
    const float a = Clamp(c.a, 0.0f, 1.0f);
    // White at alpha 0.5 over opaque black gives mid grey, still opaque: 0.5 + 1 * 0.5 = 1.
    SetPixel(x, y,
             {Lerp(under.r, c.r, a), Lerp(under.g, c.g, a), Lerp(under.b, c.b, a), a + under.a * (1.0f - a)});
}

Color PixelImage::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return Color::Clear();
    }
    const std::uint8_t* p = &_data[(std::size_t(y) * std::size_t(_width) + std::size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace Engine
