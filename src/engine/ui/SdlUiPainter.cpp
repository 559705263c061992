/*
 * Paints the interface: rectangles, pictures, text and pixel images, all in screen pixels on the
 * SDL renderer that SdlRenderer wraps. Pictures come from that renderer's texture cache, while
 * rasterised text and streamed pixel images live in two caches owned here. Each use stamps an
 * entry with the current frame number, and EndPaint advances the number and destroys entries left
 * unused too long, so it belongs after the drawing of each paint. With no text engine, Text still
 * offers an approximate one for measuring, but DrawText draws nothing.
 */
#include "engine/ui/SdlUiPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/sdl/SdlRenderer.h"

namespace Engine {

namespace {
// Adding 0.5 before the cut to an integer rounds to nearest; the clamp keeps the largest value at
// 255.5, which still ends as 255.
Uint8 Channel(float v) {
    return Uint8(Clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Alpha is left at 255 on purpose: opacity is applied later as a modulation, so fading text does
// not need new glyphs.
SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), 255};
}

/// Text at rest is rasterised at its own pixel size; text that scales snaps to these steps and
/// the texture is stretched the rest of the way.
int RasterSize(float size, bool exact) {
    const int px = std::max(1, int(std::lround(size)));
    if (exact) {
        return px;
    }
    // Coarser steps for larger text mean fewer textures while it scales: 31 stays 31, 33 becomes
    // 34 and 97 becomes 96.
    const int step = px < 32 ? 1 : (px < 96 ? 2 : 4);
    return std::max(1, (px + step / 2) / step * step);
}

/// Whole-pixel edges of a rectangle: neighbours that share an edge share its pixel column.
SDL_Rect Snapped(float x0, float y0, float x1, float y1) {
    // Rounds edges rather than sizes: spans 0 to 10.4 and 10.4 to 20.8 become 0 to 10 and 10 to
    // 21, with no gap or overlap.
    const int l = int(std::lround(x0));
    const int t = int(std::lround(y0));
    return {l, t, int(std::lround(x1)) - l, int(std::lround(y1)) - t};
}
}  // namespace

SdlUiPainter::SdlUiPainter(SdlRenderer& renderer, TtfTextEngine* text) : _renderer(renderer), _text(text) {}

// Both caches own their SDL textures, so the painter has to be destroyed while the SDL renderer
// still exists.
SdlUiPainter::~SdlUiPainter() {
    for (auto& [key, t] : _texts) {
        SDL_DestroyTexture(t.texture);
    }
    for (auto& [key, s] : _streams) {
        SDL_DestroyTexture(s.texture);
    }
}

UiTextEngine& SdlUiPainter::Text() {
    return _text ? static_cast<UiTextEngine&>(*_text) : _approximate;
}

// The frame number moves first, so an entry used in the paint just ended has age 1. An entry goes
// once its age exceeds TEXT_CACHE_FRAMES; its texture is destroyed before the erase, since the map
// holds only the raw handle.
void SdlUiPainter::EndPaint() {
    ++_frame;
    for (auto it = _texts.begin(); it != _texts.end();) {
        if (_frame - it->second.lastUsed > TEXT_CACHE_FRAMES) {
            SDL_DestroyTexture(it->second.texture);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
    // The key is an image's address and is not followed here, so the entry of an image that no
    // longer exists ages out like the others.
    for (auto it = _streams.begin(); it != _streams.end();) {
        if (_frame - it->second.lastUsed > TEXT_CACHE_FRAMES) {
            SDL_DestroyTexture(it->second.texture);
            it = _streams.erase(it);
        } else {
            ++it;
        }
    }
}

// The clip is state of the SDL renderer and stays in force for everything drawn until the next
// call; an empty optional lifts it. Bands 0 to 10.5 and 10.5 to 21 both round the shared edge to
// 11.
void SdlUiPainter::SetClip(std::optional<Rect> screen) {
    SDL_Renderer* r = _renderer.Native();
    if (!screen) {
        SDL_RenderSetClipRect(r, nullptr);
        return;
    }
    // Edges to the nearest pixel: two clips that meet on a fractional edge then share it, so a
    // translucent picture cut into bands (a reverse mask) neither overlaps itself nor leaves a gap.
    const int x0 = int(std::lround(screen->x));
    const int y0 = int(std::lround(screen->y));
    const int x1 = int(std::lround(screen->x + screen->w));
    const int y1 = int(std::lround(screen->y + screen->h));
    // An empty clip would mean "no clip" to SDL; a one-pixel clip off screen hides everything.
    SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (rect.w == 0 || rect.h == 0) {
        rect = {-2, -2, 1, 1};
    }
    SDL_RenderSetClipRect(r, &rect);
}

void SdlUiPainter::FillRect(Rect screen, Color color) {
    SDL_Renderer* r = _renderer.Native();
    // Blend mode and colour are set on every call because SdlRenderer changes the same state on
    // the same SDL renderer.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    const SDL_Rect rect = Snapped(screen.x, screen.y, screen.x + screen.w, screen.y + screen.h);
    SDL_RenderFillRect(r, &rect);
}

void SdlUiPainter::DrawImage(const Sprite& sprite, Rect screen, Color color, bool sliced, float borderScale) {
    // The size test guards the divisions below; a picture without borders is drawn whole even when
    // slicing is asked for.
    const bool nine = sliced && !sprite.borders.IsZero() && sprite.pixelSize.x > 0 && sprite.pixelSize.y > 0;
    // Pictures are rasterised for the pixels they cover: a plain one at its size on screen, a
    // sliced one at its borders' density, so neither is blurred by stretching.
    const SDL_Rect whole = Snapped(screen.x, screen.y, screen.x + screen.w, screen.y + screen.h);
    const Vec2 pixels =
        nine ? Vec2{float(sprite.pixelSize.x) * borderScale, float(sprite.pixelSize.y) * borderScale}
             : Vec2{float(whole.w), float(whole.h)};
    // While `_moving` is set, the nearest size already made may stand in, so an animated SVG is
    // not rasterised anew for each step.
    SDL_Texture* texture = _renderer.TextureFor(sprite, pixels, !_moving);
    if (!texture) {
        return;
    }
    SDL_Renderer* r = _renderer.Native();
    // The texture is shared through the cache and still carries the tint of its last use, so all
    // three settings are renewed before drawing.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(texture, Channel(color.a));
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const SliceBorders& b = sprite.borders;
    if (!nine) {
        SDL_RenderCopy(r, texture, nullptr, &whole);
        return;
    }
    // A 48-pixel picture in a 96-pixel texture gives 2, so a left border of 12 ends at texture
    // column 24.
    const float sx = float(tw) / float(sprite.pixelSize.x);
    const float sy = float(th) / float(sprite.pixelSize.y);
    const float srcX[4] = {0.0f, float(b.left) * sx, float(tw) - float(b.right) * sx, float(tw)};
    const float srcY[4] = {0.0f, float(b.top) * sy, float(th) - float(b.bottom) * sy, float(th)};
    float dl = float(b.left) * borderScale;
    float dr = float(b.right) * borderScale;
    float dt = float(b.top) * borderScale;
    float db = float(b.bottom) * borderScale;
    // A rectangle smaller than its borders shrinks them together.
    if (dl + dr > screen.w && dl + dr > 0.0f) {
        // Borders of 20 and 20 in a width of 30 give 0.75, so each becomes 15 and the middle
        // column vanishes.
        const float k = screen.w / (dl + dr);
        dl *= k;
        dr *= k;
    }
    if (dt + db > screen.h && dt + db > 0.0f) {
        const float k = screen.h / (dt + db);
        dt *= k;
        db *= k;
    }
    // The nine pieces meet on whole pixels, each edge rounded once: no hairline between them
    // and no piece drawn twice over its neighbour.
    int dstX[4];
    int dstY[4];
    // With x 10.4, width 50 and borders of 8 the edges 10.4, 18.4, 52.4 and 60.4 round to 10, 18,
    // 52 and 60.
    const float edgesX[4] = {screen.x, screen.x + dl, screen.x + screen.w - dr, screen.x + screen.w};
    const float edgesY[4] = {screen.y, screen.y + dt, screen.y + screen.h - db, screen.y + screen.h};
    for (int i = 0; i < 4; ++i) {
        dstX[i] = int(std::lround(edgesX[i]));
        dstY[i] = int(std::lround(edgesY[i]));
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect src{int(std::lround(srcX[col])), int(std::lround(srcY[row])),
                               int(std::lround(srcX[col + 1] - srcX[col])),
                               int(std::lround(srcY[row + 1] - srcY[row]))};
            const SDL_Rect dst{dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]};
            // Skips pieces that a zero border, a squeezed-out middle or rounding has left without
            // pixels.
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) {
                continue;
            }
            SDL_RenderCopy(r, texture, &src, &dst);
        }
    }
}

// Finds or makes the texture for one run of text. The pointer leads into `_texts`, where EndPaint
// may erase the entry, so it is for immediate use only. The caller must have checked that `_text`
// is set.
SdlUiPainter::TextTexture* SdlUiPainter::TextTextureFor(std::string_view utf8, int rasterSize, bool bold,
                                                        Color color, int outline, Color outlineColor) {
    char prefix[160];
    // The key holds whatever is baked into the pixels. The text colour's alpha is left out because
    // DrawTextTexture applies it, but the outline's alpha is included because it is blended in
    // below. Bold "Play" at 24 in white with an opaque black outline of 2 gives
    // "24|1|ffffff|2|000000ff|Play".
    std::snprintf(prefix, sizeof prefix, "%d|%d|%02x%02x%02x|%d|%02x%02x%02x%02x|", rasterSize, bold ? 1 : 0,
                  Channel(color.r), Channel(color.g), Channel(color.b), outline, Channel(outlineColor.r),
                  Channel(outlineColor.g), Channel(outlineColor.b), Channel(outlineColor.a));
    std::string key = prefix;
    // The text goes in outside the fixed buffer, so its length is not limited, and comes last, so
    // a bar inside it cannot be mistaken for a field.
    key.append(utf8);
    auto it = _texts.find(key);
    if (it != _texts.end()) {
        it->second.lastUsed = _frame;
        return &it->second;
    }
    TTF_Font* font = _text->Font(rasterSize, bold);
    if (!font) {
        return nullptr;
    }
    // A string_view need not end in a null character, which SDL_ttf requires.
    const std::string text(utf8);
    SDL_Surface* body = TTF_RenderUTF8_Blended(font, text.c_str(), ToSdl(color));
    if (!body) {
        return nullptr;
    }
    SDL_Surface* result = body;
    if (outline > 0) {
        // The outline is a setting of the font itself, so it goes back to 0 right after the ring
        // is rendered; otherwise later text from this font would come out thick.
        TTF_SetFontOutline(font, outline);
        SDL_Surface* ring = TTF_RenderUTF8_Blended(font, text.c_str(), ToSdl(outlineColor));
        TTF_SetFontOutline(font, 0);
        if (ring) {
            SDL_SetSurfaceAlphaMod(ring, Channel(outlineColor.a));
            SDL_Surface* canvas =
                SDL_CreateRGBSurfaceWithFormat(0, ring->w, ring->h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (canvas) {
                SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 0, 0, 0, 0));
                SDL_SetSurfaceBlendMode(ring, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(ring, nullptr, canvas, nullptr);
                // The ring reaches `outline` pixels beyond the glyphs on each side, so the body is
                // moved in by that much to sit in its middle.
                SDL_Rect at{outline, outline, body->w, body->h};
                SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(body, nullptr, canvas, &at);
                // The canvas now holds the body's pixels and takes its place as `result`, the one
                // surface still to be freed after the upload.
                SDL_FreeSurface(body);
                result = canvas;
            }
            SDL_FreeSurface(ring);
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer.Native(), result);
    TextTexture t;
    t.w = result->w;
    t.h = result->h;
    SDL_FreeSurface(result);
    // A failure is not stored, so the next draw of this text tries again.
    if (!texture) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    t.texture = texture;
    t.rasterSize = rasterSize;
    t.lastUsed = _frame;
    return &(_texts[key] = t);
}

void SdlUiPainter::DrawTextTexture(const TextTexture& t, Vec2 topLeft, float scale, float alpha,
                                   int outline) {
    // Set on each draw, since the same cached texture may be used at several opacities.
    SDL_SetTextureAlphaMod(t.texture, Channel(alpha));
    if (scale == 1.0f) {
        // Glyphs rasterised for these pixels, copied one to one onto whole pixels: sharp.
        const SDL_Rect dst{int(std::lround(topLeft.x)) - outline, int(std::lround(topLeft.y)) - outline, t.w,
                           t.h};
        SDL_RenderCopy(_renderer.Native(), t.texture, nullptr, &dst);
        return;
    }
    const SDL_FRect dst{topLeft.x - float(outline) * scale, topLeft.y - float(outline) * scale,
                        float(t.w) * scale, float(t.h) * scale};
    SDL_RenderCopyF(_renderer.Native(), t.texture, nullptr, &dst);
}

void SdlUiPainter::DrawText(std::string_view utf8, Vec2 topLeft, const UiTextStyle& style) {
    if (!_text || utf8.empty() || style.size <= 0.0f) {
        return;
    }
    const int raster = RasterSize(style.size, style.pixelExact);
    // Exact text is drawn at the whole size its font was opened at (the layout measured that
    // size too); only scaling text is stretched.
    const float scale = style.pixelExact ? 1.0f : style.size / float(raster);
    // The shadow goes first so that the text covers it. It has no outline, and a zero offset would
    // hide it behind the text, so it is skipped then.
    if (style.shadowOffset.x != 0.0f || style.shadowOffset.y != 0.0f) {
        if (TextTexture* shadow =
                TextTextureFor(utf8, raster, style.bold, style.shadowColor, 0, Color::Clear())) {
            DrawTextTexture(*shadow, topLeft + style.shadowOffset, scale, style.shadowColor.a, 0);
        }
    }
    // Divided by the scale because the texture is stretched afterwards; a positive width thinner
    // than a pixel still gets one.
    const int outline =
        style.outlineWidth > 0.0f ? std::max(1, int(std::lround(style.outlineWidth / scale))) : 0;
    if (TextTexture* t = TextTextureFor(utf8, raster, style.bold, style.color, outline, style.outlineColor)) {
        DrawTextTexture(*t, topLeft, scale, style.color.a, outline);
    }
}

void SdlUiPainter::DrawPixels(const PixelImage& image, Rect screen, Color tint) {
    if (image.IsEmpty()) {
        return;
    }
    SDL_Renderer* r = _renderer.Native();
    // One texture is kept per image object, found by address. An SDL texture cannot be resized, so
    // a change of width or height replaces it.
    Streamed& s = _streams[&image];
    if (!s.texture || s.w != image.Width() || s.h != image.Height()) {
        if (s.texture) {
            SDL_DestroyTexture(s.texture);
        }
        s.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, image.Width(),
                                      image.Height());
        s.w = image.Width();
        s.h = image.Height();
        // Any value other than the current version will do: it makes the test below upload the
        // pixels into the new, still unfilled texture.
        s.version = image.Version() - 1;
        if (!s.texture) {
            // Removes the entry so that no null texture stays in the map; `s` refers into that
            // entry, hence the immediate return.
            _streams.erase(&image);
            return;
        }
        SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
    }
    if (s.version != image.Version()) {
        // Pixels are sent only when the version has changed. The row length of width times 4 means
        // four bytes per pixel with no padding between rows.
        SDL_UpdateTexture(s.texture, nullptr, image.Data().data(), image.Width() * 4);
        s.version = image.Version();
    }
    s.lastUsed = _frame;
    SDL_SetTextureColorMod(s.texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(s.texture, Channel(tint.a));
    const SDL_FRect dst{screen.x, screen.y, screen.w, screen.h};
    SDL_RenderCopyF(r, s.texture, nullptr, &dst);
}

}  // namespace Engine
