/*
 * Paints one frame of a short animated clip into a pixel image, from nothing but the time and the
 * picture's size. DrawFrame lays the scene down from back to front through a Painter, whose ovals,
 * boxes and strokes each give Cover a distance to the outline, and Cover blends the pixels. Ease
 * times the movements and Lane scatters the bubbles and sparkles. None of them keeps state between
 * frames, so frames can be drawn in any order or repeated with the same result.
 */
#include "ads/RewardedAdClip.h"

#include <algorithm>
#include <cmath>

namespace {

using Engine::Color;
using Engine::PixelImage;

// Runs from 0 to 1 between the two times with a soft start and stop, and holds 0 before and 1
// after. Ease(0.2, 2.6, 0.8) has t = 0.25 and gives 0.0625 * 2.5, about 0.156. The two times must
// differ, since their difference is the divisor.
double Ease(double from, double to, double time) {
    const double t = std::clamp((time - from) / (to - from), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

/// Shapes by their distance field: a pixel is painted by how far inside the outline it lies, so
/// edges come out soft at any picture size.
class Painter {
public:
    explicit Painter(PixelImage& image) : _image(image) {}

    void VerticalGradient(Color top, Color bottom) {
        const int h = _image.Height();
        for (int y = 0; y < h; ++y) {
            // A picture one row high takes the top colour instead of dividing by zero.
            const float t = h > 1 ? float(y) / float(h - 1) : 0.0f;
            const Color c{Engine::Lerp(top.r, bottom.r, t), Engine::Lerp(top.g, bottom.g, t),
                          Engine::Lerp(top.b, bottom.b, t), 1.0f};
            for (int x = 0; x < _image.Width(); ++x) {
                // Set rather than blended, so it replaces whatever the target held from an earlier
                // frame.
                _image.SetPixel(x, y, c);
            }
        }
    }

    void Disc(double cx, double cy, double r, Color c) { Oval(cx, cy, r, r, c); }

    void Oval(double cx, double cy, double rx, double ry, Color c) {
        if (rx <= 0.0 || ry <= 0.0) {
            return;
        }
        Cover(cx - rx, cy - ry, cx + rx, cy + ry, c, [&](double x, double y) {
            const double dx = (x - cx) / rx;
            const double dy = (y - cy) / ry;
            // A true distance only for a circle. In a longer oval it is scaled by the shorter
            // radius, so the edge is softer at the long ends.
            return (1.0 - std::sqrt(dx * dx + dy * dy)) * std::min(rx, ry);
        });
    }

    /// A box with rounded corners, `top` to `bottom` and `left` to `right` in pixels.
    void RoundedBox(double left, double top, double right, double bottom, double radius, Color c) {
        const double cx = (left + right) / 2.0;
        const double cy = (top + bottom) / 2.0;
        // Half the size of the inner box that the radius is added around. It may go negative: a
        // box 4 high with radius 11 has hy = -9, and its centre still comes out 2 inside, so
        // shallow lemonade keeps its height and only its ends narrow.
        const double hx = (right - left) / 2.0 - radius;
        const double hy = (bottom - top) / 2.0 - radius;
        Cover(left, top, right, bottom, c, [&](double x, double y) {
            const double qx = std::max(std::abs(x - cx) - hx, 0.0);
            const double qy = std::max(std::abs(y - cy) - hy, 0.0);
            return radius - std::sqrt(qx * qx + qy * qy);
        });
    }

    /// A straight stroke of width `w` from one point to the other.
    void Stroke(double x0, double y0, double x1, double y1, double w, Color c) {
        const double vx = x1 - x0;
        const double vy = y1 - y0;
        // The floor keeps a stroke whose ends coincide from dividing by zero; it becomes a dot.
        const double len2 = std::max(vx * vx + vy * vy, 1e-9);
        Cover(std::min(x0, x1) - w, std::min(y0, y1) - w, std::max(x0, x1) + w, std::max(y0, y1) + w, c,
              [&](double x, double y) {
                  // The nearest point on the segment; clamping it to the two ends gives the stroke
                  // round caps.
                  const double t = std::clamp(((x - x0) * vx + (y - y0) * vy) / len2, 0.0, 1.0);
                  return w / 2.0 - std::hypot(x - (x0 + vx * t), y - (y0 + vy * t));
              });
    }

private:
    template <class Inside>
    void Cover(double x0, double y0, double x1, double y1, Color c, Inside inside) {
        // One pixel of margin leaves room for the soft edge, and clipping to the picture lets
        // shapes hang over its border.
        const int left = std::max(0, int(std::floor(x0)) - 1);
        const int right = std::min(_image.Width() - 1, int(std::ceil(x1)) + 1);
        const int top = std::max(0, int(std::floor(y0)) - 1);
        const int bottom = std::min(_image.Height() - 1, int(std::ceil(y1)) + 1);
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                // Measured at the pixel's centre: on the outline the distance is 0 and coverage is
                // half, and half a pixel to either side it reaches 0 or 1.
                const double coverage = std::clamp(inside(x + 0.5, y + 0.5) + 0.5, 0.0, 1.0);
                if (coverage > 0.0) {
                    _image.BlendPixel(x, y, {c.r, c.g, c.b, c.a * float(coverage)});
                }
            }
        }
    }

    PixelImage& _image;
};

/// A bubble's place in the glass: each rises on its own lane, at its own pace, from its own start.
double Lane(int i, double salt) {
    // The same index and salt always give the same fraction, from 0 to below 1, so a bubble keeps
    // its lane from frame to frame. Each salt stands for a separate property, such as pace or
    // size.
    const double v = std::sin(i * 12.9898 + salt * 78.233) * 43758.5453;
    return v - std::floor(v);
}

// Painted back to front: feet, body, belly, eyes, mouth. Y grows downwards, so the eyes sit at y
// minus a part of the size.
void DrawFrog(Painter& p, double x, double y, double size) {
    const Color body{0.38f, 0.72f, 0.32f, 1.0f};
    const Color dark{0.22f, 0.48f, 0.2f, 1.0f};
    p.Oval(x - size * 0.8, y + size * 0.45, size * 0.45, size * 0.25, dark);
    p.Oval(x + size * 0.8, y + size * 0.45, size * 0.45, size * 0.25, dark);
    p.Oval(x, y, size, size * 0.78, body);
    p.Oval(x, y + size * 0.28, size * 0.6, size * 0.42, {0.8f, 0.9f, 0.58f, 1.0f});
    for (int side : {-1, 1}) {
        const double ex = x + side * size * 0.5;
        const double ey = y - size * 0.7;
        p.Disc(ex, ey, size * 0.3, body);
        p.Disc(ex, ey, size * 0.19, {1.0f, 1.0f, 1.0f, 1.0f});
        p.Disc(ex + side * size * 0.04, ey + size * 0.02, size * 0.1, {0.08f, 0.1f, 0.08f, 1.0f});
    }
    p.Stroke(x - size * 0.3, y - size * 0.18, x + size * 0.3, y - size * 0.18, size * 0.08, dark);
}

}  // namespace

const Engine::VideoClip& RewardedAdClip::Clip() {
    static const Engine::VideoClip clip{"Lily Pad Lemonade", LENGTH, WIDTH, HEIGHT, 24.0, &DrawFrame};
    return clip;
}

void RewardedAdClip::DrawFrame(double time, PixelImage& target) {
    if (target.IsEmpty()) {
        return;
    }
    Painter p(target);
    const double W = target.Width();
    const double H = target.Height();
    // Places follow the picture's width and height, while sizes follow this scale: at 432 pixels
    // wide it is 2 and the sun's radius is 68.
    const double s = W / double(WIDTH);  // laid out for 216 × 384
    const double t = std::clamp(time, 0.0, LENGTH);

    // A sunny meadow with a round sun.
    p.VerticalGradient({1.0f, 0.88f, 0.45f, 1.0f}, {0.62f, 0.86f, 0.45f, 1.0f});
    p.Disc(W * 0.8, H * 0.12, 34 * s, {1.0f, 0.97f, 0.75f, 0.9f});
    p.Oval(W * 0.5, H * 0.93, W * 0.7, 40 * s, {0.42f, 0.68f, 0.3f, 1.0f});

    // The glass, filling from the bottom over the first two and a half seconds.
    const double left = W * 0.27;
    const double right = W * 0.73;
    const double top = H * 0.3;
    const double bottom = H * 0.78;
    const double wall = 5 * s;
    p.RoundedBox(left, top, right, bottom, 16 * s, {0.92f, 0.97f, 1.0f, 0.55f});
    const double fill = Ease(0.2, 2.6, t);
    // The y of the surface. At 216 × 384 it climbs from 294.52 to 125.2, two wall widths below the
    // rim.
    const double level = bottom - wall - (bottom - top - 3 * wall) * fill;
    // A box of no height would still paint a half-covered line, so an empty glass is skipped.
    if (fill > 0.0) {
        p.RoundedBox(left + wall, level, right - wall, bottom - wall, 11 * s, {1.0f, 0.9f, 0.35f, 0.95f});
        p.RoundedBox(left + wall, level, left + wall + 9 * s, bottom - wall, 4 * s,
                     {1.0f, 0.98f, 0.7f, 0.6f});
    }
    // Fizz: bubbles rise through the lemonade once it is poured.
    for (int i = 0; i < 14 && fill > 0.15; ++i) {
        const double speed = 40 + 50 * Lane(i, 1.0);
        // Wraps at the lemonade's depth, so a bubble starts again from the bottom. With speed 65,
        // start 100 and s = 1, at 4.5 seconds it has risen 360, which wraps at 174.32 to 11.36.
        const double rise = std::fmod((t - 0.5) * speed * s + Lane(i, 2.0) * 200 * s, bottom - level);
        const double y = bottom - wall - 4 * s - std::max(rise, 0.0);
        // The wrap lets a bubble climb past the surface, so those near or above it are left out.
        if (y < level + 3 * s) {
            continue;
        }
        // The inset of 8 exceeds the sway of 2 plus the largest radius of 3.8, which keeps bubbles
        // off the walls.
        const double x = left + wall + 8 * s + Lane(i, 3.0) * (right - left - 2 * wall - 16 * s) +
                         std::sin(t * 5 + i) * 2 * s;
        p.Disc(x, y, (1.6 + 2.2 * Lane(i, 4.0)) * s, {1.0f, 1.0f, 0.95f, 0.85f});
    }
    // The straw, and the lemon slice dropping onto the rim at second two.
    p.Stroke(W * 0.58, bottom - 30 * s, W * 0.68, top - 40 * s, 7 * s, {0.95f, 0.45f, 0.5f, 1.0f});
    const double drop = Ease(1.6, 2.3, t);
    const double lemonX = right - 6 * s;
    const double lemonY = (top - 120 * s) + (120 * s + 4 * s) * drop;
    p.Disc(lemonX, lemonY, 22 * s, {0.98f, 0.82f, 0.2f, 1.0f});
    p.Disc(lemonX, lemonY, 17 * s, {1.0f, 0.95f, 0.6f, 1.0f});
    for (int k = 0; k < 6; ++k) {
        const double a = k * 3.14159265 / 3.0;
        p.Stroke(lemonX, lemonY, lemonX + std::cos(a) * 16 * s, lemonY + std::sin(a) * 16 * s, 1.8 * s,
                 {0.98f, 0.82f, 0.2f, 1.0f});
    }

    // A frog hops in from the left at second three and settles beside the glass.
    const double hop = Ease(2.9, 3.8, t);
    const double frogX = -30 * s + (left - 10 * s + 30 * s) * hop;
    // Half a sine wave over the hop: 70 up at the middle, back on the ground at the end.
    const double frogY = bottom - 8 * s - std::sin(hop * 3.14159265) * 70 * s;
    // At its starting place the frog's foot would already reach 2.5 into the picture, so it is not
    // drawn before its hop.
    if (t >= 2.9) {
        DrawFrog(p, frogX, frogY, 26 * s);
    }
    // Sparkles around the full glass at the end.
    const double shine = Ease(3.9, 4.6, t);
    // A stroke of no length still paints a dot, hence the test on shine.
    for (int k = 0; k < 5 && shine > 0.0; ++k) {
        const double x = left + (right - left) * Lane(k, 5.0);
        const double y = top - 20 * s - 40 * s * Lane(k, 6.0);
        const double r = (3 + 3 * Lane(k, 7.0)) * s * shine;
        p.Stroke(x - r, y, x + r, y, 1.5 * s, {1.0f, 1.0f, 1.0f, 0.9f});
        p.Stroke(x, y - r, x, y + r, 1.5 * s, {1.0f, 1.0f, 1.0f, 0.9f});
    }
}
