/*
 * Draws sprites, nine-patch pictures and filled rectangles through an SDL renderer it does not
 * own. BeginFrame stores the camera view and judges whether the zoom has settled; the sprite calls
 * then build a screen quad, pick a texture with Resolve, tint it and copy it whole or in patches;
 * EndFrame publishes the draw count and ages the texture cache. World sprites are placed with the
 * stored view, so BeginFrame has to run before them. LoadSdlTexture makes the textures whenever
 * the cache asks for a picture at a given pixel size.
 */
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Log.h"

namespace Engine {

// The object owns the handle it was given. SDL_DestroyRenderer frees a renderer's textures itself,
// so this has to run before that call.
SdlTexture::~SdlTexture() {
    if (_texture) {
        SDL_DestroyTexture(_texture);
    }
}

namespace {
// Lower-cases `s` but not `suffix`, so the suffix must be given in lower case: "A.SVG" matches
// ".svg". A string shorter than the suffix is turned away first, which also keeps the index in the
// loop from wrapping.
bool EndsWith(const std::string& s, const char* suffix) {
    const std::size_t n = std::char_traits<char>::length(suffix);
    if (s.size() < n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) {
            return false;
        }
    }
    return true;
}

// Clamps before scaling, so a negative or overbright channel cannot wrap in eight bits, then
// rounds: 0.5 becomes 127.5 and ends as 128.
Uint8 Channel(float v) {
    return Uint8(std::lround(Clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

// Both kinds of file end in the same null check, so a file that cannot be opened and one that
// cannot be decoded are reported alike. The texture records the size of the decoded surface, not
// the size asked for, and CopySliced counts on that.
std::unique_ptr<Texture> LoadSdlTexture(SDL_Renderer* renderer, const std::string& fullPath,
                                        Vec2Int pixelSize) {
    SDL_Surface* surface = nullptr;
    if (EndsWith(fullPath, ".svg")) {
        if (SDL_RWops* rw = SDL_RWFromFile(fullPath.c_str(), "rb")) {
            surface = IMG_LoadSizedSVG_RW(rw, pixelSize.x, pixelSize.y);
            // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here whether or not
            // decoding worked.
            SDL_RWclose(rw);
        }
    } else {
        surface = IMG_Load(fullPath.c_str());
    }
    if (!surface) {
        Log::Error("Cannot read picture " + fullPath + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    // The size has to be read before the surface is freed; freeing comes before the null check so
    // that both outcomes release it.
    const Vec2Int size{surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!texture) {
        Log::Error("Cannot make a texture of " + fullPath + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return std::make_unique<SdlTexture>(texture, size);
}

// The loader keeps the raw renderer pointer, so the cache may load pictures only while that SDL
// renderer exists.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string assetsDir)
    : _renderer(renderer), _textures(std::move(assetsDir), [renderer](const std::string& full, Vec2Int size) {
          return LoadSdlTexture(renderer, full, size);
      }) {}

SdlRenderer::~SdlRenderer() {
    // Textures belong to the SDL renderer; drop them while it still exists.
    _textures.Clear();
}

Vec2Int SdlRenderer::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return {w, h};
}

void SdlRenderer::BeginFrame(const CameraView& view) {
    const float ppu = view.PixelsPerUnit();
    // The tolerance is relative to the previous frame: at 100 pixels per unit a change of up to
    // 0.01 still counts as held. On the first frame the previous value is 0, which counts as
    // moving.
    const bool zoomHeld =
        _lastPixelsPerUnit > 0.0f && std::abs(ppu - _lastPixelsPerUnit) <= _lastPixelsPerUnit * 1e-4f;
    // One moving frame resets the count to 0; six held frames in a row bring it to SETTLE_FRAMES,
    // where it stops growing.
    _stableFrames = zoomHeld ? std::min(_stableFrames + 1, SETTLE_FRAMES) : 0;
    _lastPixelsPerUnit = ppu;
    _view = view;
    _frameDraws = 0;
    const Color c = view.background;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    SDL_RenderClear(_renderer);
}

void SdlRenderer::EndFrame() {
    // Copied here so that DrawCallsLastFrame reports a finished frame while the next one is still
    // counting.
    _lastFrameDraws = _frameDraws;
    _textures.NextFrame();
    // Sizes left behind by earlier zoom levels go after ten seconds or so.
    static constexpr std::uint64_t EVICT_EVERY = 120, UNUSED_FRAMES = 600;
    if (++_framesSinceEviction >= EVICT_EVERY) {
        _framesSinceEviction = 0;
        _textures.EvictUnused(UNUSED_FRAMES);
    }
}

// Other formats are looked up by the sprite's own pixel size, so zooming never asks for another
// copy. An SVG is looked up by its size on screen. The casts hold because the cache's loader makes
// nothing but SdlTexture objects.
SdlTexture* SdlRenderer::Resolve(const Sprite& sprite, Vec2 screenSize) {
    if (!sprite.IsValid()) {
        return nullptr;
    }
    if (!EndsWith(sprite.path, ".svg")) {
        return static_cast<SdlTexture*>(_textures.Get(sprite.path, sprite.pixelSize));
    }
    // Each side is limited by itself: 300.4 by 3000 asks for 300 by 2048, and the copy stretches
    // the rest. The lower limit of 1 keeps a tiny sprite from asking for an empty picture.
    auto side = [](float v) { return std::clamp(int(std::lround(v)), 1, MAX_RASTER_SIZE); };
    const Vec2Int wanted{side(screenSize.x), side(screenSize.y)};
    if (_stableFrames < SETTLE_FRAMES) {
        // With no size of this picture made yet there is nothing to stretch, so control falls
        // through and rasterises even during a zoom.
        if (Texture* near = _textures.Closest(sprite.path, wanted)) {
            return static_cast<SdlTexture*>(near);
        }
    }
    return static_cast<SdlTexture*>(_textures.Get(sprite.path, wanted));
}

SDL_Texture* SdlRenderer::TextureOf(const Sprite& sprite) {
    if (!sprite.IsValid()) {
        return nullptr;
    }
    auto* t = static_cast<SdlTexture*>(_textures.Get(sprite.path, sprite.pixelSize));
    return t ? t->Native() : nullptr;
}

// Works like Resolve, but the caller says whether the size has settled, so the camera's zoom count
// has no part in it.
SDL_Texture* SdlRenderer::TextureFor(const Sprite& sprite, Vec2 pixels, bool settled) {
    if (!sprite.IsValid()) {
        return nullptr;
    }
    if (!EndsWith(sprite.path, ".svg")) {
        return TextureOf(sprite);
    }
    auto side = [](float v) { return std::clamp(int(std::lround(v)), 1, MAX_RASTER_SIZE); };
    const Vec2Int wanted{side(pixels.x), side(pixels.y)};
    if (!settled) {
        if (Texture* near = _textures.Closest(sprite.path, wanted)) {
            return static_cast<SdlTexture*>(near)->Native();
        }
    }
    auto* t = static_cast<SdlTexture*>(_textures.Get(sprite.path, wanted));
    return t ? t->Native() : nullptr;
}

// The modulation stays on the texture, which other draws of the same picture share, so it is set
// again before every copy.
void SdlRenderer::Tint(SdlTexture& texture, Color color) {
    SDL_SetTextureColorMod(texture.Native(), Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(texture.Native(), Channel(color.a));
}

void SdlRenderer::Copy(SdlTexture& texture, const ScreenQuad& q) {
    const int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    if (q.angle == 0.0f) {
        // Whole pixels with rounded edges: neighbouring tiles meet without seams, and a picture
        // rasterised at its size on screen is copied without scaling.
        const int left = int(std::lround(q.cx - q.w * 0.5f)), right = int(std::lround(q.cx + q.w * 0.5f));
        const int top = int(std::lround(q.cy - q.h * 0.5f)), bottom = int(std::lround(q.cy + q.h * 0.5f));
        // Taking the width from the rounded edges lets it vary by a pixel: tiles 20.4 wide with
        // centres at 10.2 and 30.6 cover 0 to 20 and 20 to 41.
        const SDL_Rect dst{left, top, right - left, bottom - top};
        if (flip == 0) {
            SDL_RenderCopy(_renderer, texture.Native(), nullptr, &dst);
        } else {
            SDL_RenderCopyEx(_renderer, texture.Native(), nullptr, &dst, 0.0, nullptr,
                             SDL_RendererFlip(flip));
        }
    } else {
        // A turned quad keeps its fractional position. The null centre makes SDL turn it about the
        // middle of `dst`, so `cx`, `cy` stays fixed.
        const SDL_FRect dst{q.cx - q.w * 0.5f, q.cy - q.h * 0.5f, q.w, q.h};
        SDL_RenderCopyExF(_renderer, texture.Native(), nullptr, &dst, q.angle, nullptr,
                          SDL_RendererFlip(flip));
    }
    ++_frameDraws;
}

// Cuts the texture by the sprite's borders and places each patch by its offset from the quad's
// centre, so one calculation serves flips and rotation. The corners keep the border scale and the
// middle row and column stretch.
void SdlRenderer::CopySliced(SdlTexture& texture, const Sprite& sprite, const ScreenQuad& q,
                             Vec2 borderScale) {
    const SliceBorders& b = sprite.borders;
    const Vec2Int tex = texture.PixelSize();
    // Borders are given in picture pixels, while the texture may have another size. A 100-pixel
    // picture held in a 200-pixel texture gives 2, so a left border of 10 ends at texture column
    // 20.
    const float sx = float(tex.x) / float(sprite.pixelSize.x);
    const float sy = float(tex.y) / float(sprite.pixelSize.y);
    // Source columns and rows in texture pixels (rows from the top).
    const float srcX[4] = {0.0f, float(b.left) * sx, float(tex.x) - float(b.right) * sx, float(tex.x)};
    const float srcY[4] = {0.0f, float(b.top) * sy, float(tex.y) - float(b.bottom) * sy, float(tex.y)};
    // Border sizes on screen, shrunk together when the quad is smaller than its borders.
    float dl = float(b.left) * borderScale.x, dr = float(b.right) * borderScale.x;
    float dt = float(b.top) * borderScale.y, db = float(b.bottom) * borderScale.y;
    if (dl + dr > q.w && dl + dr > 0.0f) {
        // Borders of 30 and 30 in a quad 40 wide give 40/60, so each becomes 20 and the middle
        // column has no width left.
        const float k = q.w / (dl + dr);
        dl *= k;
        dr *= k;
    }
    if (dt + db > q.h && dt + db > 0.0f) {
        const float k = q.h / (dt + db);
        dt *= k;
        db *= k;
    }
    float colW[3] = {dl, q.w - dl - dr, dr};
    float rowH[3] = {dt, q.h - dt - db, db};
    const float rad = q.angle * float(std::numbers::pi) / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // A flipped quad mirrors the patch layout as well as each patch.
            const int dc = q.flipX ? 2 - col : col;
            const int dr_ = q.flipY ? 2 - row : row;
            const float w = colW[col], h = rowH[row];
            const float srcW = srcX[col + 1] - srcX[col], srcH = srcY[row + 1] - srcY[row];
            // Drops patches with nothing to show, such as the side of a border that is zero or a
            // middle squeezed out by the shrinking above.
            if (w <= 0.0f || h <= 0.0f || srcW <= 0.0f || srcH <= 0.0f) {
                continue;
            }
            // Adds up the widths of the patches that lie to the left on screen. With widths 10,
            // 80, 20 and flipX, column 0 lands in slot 2: -55 + 20 + 80 = 45, so it fills 45 to 55
            // at the right end.
            float left = -q.w * 0.5f;
            for (int i = 0; i < dc; ++i) {
                left += colW[q.flipX ? 2 - i : i];
            }
            float top = -q.h * 0.5f;
            for (int i = 0; i < dr_; ++i) {
                top += rowH[q.flipY ? 2 - i : i];
            }
            const float ox = left + w * 0.5f, oy = top + h * 0.5f;
            // Turns the patch's centre about the quad's centre; each patch is then turned by the
            // same angle about its own centre, so the nine move as one rigid picture.
            const float cx = q.cx + ox * cs - oy * sn, cy = q.cy + ox * sn + oy * cs;
            const SDL_Rect src{int(std::lround(srcX[col])), int(std::lround(srcY[row])),
                               int(std::lround(srcW)), int(std::lround(srcH))};
            if (q.angle == 0.0f) {
                // Upright patches meet on whole pixels, each edge rounded once, so no hairline
                // of the ground shows between them.
                const int x0 = int(std::lround(cx - w * 0.5f)), x1 = int(std::lround(cx + w * 0.5f));
                const int y0 = int(std::lround(cy - h * 0.5f)), y1 = int(std::lround(cy + h * 0.5f));
                if (x1 > x0 && y1 > y0) {
                    const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
                    SDL_RenderCopyEx(_renderer, texture.Native(), &src, &dst, 0.0, nullptr,
                                     SDL_RendererFlip(flip));
                    ++_frameDraws;
                }
                continue;
            }
            const SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
            SDL_RenderCopyExF(_renderer, texture.Native(), &src, &dst, q.angle, nullptr,
                              SDL_RendererFlip(flip));
            ++_frameDraws;
        }
    }
}

void SdlRenderer::DrawSprite(const SpriteDraw& draw) {
    if (!draw.sprite) {
        return;
    }
    const float ppu = _view.PixelsPerUnit();
    const Vec2 centre = _view.WorldToScreen(draw.center);
    // The quad's angle runs clockwise, hence the negated world rotation.
    const ScreenQuad quad{centre.x,       centre.y,   draw.size.x * ppu, draw.size.y * ppu,
                          -draw.rotation, draw.flipX, draw.flipY};
    // Without borders there is nothing to slice, so such a sprite takes the plain path whatever
    // its mode.
    const bool sliced = draw.mode == SpriteDrawMode::Sliced && !draw.sprite->borders.IsZero();
    // A sliced picture is rasterised at its border density; a simple one at its size on screen.
    const Vec2 borderScale = draw.unitsPerPixel * ppu;
    // With 0.01 units per pixel and 200 pixels per unit the border scale is 2, so a 64-pixel
    // picture is rasterised at 128 and its corners are copied without stretching.
    const Vec2 rasterSize = sliced ? Vec2{float(draw.sprite->pixelSize.x) * borderScale.x,
                                          float(draw.sprite->pixelSize.y) * borderScale.y}
                                   : Vec2{quad.w, quad.h};
    SdlTexture* texture = Resolve(*draw.sprite, rasterSize);
    if (!texture) {
        return;
    }
    Tint(*texture, draw.color);
    if (sliced) {
        CopySliced(*texture, *draw.sprite, quad, borderScale);
    } else {
        Copy(*texture, quad);
    }
}

void SdlRenderer::DrawScreenSprite(const Sprite& sprite, Rect r, Color color) {
    const bool sliced = !sprite.borders.IsZero();
    SdlTexture* texture =
        Resolve(sprite, sliced ? Vec2{float(sprite.pixelSize.x), float(sprite.pixelSize.y)} : Vec2{r.w, r.h});
    if (!texture) {
        return;
    }
    Tint(*texture, color);
    const ScreenQuad quad{r.x + r.w * 0.5f, r.y + r.h * 0.5f, r.w, r.h, 0.0f, false, false};
    if (sliced) {
        CopySliced(*texture, sprite, quad, {1.0f, 1.0f});
    } else {
        Copy(*texture, quad);
    }
}

void SdlRenderer::FillScreenRect(Rect r, Color color) {
    // BeginFrame leaves blending off, so it has to be turned on here for translucent colours to
    // mix.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    const SDL_FRect rect{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(_renderer, &rect);
    ++_frameDraws;
}

}  // namespace Engine
