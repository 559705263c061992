#pragma once

#include <cstdint>
#include <string>

#include "engine/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

/// A texture living in an SDL renderer.
class SdlTexture : public Texture {
public:
    SdlTexture(SDL_Texture* texture, Vec2Int pixelSize) : Texture(pixelSize), _texture(texture) {}
    ~SdlTexture() override;
    SDL_Texture* Native() const { return _texture; }

private:
    SDL_Texture* _texture;
};

/// Draws the world with an SDL renderer: a window's hardware or software renderer, or a
/// software renderer on a memory surface (offscreen screenshots and benchmarks).
///
/// Pictures come through its texture cache. SVG files are rasterised at the pixel size they
/// cover on screen, so they stay sharp at every zoom and are copied without scaling (which is
/// what makes the software renderer fast enough). While the zoom is changing, the nearest size
/// already made is stretched instead; once it has held for `SETTLE_FRAMES` frames, pictures are
/// rasterised afresh at the new size, and sizes unused for a while are dropped. PNG files are
/// loaded once at their own size. Sprites are drawn with tint, flips and rotation; sliced
/// sprites keep their borders at the picture's own pixel density.
///
/// For the interface: `Native()` is the SDL renderer, for drawing text and anything else
/// directly (during `OnDrawOverlay`, in screen pixels of the output); `TextureOf` gives the
/// SDL texture of a picture through the same cache.
class SdlRenderer : public Renderer {
public:
    /// Does not take ownership of the SDL renderer.
    SdlRenderer(SDL_Renderer* renderer, std::string assetsDir);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void BeginFrame(const CameraView& view) override;
    void DrawSprite(const SpriteDraw& draw) override;
    void DrawScreenSprite(const Sprite& sprite, Rect screenRect, Color color) override;
    void FillScreenRect(Rect screenRect, Color color) override;
    void EndFrame() override;
    TextureCache& Textures() override { return _textures; }

    SDL_Renderer* Native() const { return _renderer; }
    /// Frames the zoom must hold before pictures are rasterised at a new size.
    static constexpr int SETTLE_FRAMES = 6;
    /// Largest side of a rasterised picture.
    static constexpr int MAX_RASTER_SIZE = 2048;

    /// The SDL texture of a picture at its sprite's own pixel size (loaded on first use), or null.
    SDL_Texture* TextureOf(const Sprite& sprite);
    /// The SDL texture of a picture for `pixels` on screen: an SVG rasterised at that size, other
    /// files at their own. While `settled` is false (the picture is scaling), the nearest size
    /// already made stands in.
    SDL_Texture* TextureFor(const Sprite& sprite, Vec2 pixels, bool settled);
    /// Pixel size of the output (window drawable or surface).
    Vec2Int OutputSize() const;
    std::size_t DrawCallsLastFrame() const { return _lastFrameDraws; }

private:
    /// A screen rectangle given by its centre and size, turned clockwise by `angle` degrees.
    struct ScreenQuad {
        float cx, cy, w, h, angle;
        bool flipX, flipY;
    };
    /// The texture to draw `sprite` with when it covers `screenSize` pixels.
    SdlTexture* Resolve(const Sprite& sprite, Vec2 screenSize);
    void Copy(SdlTexture& texture, const ScreenQuad& quad);
    /// Nine patches; `borderScale` is screen pixels per picture pixel of the borders.
    void CopySliced(SdlTexture& texture, const Sprite& sprite, const ScreenQuad& quad, Vec2 borderScale);
    void Tint(SdlTexture& texture, Color color);

    SDL_Renderer* _renderer;
    TextureCache _textures;
    CameraView _view{};
    float _lastPixelsPerUnit = 0.0f;
    int _stableFrames = 0;
    std::uint64_t _framesSinceEviction = 0;
    std::size_t _frameDraws = 0;
    std::size_t _lastFrameDraws = 0;
};

/// Loads a picture file into a texture of `renderer`: SVG rasterised at `pixelSize`, other
/// formats at their own size. Null (and the reason in the log) when it fails.
std::unique_ptr<Texture> LoadSdlTexture(SDL_Renderer* renderer, const std::string& fullPath,
                                        Vec2Int pixelSize);

}  // namespace Engine
