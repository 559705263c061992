#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/Channel.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextureCache.h"

namespace Engine {

class Camera2D;
class Scene;

/// What a camera sees, as a renderer needs it for one frame.
struct CameraView {
    Vec2 center{};
    float orthographicSize = 5.0f;
    /// Screen pixels drawn into (origin top-left).
    Rect viewport{0.0f, 0.0f, 540.0f, 960.0f};
    Color background{0.0f, 0.0f, 0.0f, 1.0f};

    static CameraView Of(const Camera2D& camera);
    Rect WorldView() const;
    float PixelsPerUnit() const {
        return orthographicSize > 0.0f ? viewport.h / (2.0f * orthographicSize) : 0.0f;
    }
    Vec2 WorldToScreen(Vec2 world) const;
};

/// One sprite to draw, already placed in the world.
struct SpriteDraw {
    const Sprite* sprite = nullptr;
    Vec2 center{};          // world centre of the drawn rectangle
    Vec2 size{};            // world width and height (positive)
    float rotation = 0.0f;  // degrees, counter-clockwise
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode mode = SpriteDrawMode::Simple;
    /// World units one picture pixel covers; sliced borders keep this size.
    Vec2 unitsPerPixel{};
};

/// A drawing backend. The scene is drawn through `RenderScene`, which sorts and culls and then
/// calls, for one frame: `BeginFrame`, `DrawSprite` per visible sprite or tile piece back to
/// front, the overlay hooks (screen-space drawing for the interface), `EndFrame`.
///
/// Interface widgets join `OnDrawOverlay` and draw in screen pixels with `DrawScreenSprite` and
/// `FillScreenRect`; for anything more (text) they ask the concrete backend (the SDL renderer
/// exposes its native renderer).
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void BeginFrame(const CameraView& view) = 0;
    virtual void DrawSprite(const SpriteDraw& draw) = 0;
    virtual void DrawScreenSprite(const Sprite& sprite, Rect screenRect, Color color) = 0;
    virtual void FillScreenRect(Rect screenRect, Color color) = 0;
    virtual void EndFrame() = 0;
    virtual TextureCache& Textures() = 0;

    /// Raised by `RenderScene` after the world is drawn and before the frame ends.
    CallbackList<Renderer&> OnDrawOverlay;
};

/// A renderer that draws nothing: headless runs and tests. It counts what it was asked to draw
/// and resolves every picture through its texture cache (without reading files), so the same
/// numbers show whether a real backend would load each picture once.
class NullRenderer : public Renderer {
public:
    /// One draw as recorded when recording is on.
    struct Recorded {
        std::string path;
        Vec2 center;
        Vec2 size;
        Color color;
    };

    NullRenderer();

    void BeginFrame(const CameraView& view) override;
    void DrawSprite(const SpriteDraw& draw) override;
    void DrawScreenSprite(const Sprite& sprite, Rect screenRect, Color color) override;
    void FillScreenRect(Rect screenRect, Color color) override;
    void EndFrame() override;
    TextureCache& Textures() override { return _textures; }

    std::size_t DrawCallsLastFrame() const { return _lastFrameDraws; }
    std::size_t TotalDrawCalls() const { return _totalDraws; }
    std::size_t FramesDrawn() const { return _frames; }
    const CameraView& LastView() const { return _view; }

    /// Keeps the world draws of each frame (cleared when a frame begins).
    void SetRecording(bool on) { _recording = on; }
    const std::vector<Recorded>& RecordedDraws() const { return _recorded; }

private:
    TextureCache _textures;
    CameraView _view{};
    std::size_t _frameDraws = 0;
    std::size_t _lastFrameDraws = 0;
    std::size_t _totalDraws = 0;
    std::size_t _frames = 0;
    bool _recording = false;
    std::vector<Recorded> _recorded;
};

/// What one `RenderScene` did.
struct RenderStats {
    bool hadCamera = false;
    std::size_t sprites = 0;  // sprite renderers drawn
    std::size_t tiles = 0;    // tile pieces drawn (cells and their corner overlays)
    std::size_t culled = 0;   // sprites and cells outside the view
};

/// Draws the scene through its active camera (the enabled camera in the active hierarchy with
/// the highest depth; the first found among equals).
///
/// Order, back to front: sorting layer, then order in layer, then world y from high to low (a
/// thing lower on screen stands in front: the usual top-down rule), then the scene tree's order.
/// A sprite sorts at its object's position, not at its offset picture; a tile layer sorts as one
/// unit at its object's position. Sprites and cells entirely outside the view are skipped.
/// Without a camera only the overlays are drawn. With a `screenSize`, the camera's viewport is
/// first set to cover that whole screen.
RenderStats RenderScene(Scene& scene, Renderer& renderer, Vec2Int screenSize = {0, 0});

/// The active camera `RenderScene` would use, or null.
Camera2D* FindActiveCamera(Scene& scene);

}  // namespace Engine
