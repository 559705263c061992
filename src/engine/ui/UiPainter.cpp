/*
 * Estimates text size from average character widths, and passes rectangles and sprites on to the
 * renderer once they have been tested against the current clip. Both drawing calls drop whatever
 * has no area or no alpha.
 */
#include "engine/ui/UiPainter.h"

#include "engine/Renderer.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/Utf8.h"

namespace Engine {

Vec2 ApproximateTextEngine::Measure(std::string_view utf8, float size, bool bold) {
    // Average advances of a sans-serif face, in ems.
    float ems = 0.0f;
    for (std::string_view cp : Utf8::Split(utf8)) {
        // A character longer than one byte is measured as 'n', which falls to the default 0.58 em.
        const char c = cp.size() == 1 ? cp[0] : 'n';
        if (c == ' ') {
            ems += 0.32f;
        } else if (c == 'i' || c == 'l' || c == 'j' || c == '.' || c == ',' || c == '\'' || c == '!' ||
                   c == ':' || c == '|') {
            ems += 0.3f;
        } else if (c == 'm' || c == 'w' || c == 'M' || c == 'W') {
            ems += 0.9f;
        } else if (c >= 'A' && c <= 'Z') {
            ems += 0.68f;
        } else {
            ems += 0.58f;
        }
    }
    if (bold) {
        ems *= 1.08f;
    }
    // "Hi" at size 40 gives 0.68 + 0.3 = 0.98 em, so 39.2 wide and 46.8 high.
    return {ems * size, LineHeight(size, bold)};
}

float ApproximateTextEngine::LineHeight(float size, bool) {
    return size * 1.17f;
}

void RendererPainter::FillRect(Rect screen, Color color) {
    if (_clip) {
        screen = Intersect(screen, *_clip);
    }
    if (screen.w <= 0.0f || screen.h <= 0.0f || color.a <= 0.0f) {
        return;
    }
    _renderer.FillScreenRect(screen, color);
}

void RendererPainter::DrawImage(const Sprite& sprite, Rect screen, Color color, bool, float) {
    // Unlike a filled rectangle, a sprite is not cut: one partly inside the clip is drawn whole.
    if (_clip) {
        const Rect visible = Intersect(screen, *_clip);
        if (visible.w <= 0.0f || visible.h <= 0.0f) {
            return;
        }
    }
    if (screen.w <= 0.0f || screen.h <= 0.0f || color.a <= 0.0f) {
        return;
    }
    _renderer.DrawScreenSprite(sprite, screen, color);
}

}  // namespace Engine
