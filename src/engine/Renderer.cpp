/*
 * Draws a scene through the Renderer interface, with a renderer that only counts and records the
 * draws instead of showing them. RenderScene picks a camera, freezes it into a CameraView,
 * collects the sprites in view and the visible tile layers, sorts them back to front and sends
 * them out between BeginFrame and EndFrame. Sprites are culled before sorting, while a tile layer
 * is sorted as one item and culled cell by cell when its turn comes. The overlay event fires after
 * the scene's items, so what it draws lands on top.
 */
#include "engine/Renderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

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
    // A viewport without height would divide by zero, so it is treated as square.
    const float aspect = viewport.h > 0.0f ? viewport.w / viewport.h : 1.0f;
    // orthographicSize is half the visible height. With size 5 and a viewport of 1600 by 800, the
    // aspect is 2 and the result is 20 wide and 10 high, starting at its lower left corner.
    const float h = orthographicSize;
    const float w = h * aspect;
    return {center.x - w, center.y - h, 2.0f * w, 2.0f * h};
}

Vec2 CameraView::WorldToScreen(Vec2 world) const {
    // The camera's centre lands in the middle of the viewport. World y grows upwards and screen y
    // downwards, hence the minus in the second line.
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
    // Recorded draws last until the next frame begins, so they can still be read after EndFrame.
    _recorded.clear();
}

void NullRenderer::DrawSprite(const SpriteDraw& draw) {
    if (!draw.sprite || !draw.sprite->IsValid()) {
        return;
    }
    // The texture is requested although nothing is shown, so the cache is used by this renderer as
    // well.
    _textures.Get(draw.sprite->path, draw.sprite->pixelSize);
    ++_frameDraws;
    ++_totalDraws;
    if (_recording) {
        _recorded.push_back({draw.sprite->path, draw.center, draw.size, draw.color});
    }
}

// Counted like a world sprite but not recorded; the recording holds only what came through
// DrawSprite.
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

/// One thing to draw: a sprite that is in view, or a whole tile layer.
struct Item {
    // Exactly one of sprite and tiles is set, and it decides how the item is drawn; component is
    // set for both kinds, as the sort needs it to break ties. The pointers are borrowed from the
    // scene for one RenderScene call.
    const SpriteRenderer* sprite = nullptr;
    const TileLayer* tiles = nullptr;
    const Component* component = nullptr;
    int layer = 0;
    int order = 0;
    float y = 0.0f;
};

/// The scene tree's order of two components: objects depth-first, then components in order.
bool PrecedesInTree(const Component& a, const Component& b) {
    if (&a.Object() == &b.Object()) {
        return a.IndexInObject() < b.IndexInObject();
    }
    return SceneObject::PrecedesInTree(a.Object(), b.Object());
}

// Layer first, then order in layer, then height: the item with the larger y is drawn earlier, so
// one at y 1 covers one at y 3. The tree order settles full ties, without which std::sort, which
// is not stable, could swap equal items.
bool DrawsBefore(const Item& a, const Item& b) {
    if (a.layer != b.layer) {
        return a.layer < b.layer;
    }
    if (a.order != b.order) {
        return a.order < b.order;
    }
    if (a.y != b.y) {
        return a.y > b.y;
    }
    return PrecedesInTree(*a.component, *b.component);
}

// Touching edges count as overlapping, so an item that ends exactly at the border of the view is
// still drawn.
bool Overlaps(const Rect& view, Vec2 center, Vec2 half) {
    return center.x + half.x >= view.x && center.x - half.x <= view.x + view.w &&
           center.y + half.y >= view.y && center.y - half.y <= view.y + view.h;
}

void DrawSpriteItem(const SpriteRenderer& s, Renderer& renderer, RenderStats& stats) {
    const SpriteRenderer::Placement& p = s.WorldPlacement();
    SpriteDraw d;
    d.sprite = &s.GetSprite();
    d.center = p.center;
    d.size = p.size;
    d.rotation = p.rotation;
    d.color = s.GetColor();
    // Flip and mirroring cancel out: a sprite flipped by its own setting and mirrored by its
    // placement is drawn unflipped.
    d.flipX = s.FlipX() != p.mirroredX;
    d.flipY = s.FlipY() != p.mirroredY;
    d.mode = s.DrawMode();
    d.unitsPerPixel = p.unitsPerPixel;
    renderer.DrawSprite(d);
    ++stats.sprites;
}

/// The cells that may overlap the view, as a range of columns and rows; false when the whole
/// layer must be walked. The range is the view's box in cell space widened by how far a cell's
/// turned box can reach beyond the cell (plus a cell for rounding); the exact test still decides.
bool CandidateCells(const TileLayer& layer, const Rect& view, Vec2Int& lo, Vec2Int& hi) {
    const SceneObject& o = layer.Object();
    const Vec3 scale = o.WorldScale();
    const float w = std::abs(layer.CellSize().x * scale.x);
    const float h = std::abs(layer.CellSize().y * scale.y);
    // Written as a negated comparison so that NaN is caught along with zero; either would spoil
    // the divisions by w and h below.
    if (!(w > 0.0f) || !(h > 0.0f)) {
        return false;
    }
    const Vec2 corners[4] = {{view.x, view.y},
                             {view.x + view.w, view.y},
                             {view.x, view.y + view.h},
                             {view.x + view.w, view.y + view.h}};
    // All four corners are needed because a rotated layer can have its lowest column or row at any
    // of them. The first corner sets both ends and the others widen them.
    for (int i = 0; i < 4; ++i) {
        const Vec2Int c = layer.WorldToCell(Vec3(corners[i]));
        lo = i == 0 ? c : Vec2Int{std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = i == 0 ? c : Vec2Int{std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    // Half the diagonal of a cell is the farthest its box reaches from its centre at any rotation.
    // For cells of 1 by 4 that is about 2.06, so the margins are 2 + 3 = 5 columns and 2 + 1 = 3
    // rows.
    const float reach = 0.5f * std::sqrt(w * w + h * h);
    const std::int64_t marginX = 2 + std::int64_t(std::ceil(reach / w));
    const std::int64_t marginY = 2 + std::int64_t(std::ceil(reach / h));
    // Widened in 64 bits, since adding the margin to a cell near the 32-bit limits would overflow;
    // a range that no longer fits makes the caller walk the whole layer.
    const std::int64_t loX = std::int64_t(lo.x) - marginX, hiX = std::int64_t(hi.x) + marginX;
    const std::int64_t loY = std::int64_t(lo.y) - marginY, hiY = std::int64_t(hi.y) + marginY;
    // Looking up each row costs more than a plain walk once the range covers most of the layer.
    if ((hiX - loX + 1) * (hiY - loY + 1) >= std::int64_t(layer.TileCount()) || loX < INT32_MIN ||
        loY < INT32_MIN || hiX > INT32_MAX || hiY > INT32_MAX) {
        return false;
    }
    // Only a true result stores the widened range; after false, lo and hi must not be used.
    lo = {std::int32_t(loX), std::int32_t(loY)};
    hi = {std::int32_t(hiX), std::int32_t(hiY)};
    return true;
}

void DrawTileItem(const TileLayer& layer, const Rect& view, Renderer& renderer, RenderStats& stats) {
    const SceneObject& o = layer.Object();
    const Vec3 scale = o.WorldScale();
    const Vec2 cell = layer.CellSize();
    SpriteDraw d;
    // The size stays positive and a negative scale becomes a flip instead.
    d.size = {std::abs(cell.x * scale.x), std::abs(cell.y * scale.y)};
    d.rotation = o.WorldRotation();
    d.color = layer.GetColor();
    d.flipX = scale.x < 0.0f;
    d.flipY = scale.y < 0.0f;
    // Size and rotation are the same for all cells of the layer, so this is worked out once and
    // only the centre changes from cell to cell.
    const Vec2 half = RotatedHalfExtents(d.size, d.rotation);
    std::size_t drawnCells = 0;
    auto drawCell = [&](Vec2Int pos, const TileLayer::Cell& c) {
        d.center = layer.CellToWorld(pos).XY();
        if (!Overlaps(view, d.center, half)) {
            return;
        }
        // Counts cells in view, even one whose sprites turn out invalid, whereas stats.tiles
        // counts sprites: a cell with a base and two corner overlays adds 1 here and 3 there.
        ++drawnCells;
        const Sprite& base = c.tile->EdgeSprite(c.neighbours.edges);
        if (base.IsValid()) {
            d.sprite = &base;
            d.unitsPerPixel = {d.size.x / float(base.pixelSize.x), d.size.y / float(base.pixelSize.y)};
            renderer.DrawSprite(d);
            ++stats.tiles;
        }
        // Overlays follow the base so that they lie on top of it. Each corner has one bit in the
        // mask; corner 2, for example, is tested with 4.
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
    };
    const TileLayer::CellMap& cells = layer.Cells();
    Vec2Int lo, hi;
    if (CandidateCells(layer, view, lo, hi)) {
        // Rows from the top down and cells left to right: the map's own order.
        for (std::int32_t y = hi.y; y >= lo.y; --y) {
            // Jumps to the first existing cell at or after the left edge, so gaps cost nothing. If
            // a row holds columns 2, 7 and 30 and the range is 5 to 20, only 7 is visited; the
            // loop stops at 30 or at the next row.
            for (auto it = cells.lower_bound({lo.x, y});
                 it != cells.end() && it->first.y == y && it->first.x <= hi.x; ++it) {
                drawCell(it->first, it->second);
            }
        }
    } else {
        for (const auto& [pos, c] : cells) {
            drawCell(pos, c);
        }
    }
    // Cells outside the candidate range were never visited, so the culled ones are found by
    // subtraction and the count is the same for both walks.
    stats.culled += cells.size() - drawnCells;
}

}  // namespace

// The greatest depth wins and equal depths go to the camera that comes first in the tree, so the
// order of registration does not matter. Null when no camera is registered.
Camera2D* FindActiveCamera(Scene& scene) {
    Camera2D* best = nullptr;
    for (Component* c : scene.Registered(ComponentKind::Camera)) {
        auto* camera = static_cast<Camera2D*>(c);
        if (!best || camera->Depth() > best->Depth() ||
            (camera->Depth() == best->Depth() && PrecedesInTree(*camera, *best))) {
            best = camera;
        }
    }
    return best;
}

RenderStats RenderScene(Scene& scene, Renderer& renderer, Vec2Int screenSize) {
    RenderStats stats;
    Camera2D* camera = FindActiveCamera(scene);
    if (!camera) {
        // The frame is opened and closed even without a camera, so the overlay still appears and
        // the renderer's frame calls stay paired.
        renderer.BeginFrame(CameraView{});
        renderer.OnDrawOverlay.Invoke(renderer);
        renderer.EndFrame();
        return stats;
    }
    stats.hadCamera = true;
    // Has to come before the view is taken, which copies the viewport. A screen without area
    // leaves the camera's earlier viewport in place.
    if (screenSize.x > 0 && screenSize.y > 0) {
        camera->SetPixelViewport({0.0f, 0.0f, float(screenSize.x), float(screenSize.y)});
    }
    const CameraView view = CameraView::Of(*camera);
    const Rect world = view.WorldView();

    // Culled first, so that only what is in view is sorted.
    std::vector<Item> items;
    for (const Component* c : scene.Registered(ComponentKind::SpriteRenderer)) {
        const auto& s = static_cast<const SpriteRenderer&>(*c);
        // Hidden sprites and those without a valid image are left out of the culled count, which
        // covers only what the view itself ruled out.
        if (!s.IsVisible() || !s.GetSprite().IsValid()) {
            continue;
        }
        const SpriteRenderer::Placement& p = s.WorldPlacement();
        if (!Overlaps(world, p.center, p.halfExtents)) {
            ++stats.culled;
            continue;
        }
        items.push_back(
            {&s, nullptr, c, s.SortingLayerIndex(), s.OrderInLayer(), s.Object().WorldPosition().y});
    }
    for (const Component* c : scene.Registered(ComponentKind::TileLayer)) {
        const auto& t = static_cast<const TileLayer&>(*c);
        if (t.IsVisible() && t.TileCount() > 0) {
            items.push_back(
                {nullptr, &t, c, t.SortingLayerIndex(), t.OrderInLayer(), t.Object().WorldPosition().y});
        }
    }
    std::sort(items.begin(), items.end(), DrawsBefore);

    renderer.BeginFrame(view);
    for (const Item& item : items) {
        if (item.sprite) {
            DrawSpriteItem(*item.sprite, renderer, stats);
        } else {
            DrawTileItem(*item.tiles, world, renderer, stats);
        }
    }
    renderer.OnDrawOverlay.Invoke(renderer);
    renderer.EndFrame();
    return stats;
}

}  // namespace Engine
