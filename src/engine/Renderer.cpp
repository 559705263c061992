#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Camera2D.h"
#include "engine/RuleTile.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/TileLayer.h"

namespace Engine {

CameraView CameraView::Of(const Camera2D& camera) {
    CameraView v;
    v.center = camera.Position();
    v.orthographicSize = camera.OrthographicSize();
    v.viewport = camera.PixelViewport();
    v.background = camera.BackgroundColor();
    return v;
}

Rect CameraView::WorldView() const {
    const float aspect = viewport.h > 0.0f ? viewport.w / viewport.h : 1.0f;
    const float h = orthographicSize;
    const float w = h * aspect;
    return {center.x - w, center.y - h, 2.0f * w, 2.0f * h};
}

Vec2 CameraView::WorldToScreen(Vec2 world) const {
    const float ppu = PixelsPerUnit();
    return {viewport.x + viewport.w * 0.5f + (world.x - center.x) * ppu,
            viewport.y + viewport.h * 0.5f - (world.y - center.y) * ppu};
}

// --- Null renderer ---

NullRenderer::NullRenderer()
    : _textures("", [](const std::string&, Vec2Int size) { return std::make_unique<Texture>(size); }) {}

void NullRenderer::BeginFrame(const CameraView& view) {
    _view = view;
    _frameDraws = 0;
    _recorded.clear();
}

void NullRenderer::DrawSprite(const SpriteDraw& draw) {
    if (!draw.sprite || !draw.sprite->IsValid()) {
        return;
    }
    _textures.Get(draw.sprite->path, draw.sprite->pixelSize);
    ++_frameDraws;
    ++_totalDraws;
    if (_recording) {
        _recorded.push_back({draw.sprite->path, draw.center, draw.size, draw.color});
    }
}

void NullRenderer::DrawScreenSprite(const Sprite& sprite, Rect, Color) {
    if (!sprite.IsValid()) {
        return;
    }
    _textures.Get(sprite.path, sprite.pixelSize);
    ++_frameDraws;
    ++_totalDraws;
}

void NullRenderer::FillScreenRect(Rect, Color) {
    ++_frameDraws;
    ++_totalDraws;
}

void NullRenderer::EndFrame() {
    _lastFrameDraws = _frameDraws;
    ++_frames;
}

// --- Scene traversal ---

namespace {

struct Item {
    const SpriteRenderer* sprite = nullptr;
    const TileLayer* tiles = nullptr;
    int layer = 0;
    int order = 0;
    float y = 0.0f;
    std::size_t sequence = 0;
};

struct Collected {
    std::vector<Item> items;
    Camera2D* camera = nullptr;
};

void Collect(const SceneObject& o, Collected& out) {
    if (!o.IsActiveInHierarchy()) {
        return;
    }
    for (const auto& c : o.Components()) {
        if (!c->IsEnabled()) {
            continue;
        }
        if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) {
            if (s->IsVisible() && s->GetSprite().IsValid()) {
                out.items.push_back({s, nullptr, s->SortingLayerIndex(), s->OrderInLayer(),
                                     o.WorldPosition().y, out.items.size()});
            }
        } else if (auto* t = dynamic_cast<const TileLayer*>(c.get())) {
            if (t->IsVisible() && t->TileCount() > 0) {
                out.items.push_back({nullptr, t, t->SortingLayerIndex(), t->OrderInLayer(),
                                     o.WorldPosition().y, out.items.size()});
            }
        } else if (auto* cam = dynamic_cast<Camera2D*>(const_cast<Component*>(c.get()))) {
            if (!out.camera || cam->Depth() > out.camera->Depth()) {
                out.camera = cam;
            }
        }
    }
    for (const auto& child : o.Children()) {
        Collect(*child, out);
    }
}

/// Half extents of a rectangle of size `size` turned by `degrees`.
Vec2 RotatedHalfExtents(Vec2 size, float degrees) {
    if (degrees == 0.0f) {
        return size * 0.5f;
    }
    const float r = degrees * float(std::numbers::pi) / 180.0f;
    const float c = std::abs(std::cos(r));
    const float s = std::abs(std::sin(r));
    return {(size.x * c + size.y * s) * 0.5f, (size.x * s + size.y * c) * 0.5f};
}

bool Overlaps(const Rect& view, Vec2 center, Vec2 half) {
    return center.x + half.x >= view.x && center.x - half.x <= view.x + view.w &&
           center.y + half.y >= view.y && center.y - half.y <= view.y + view.h;
}

void DrawSpriteItem(const SpriteRenderer& s, const Rect& view, Renderer& renderer, RenderStats& stats) {
    const SceneObject& o = s.Object();
    const Sprite& sprite = s.GetSprite();
    const Vec2 local = s.LocalDrawSize();
    const Vec2 pivotShift{(0.5f - sprite.pivot.x) * local.x, (0.5f - sprite.pivot.y) * local.y};
    const Vec3 scale = o.WorldScale();
    SpriteDraw d;
    d.sprite = &sprite;
    d.center = o.LocalToWorld(Vec3(s.Offset() + pivotShift)).XY();
    d.size = {std::abs(local.x * scale.x), std::abs(local.y * scale.y)};
    d.rotation = o.WorldRotation();
    d.color = s.GetColor();
    d.flipX = s.FlipX() != (scale.x < 0.0f);
    d.flipY = s.FlipY() != (scale.y < 0.0f);
    d.mode = s.DrawMode();
    d.unitsPerPixel = {std::abs(scale.x) / sprite.pixelsPerUnit, std::abs(scale.y) / sprite.pixelsPerUnit};
    if (!Overlaps(view, d.center, RotatedHalfExtents(d.size, d.rotation))) {
        ++stats.culled;
        return;
    }
    renderer.DrawSprite(d);
    ++stats.sprites;
}

void DrawTileItem(const TileLayer& layer, const Rect& view, Renderer& renderer, RenderStats& stats) {
    const SceneObject& o = layer.Object();
    const Vec3 scale = o.WorldScale();
    const Vec2 cell = layer.CellSize();
    SpriteDraw d;
    d.size = {std::abs(cell.x * scale.x), std::abs(cell.y * scale.y)};
    d.rotation = o.WorldRotation();
    d.color = layer.GetColor();
    d.flipX = scale.x < 0.0f;
    d.flipY = scale.y < 0.0f;
    const Vec2 half = RotatedHalfExtents(d.size, d.rotation);
    for (const auto& [pos, c] : layer.Cells()) {
        d.center = layer.CellToWorld(pos).XY();
        if (!Overlaps(view, d.center, half)) {
            ++stats.culled;
            continue;
        }
        const Sprite& base = c.tile->EdgeSprite(c.neighbours.edges);
        if (base.IsValid()) {
            d.sprite = &base;
            d.unitsPerPixel = {d.size.x / float(base.pixelSize.x), d.size.y / float(base.pixelSize.y)};
            renderer.DrawSprite(d);
            ++stats.tiles;
        }
        for (int corner = 0; corner < RuleTile::INNER_CORNER_COUNT; ++corner) {
            if ((c.neighbours.innerCorners & (1u << corner)) == 0) {
                continue;
            }
            const Sprite& overlay = c.tile->InnerCornerSprite(corner);
            if (overlay.IsValid()) {
                d.sprite = &overlay;
                renderer.DrawSprite(d);
                ++stats.tiles;
            }
        }
    }
}

}  // namespace

Camera2D* FindActiveCamera(Scene& scene) {
    Collected c;
    for (const auto& root : scene.Roots()) {
        Collect(*root, c);
    }
    return c.camera;
}

RenderStats RenderScene(Scene& scene, Renderer& renderer, Vec2Int screenSize) {
    RenderStats stats;
    Collected c;
    for (const auto& root : scene.Roots()) {
        Collect(*root, c);
    }
    if (!c.camera) {
        renderer.BeginFrame(CameraView{});
        renderer.OnDrawOverlay.Invoke(renderer);
        renderer.EndFrame();
        return stats;
    }
    stats.hadCamera = true;
    if (screenSize.x > 0 && screenSize.y > 0) {
        c.camera->SetPixelViewport({0.0f, 0.0f, float(screenSize.x), float(screenSize.y)});
    }
    const CameraView view = CameraView::Of(*c.camera);
    const Rect world = view.WorldView();
    std::sort(c.items.begin(), c.items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) {
            return a.layer < b.layer;
        }
        if (a.order != b.order) {
            return a.order < b.order;
        }
        if (a.y != b.y) {
            return a.y > b.y;
        }
        return a.sequence < b.sequence;
    });
    renderer.BeginFrame(view);
    for (const Item& item : c.items) {
        if (item.sprite) {
            DrawSpriteItem(*item.sprite, world, renderer, stats);
        } else {
            DrawTileItem(*item.tiles, world, renderer, stats);
        }
    }
    renderer.OnDrawOverlay.Invoke(renderer);
    renderer.EndFrame();
    return stats;
}

}  // namespace Engine
