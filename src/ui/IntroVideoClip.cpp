/*
 * Paints a short animated scene into a pixel buffer, working out each frame from its time alone.
 * DrawFrame goes from back to front, so the order of its steps decides what covers what, and a
 * small canvas helper clips and blends the pixels. Nothing is carried over between frames, so they
 * can be drawn in any order. Clip wraps the drawing in a clip description that is built once.
 */
#include "ui/IntroVideoClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Mirewick {

namespace {

using Engine::Color;
using Engine::PixelImage;

constexpr double PI = std::numbers::pi;

// Eases from 0 at a to 1 at b, flat at both ends and clamped outside; a and b must differ.
// Smooth(0, 4.5, 1.125) has t = 0.25 and gives 0.0625 * 2.5, about 0.16.
double Smooth(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// The result is opaque whatever alpha the inputs have; transparency goes separately to the drawing
// calls.
Color Mix(Color a, Color b, double t) {
    const float k = float(std::clamp(t, 0.0, 1.0));
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, 1.0f};
}

/// Direct writes into the picture's bytes: a frame touches every pixel several times.
class Canvas {
public:
    // Keeps a bare pointer into the image's bytes, so the image must outlive the canvas and keep
    // its size. Pixels are four bytes each, in rows without padding.
    explicit Canvas(PixelImage& image) : _w(image.Width()), _h(image.Height()), _p(image.Data().data()) {}
    int W() const { return _w; }
    int H() const { return _h; }

    void Blend(int x, int y, Color c, double alpha) {
        // Points outside the picture are dropped here, so shapes may run over its edges without
        // checks of their own.
        if (x < 0 || y < 0 || x >= _w || y >= _h || alpha <= 0.0) {
            return;
        }
        const double a = std::min(1.0, alpha * c.a);
        std::uint8_t* p = _p + (std::size_t(y) * std::size_t(_w) + std::size_t(x)) * 4;
        // Moves each byte towards the colour by the fraction a, cutting off decimals: 100 towards
        // 255 at 0.2 gives 131. Colour parts must lie in 0 to 1 for the result to fit a byte.
        p[0] = std::uint8_t(p[0] + (c.r * 255.0 - p[0]) * a);
        p[1] = std::uint8_t(p[1] + (c.g * 255.0 - p[1]) * a);
        p[2] = std::uint8_t(p[2] + (c.b * 255.0 - p[2]) * a);
        p[3] = 255;
    }
    void Row(int y, int x0, int x1, Color c) {
        // The right end x1 is excluded; y is left for Blend to check.
        for (int x = std::max(0, x0); x < std::min(_w, x1); ++x) {
            Blend(x, y, c, 1.0);
        }
    }
    /// An ellipse with a soft one-pixel edge.
    void Ellipse(double cx, double cy, double rx, double ry, Color c, double alpha = 1.0) {
        if (rx <= 0.0 || ry <= 0.0) {
            return;
        }
        const int y0 = int(std::floor(cy - ry - 1));
        const int y1 = int(std::ceil(cy + ry + 1));
        const int x0 = int(std::floor(cx - rx - 1));
        const int x1 = int(std::ceil(cx + rx + 1));
        for (int y = std::max(0, y0); y <= std::min(_h - 1, y1); ++y) {
            for (int x = std::max(0, x0); x <= std::min(_w - 1, x1); ++x) {
                const double dx = (x + 0.5 - cx) / rx;
                const double dy = (y + 0.5 - cy) / ry;
                const double d = std::sqrt(dx * dx + dy * dy);
                // Turns the distance inside the rim into coverage, roughly in pixels of the
                // smaller radius. With radii 20 and 10, a pixel at d = 0.95 gets (1 - 0.95) * 10 =
                // 0.5.
                const double edge = std::clamp((1.0 - d) * std::min(rx, ry), 0.0, 1.0);
                Blend(x, y, c, edge * alpha);
            }
        }
    }
    /// A glow fading out from its centre.
    void Glow(double cx, double cy, double r, Color c, double alpha) {
        const int y0 = std::max(0, int(cy - r));
        const int y1 = std::min(_h - 1, int(cy + r));
        const int x0 = std::max(0, int(cx - r));
        const int x1 = std::min(_w - 1, int(cx + r));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
                if (d < 1.0) {
                    // The squared falloff leaves a quarter of alpha halfway out and reaches zero
                    // at the rim, so no edge shows.
                    Blend(x, y, c, alpha * (1.0 - d) * (1.0 - d));
                }
            }
        }
    }

private:
    int _w;
    int _h;
    std::uint8_t* _p;
};

/// The frog: body, belly, back legs, eyes; `squash` flattens it on landing.
void DrawFrog(Canvas& c, double x, double y, double size, double squash, bool airborne) {
    const Color body{0.36f, 0.72f, 0.3f, 1.0f};
    const Color dark{0.22f, 0.5f, 0.2f, 1.0f};
    const Color belly{0.78f, 0.9f, 0.55f, 1.0f};
    // Flattening also widens: for size 15, w and h are 15 and 12 at rest, and 17.25 and 9.75 at
    // squash 0.6. A negative squash makes the frog taller and narrower than at rest.
    const double w = size * (1.0 + 0.25 * squash);
    const double h = size * (0.8 - 0.25 * squash);
    // Legs stretch out behind while in the air.
    if (airborne) {
        c.Ellipse(x - w * 0.9, y + h * 0.25, w * 0.55, h * 0.18, dark);
        c.Ellipse(x + w * 0.9, y + h * 0.25, w * 0.55, h * 0.18, dark);
    } else {
        c.Ellipse(x - w * 0.75, y + h * 0.45, w * 0.4, h * 0.28, dark);
        c.Ellipse(x + w * 0.75, y + h * 0.45, w * 0.4, h * 0.28, dark);
    }
    c.Ellipse(x, y, w, h, body);
    c.Ellipse(x, y + h * 0.3, w * 0.6, h * 0.5, belly);
    for (int side : {-1, 1}) {
        const double ex = x + side * w * 0.5;
        const double ey = y - h * 0.85;
        c.Ellipse(ex, ey, size * 0.28, size * 0.26, body);
        c.Ellipse(ex, ey, size * 0.18, size * 0.17, {1.0f, 1.0f, 1.0f, 1.0f});
        c.Ellipse(ex + side * size * 0.03, ey + size * 0.02, size * 0.09, size * 0.1,
                  {0.08f, 0.1f, 0.08f, 1.0f});
    }
    // A smile.
    for (int i = -4; i <= 4; ++i) {
        const double sx = x + i * w * 0.08;
        // Lowest in the middle, since y grows downward: i = 0 adds 0.064 * size, while i = 4 and i
        // = -4 add nothing, which turns the corners up.
        const double sy = y - h * 0.25 + (16 - i * i) * size * 0.004;
        c.Blend(int(sx), int(sy), dark, 1.0);
    }
}

}  // namespace

void IntroVideoClip::DrawFrame(double time, PixelImage& target) {
    if (target.IsEmpty()) {
        return;
    }
    Canvas c(target);
    const int W = c.W();
    const int H = c.H();
    // Only the width sets the scale, so a picture 540 wide gives s = 2. Main vertical positions
    // are fractions of H instead, so another aspect ratio moves the parts apart without distorting
    // the round shapes.
    const double s = W / 270.0;  // everything is laid out for 270 × 480
    // A time past either end draws the first or the last frame.
    const double t = std::clamp(time, 0.0, LENGTH);
    const double dawn = Smooth(0.0, 4.5, t);  // 0 before sunrise, 1 in full morning
    const double horizon = H * 0.5;

    // Sky: indigo and rose before sunrise, blue and pale gold after.
    const Color topNight{0.16f, 0.14f, 0.36f, 1.0f};
    const Color lowNight{0.93f, 0.52f, 0.42f, 1.0f};
    const Color topDay{0.45f, 0.72f, 0.95f, 1.0f};
    const Color lowDay{1.0f, 0.93f, 0.72f, 1.0f};
    const Color top = Mix(topNight, topDay, dawn);
    const Color low = Mix(lowNight, lowDay, dawn);
    for (int y = 0; y < int(horizon); ++y) {
        // The exponent holds the upper colour longer: halfway down, only about 38 percent of the
        // lower colour is mixed in.
        c.Row(y, 0, W, Mix(top, low, std::pow(y / horizon, 1.4)));
    }

    // The sun rises from behind the hills.
    const double sunY = horizon + 40 * s - Smooth(0.2, 4.0, t) * 150 * s;
    const double sunX = W * 0.62;
    c.Glow(sunX, sunY, 120 * s, {1.0f, 0.9f, 0.6f, 1.0f}, 0.55);
    c.Ellipse(sunX, sunY, 30 * s, 30 * s, Mix({1.0f, 0.6f, 0.35f, 1.0f}, {1.0f, 0.97f, 0.82f, 1.0f}, dawn));

    // Two rows of hills.
    const Color farHill = Mix({0.38f, 0.3f, 0.48f, 1.0f}, {0.55f, 0.72f, 0.55f, 1.0f}, dawn);
    const Color nearHill = Mix({0.24f, 0.28f, 0.36f, 1.0f}, {0.42f, 0.66f, 0.36f, 1.0f}, dawn);
    for (int x = 0; x < W; ++x) {
        const double u = x / double(W);
        const double far = horizon - (28 + 14 * std::sin(u * 5.0 + 0.6) + 8 * std::sin(u * 11.0)) * s;
        const double near = horizon - (12 + 9 * std::sin(u * 7.0 + 2.0) + 4 * std::sin(u * 17.0)) * s;
        // The column is filled from the far ridge down, so the near hill can show only beneath
        // that ridge. The far ridge stands 6 to 50 units above the horizon, the near one at most
        // 25.
        for (int y = std::max(0, int(far)); y < int(horizon); ++y) {
            c.Blend(x, y, y >= near ? nearHill : farHill, 1.0);
        }
    }

    // Meadow below the horizon, and the pond in it.
    const Color grassFar = Mix({0.25f, 0.36f, 0.3f, 1.0f}, {0.56f, 0.78f, 0.4f, 1.0f}, dawn);
    const Color grassNear = Mix({0.18f, 0.3f, 0.22f, 1.0f}, {0.44f, 0.7f, 0.32f, 1.0f}, dawn);
    for (int y = int(horizon); y < H; ++y) {
        // With an odd H the first row lies half a pixel above the horizon and gives a slightly
        // negative fraction, which Mix clamps to 0.
        c.Row(y, 0, W, Mix(grassFar, grassNear, (y - horizon) / (H - horizon)));
    }
    const double pondX = W * 0.5;
    const double pondY = H * 0.7;
    const double pondRx = W * 0.46;
    const double pondRy = H * 0.17;
    // The shore is a slightly larger ellipse painted first; the water then covers all but its rim.
    c.Ellipse(pondX, pondY, pondRx + 6 * s, pondRy + 5 * s,
              Mix({0.5f, 0.42f, 0.32f, 1.0f}, {0.85f, 0.78f, 0.55f, 1.0f}, dawn));
    // Water mirrors the sky, darker towards the near shore.
    for (int y = int(pondY - pondRy); y <= int(pondY + pondRy); ++y) {
        const double dy = (y + 0.5 - pondY) / pondRy;
        // Rounding the bounds to whole rows can include one outside the ellipse, where the square
        // root below would get a negative number.
        if (std::abs(dy) >= 1.0) {
            continue;
        }
        const double half = pondRx * std::sqrt(1.0 - dy * dy);
        const Color water =
            Mix(Mix(low, top, 0.35), Mix(top, {0.1f, 0.2f, 0.3f, 1.0f}, 0.4), (dy + 1.0) / 2.0);
        c.Row(y, int(pondX - half), int(pondX + half), water);
    }
    // The sun's shimmering path on the water.
    const double shimmerAlpha = 0.5 * Smooth(0.8, 3.0, t);
    // Every third row only, which breaks the path into streaks. It is centred under the sun, and
    // for 270 by 480 its half width grows from about 11 to 26 pixels towards the viewer.
    for (int y = int(pondY - pondRy * 0.9); y < int(pondY + pondRy * 0.6); y += 3) {
        const double wobble = std::sin(y * 0.35 + t * 6.0) * 6 * s;
        const double width = (10 + (y - (pondY - pondRy)) * 0.12) * s;
        for (int x = int(sunX - width + wobble); x < int(sunX + width + wobble); ++x) {
            c.Blend(x, y, {1.0f, 0.95f, 0.75f, 1.0f},
                    shimmerAlpha * (0.5 + 0.5 * std::sin(x * 0.9 + t * 9.0)));
        }
    }

    // Lily pads; the frog's path lands on the last three.
    struct Pad {
        double x, y, r;
    };
    // The hops below refer to pads 0, 1 and 3 by index, so reordering this list changes where the
    // frog lands.
    const Pad pads[] = {{W * 0.2, H * 0.64, 20 * s},
                        {W * 0.42, H * 0.74, 22 * s},
                        {W * 0.62, H * 0.66, 21 * s},
                        {W * 0.5, H * 0.82, 30 * s},
                        {W * 0.8, H * 0.78, 18 * s}};
    const Color pad = Mix({0.2f, 0.4f, 0.26f, 1.0f}, {0.36f, 0.66f, 0.3f, 1.0f}, dawn);
    const Color padLight = Mix({0.3f, 0.5f, 0.32f, 1.0f}, {0.5f, 0.8f, 0.4f, 1.0f}, dawn);
    for (const Pad& p : pads) {
        c.Ellipse(p.x, p.y, p.r, p.r * 0.45, pad);
        c.Ellipse(p.x - p.r * 0.15, p.y - p.r * 0.05, p.r * 0.6, p.r * 0.22, padLight, 0.6);
        // The notch of a lily pad.
        for (int k = 0; k < int(p.r); ++k) {
            // A thin line in a water colour, from the centre of the pad towards its right edge.
            c.Blend(int(p.x + k * 0.9), int(p.y - k * 0.12), Mix(low, top, 0.4), 0.9);
        }
    }
    // Reeds at the sides, swaying.
    for (int i = 0; i < 9; ++i) {
        // Five reeds stand at the left, from 0.02 to 0.16 of the width, and four at the right,
        // from 0.8 to 0.92.
        const double base = i < 5 ? W * (0.02 + 0.035 * i) : W * (0.8 + 0.04 * (i - 5));
        const double height = (50 + 18 * std::sin(i * 2.3)) * s;
        const double sway = std::sin(t * 1.6 + i) * 4 * s;
        for (int k = 0; k < int(height); ++k) {
            const double f = k / height;
            // Squaring f keeps the root still and bends the stem more towards the tip: halfway up
            // it has a quarter of the sway. At the top it has all of it, which is where the head
            // is drawn.
            c.Ellipse(base + sway * f * f, H * 0.88 - k, 1.4 * s, 1.0,
                      Mix({0.16f, 0.26f, 0.18f, 1.0f}, {0.3f, 0.52f, 0.24f, 1.0f}, dawn));
        }
        c.Ellipse(base + sway, H * 0.88 - height, 2.6 * s, 7 * s,
                  Mix({0.3f, 0.2f, 0.14f, 1.0f}, {0.55f, 0.36f, 0.2f, 1.0f}, dawn));
    }

    // The frog: three hops from the left bank onto the pads, the last onto the middle one.
    struct Hop {
        double start, end, fromX, fromY, toX, toY, height;
    };
    // Hops must be in order of time, and each must begin where the one before it ends, or the frog
    // would jump between them.
    const Hop hops[] = {{1.6, 2.3, -30 * s, H * 0.6, pads[0].x, pads[0].y - 6 * s, 70 * s},
                        {2.7, 3.4, pads[0].x, pads[0].y - 6 * s, pads[1].x, pads[1].y - 6 * s, 80 * s},
                        {3.8, 4.6, pads[1].x, pads[1].y - 6 * s, pads[3].x, pads[3].y - 8 * s, 90 * s}};
    double frogX = hops[0].fromX;
    double frogY = hops[0].fromY;
    double squash = 0.0;
    bool airborne = false;
    double rippleAt = -1.0;
    double rippleX = 0.0;
    double rippleY = 0.0;
    for (const Hop& h : hops) {
        // Later hops overwrite what earlier ones set, so the last one begun decides the pose. At t
        // = 3.0 the first has landed and left its ripple, and the second is under way with u = 0.3
        // / 0.7, about 0.43.
        if (t < h.start) {
            break;
        }
        if (t <= h.end) {
            const double u = (t - h.start) / (h.end - h.start);
            frogX = h.fromX + (h.toX - h.fromX) * u;
            // A straight line between the two ends, less a sine arch that is zero at both and
            // reaches the full height at u = 0.5.
            frogY = h.fromY + (h.toY - h.fromY) * u - std::sin(u * PI) * h.height;
            airborne = true;
            squash = 0.0;
        } else {
            frogX = h.toX;
            frogY = h.toY;
            airborne = false;
            const double since = t - h.end;
            // A damped wobble: about 0.6 right after landing, about -0.11 a tenth of a second
            // later, which stretches the frog, and almost nothing after half a second.
            squash = std::exp(-since * 8.0) * std::cos(since * 20.0) * 0.6;
            rippleAt = h.end;
            rippleX = h.toX;
            rippleY = h.toY + 8 * s;
        }
    }
    // Stays negative until the first landing, so no rings show before it. During a later hop the
    // rings of the previous landing go on spreading.
    if (rippleAt >= 0.0) {
        const double age = t - rippleAt;
        for (int ring = 0; ring < 3; ++ring) {
            const double r = (age * 40 + ring * 10) * s;
            // Outer rings are fainter: at age 0.5 the radii are 20, 30 and 40 units with alphas
            // 0.35, 0.2 and 0.05. All are gone by age 1.2.
            const double alpha = std::max(0.0, 0.6 - age * 0.5 - ring * 0.15);
            for (int a = 0; a < 90; ++a) {
                const double th = a / 90.0 * 2 * PI;
                c.Blend(int(rippleX + std::cos(th) * r * 1.5), int(rippleY + std::sin(th) * r * 0.45),
                        {1.0f, 1.0f, 1.0f, 1.0f}, alpha);
            }
        }
    }
    // A soft shadow under the frog, then the frog itself.
    c.Ellipse(frogX, (airborne ? frogY + 40 * s : frogY + 12 * s), 16 * s, 4 * s, {0.0f, 0.0f, 0.0f, 1.0f},
              0.2);
    // The frog waits 30 units left of the picture until its hop at 1.6, and its legs reach only
    // about 17 units from its centre, so it does not pop into view here.
    if (t >= 1.2) {
        DrawFrog(c, frogX, frogY, 15 * s, squash, airborne);
    }

    // In from black, and a gentle brightening at the end.
    const double fadeIn = Smooth(0.0, 0.8, t);
    const double fadeOut = Smooth(LENGTH - 0.6, LENGTH, t);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Both fades come last so that they cover the whole scene. At t = 0 the picture is
            // fully black; at the end it is 45 percent of the way to a warm white.
            c.Blend(x, y, {0.0f, 0.0f, 0.0f, 1.0f}, 1.0 - fadeIn);
            c.Blend(x, y, {1.0f, 0.98f, 0.9f, 1.0f}, fadeOut * 0.45);
        }
    }
}

const Engine::VideoClip& IntroVideoClip::Clip() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const Engine::VideoClip clip = [] {
        Engine::VideoClip c;
        c.name = "Intro";
        c.length = LENGTH;
        c.width = WIDTH;
        c.height = HEIGHT;
        c.frameRate = 30.0;
        c.drawFrame = [](double time, Engine::PixelImage& target) { DrawFrame(time, target); };
        return c;
    }();
    return clip;
}

}  // namespace Mirewick
