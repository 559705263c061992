/*
 * Chooses the camera's view when the game becomes ready, so that what is built shows in the part
 * of the screen the interface leaves free. FrameTown collects the built area in world units and
 * the controls in pixels, LargestClearRect finds the free part, and Frame turns both into a
 * position and a size, which the camera controller then applies. World y grows upward and screen y
 * downward, so the vertical signs differ between the two spaces.
 */
#include "world/CameraStartView.h"

#include <algorithm>

#include "core/StaticEventsManager.h"
#include "engine/Camera2D.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiWidget.h"
#include "ponds/MapPond.h"
#include "world/CameraController.h"
#include "world/IBaseGround.h"
#include "world/MapBuilding.h"
#include "world/MapInGridSystem.h"

namespace Mirewick::World {

namespace {

float Right(const Engine::Rect& r) {
    return r.x + r.w;
}
// The edge with the larger y: the lower one on screen, but the upper one for a rectangle in world
// units.
float Bottom(const Engine::Rect& r) {
    return r.y + r.h;
}

// Rectangles that only share an edge do not overlap, so a clear rectangle may lie flush against a
// control.
bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    return a.x < Right(b) && b.x < Right(a) && a.y < Bottom(b) && b.y < Bottom(a);
}

// Shared edges count as inside, so two equal rectangles are each inside the other.
bool Inside(const Engine::Rect& inner, const Engine::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && Right(inner) <= Right(outer) &&
           Bottom(inner) <= Bottom(outer);
}

Engine::Rect Union(const Engine::Rect& a, const Engine::Rect& b) {
    const float x = std::min(a.x, b.x);
    const float y = std::min(a.y, b.y);
    return {x, y, std::max(Right(a), Right(b)) - x, std::max(Bottom(a), Bottom(b)) - y};
}

/// The shift along one axis that brings [lo, hi] into [clearLo, clearHi] by the shortest way, or
/// centres it when it is the longer.
float Shift(float lo, float hi, float clearLo, float clearHi) {
    // With a clear range of 100 to 400, the span 50 to 150 moves by +50 and 350 to 450 by -50. The
    // span 0 to 600 is too long, so its middle goes from 300 to 250, a shift of -50.
    if (hi - lo > clearHi - clearLo) {
        return (clearLo + clearHi) * 0.5f - (lo + hi) * 0.5f;
    }
    if (lo < clearLo) {
        return clearLo - lo;
    }
    return hi > clearHi ? clearHi - hi : 0.0f;
}

}  // namespace

CameraStartView::CameraStartView(CameraController& camera, MapInGridSystem& grid,
                                 Engine::SceneObject* interfaceRoot)
    : _camera(camera), _grid(grid), _interfaceRoot(interfaceRoot) {}

void CameraStartView::OnCreate() {
    _gameReady = StaticEventsManager::OnGameReady.Subscribe([this] { FrameTown(); });
}

// Tries each rectangle whose sides lie on the collected edges and keeps the largest that meets no
// control. On a 1000 by 600 screen with a bar over the top 100 pixels, the y edges are 0, 100 and
// 600; starting at 0 is blocked at once, and starting at 100 gives 1000 by 500. A fully covered
// screen gives a rectangle of zero size, which Frame answers by leaving the view alone.
Engine::Rect CameraStartView::LargestClearRect(Engine::Rect screen,
                                               const std::vector<Engine::Rect>& covered) {
    // What lies inside another covered rectangle changes nothing: the buttons of a column, the
    // counters on their bar.
    std::vector<Engine::Rect> blocks;
    for (std::size_t i = 0; i < covered.size(); ++i) {
        const Engine::Rect& r = covered[i];
        if (r.w <= 0.0f || r.h <= 0.0f || !Overlap(r, screen)) {
            continue;
        }
        bool within = false;
        for (std::size_t j = 0; j < covered.size() && !within; ++j) {
            // Of several equal rectangles only the first is kept; without the index test they
            // would rule each other out and the control would be lost.
            within = j != i && Inside(r, covered[j]) && (!Inside(covered[j], r) || j < i);
        }
        if (!within) {
            blocks.push_back(r);
        }
    }
    // The best rectangle has each side on the screen's edge or on a covered rectangle's edge.
    std::vector<float> xs{screen.x, Right(screen)};
    std::vector<float> ys{screen.y, Bottom(screen)};
    for (const Engine::Rect& r : blocks) {
        for (float x : {r.x, Right(r)}) {
            // A control that reaches past the screen adds the screen's own edge, so no candidate
            // extends outside.
            xs.push_back(std::clamp(x, screen.x, Right(screen)));
        }
        for (float y : {r.y, Bottom(r)}) {
            ys.push_back(std::clamp(y, screen.y, Bottom(screen)));
        }
    }
    std::sort(xs.begin(), xs.end());
    // With the edges sorted and free of duplicates, a higher index means a larger coordinate, so
    // each candidate has a positive width and height.
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    Engine::Rect best{screen.x, screen.y, 0.0f, 0.0f};
    for (std::size_t left = 0; left < xs.size(); ++left) {
        for (std::size_t right = left + 1; right < xs.size(); ++right) {
            for (std::size_t top = 0; top < ys.size(); ++top) {
                // Growing downward from this top, the first covered rectangle met ends it.
                for (std::size_t bottom = top + 1; bottom < ys.size(); ++bottom) {
                    const Engine::Rect candidate{xs[left], ys[top], xs[right] - xs[left],
                                                 ys[bottom] - ys[top]};
                    const bool blocked =
                        std::any_of(blocks.begin(), blocks.end(),
                                    [&](const Engine::Rect& b) { return Overlap(b, candidate); });
                    if (blocked) {
                        break;
                    }
                    // On equal areas the first one found stays, which favours the left and then
                    // the top.
                    if (candidate.w * candidate.h > best.w * best.h) {
                        best = candidate;
                    }
                }
            }
        }
    }
    return best;
}

// Only ever zooms out, and moves no further than needed. Take a 1000 by 600 viewport, size 5 at
// (0, 0), a built area of 20 by 10 centred there, and a clear part 1000 by 500 below a 100 pixel
// bar. The fit is 50 pixels per unit against the current 60, so the size becomes 6 if maxSize
// allows. The built area then spans y 50 to 550 on screen, must drop 50 pixels, and the camera
// rises by 1.
CameraStartView::View CameraStartView::Frame(View from, Engine::Rect viewport, Engine::Rect built,
                                             Engine::Rect clear, float maxSize) {
    View view = from;
    if (viewport.h <= 0.0f || from.orthographicSize <= 0.0f || clear.w <= 0.0f || clear.h <= 0.0f) {
        return view;
    }
    // Pixels per world unit that fit what is built into the clear part, if the current ones do not.
    const float fitting = std::min(clear.w / std::max(built.w, 1e-3f), clear.h / std::max(built.h, 1e-3f));
    // The view is twice the orthographic size high, so 600 pixels at size 5 make 60 pixels per
    // unit.
    const float current = viewport.h / (2.0f * from.orthographicSize);
    if (fitting < current) {
        // The upper limit is raised to the current size if maxSize is smaller, since std::clamp
        // needs its bounds in order.
        view.orthographicSize = std::clamp(viewport.h / (2.0f * fitting), from.orthographicSize,
                                           std::max(maxSize, from.orthographicSize));
    }
    // Taken again from the chosen size, because the shift has to be measured at the zoom the
    // player will see.
    const float ppu = viewport.h / (2.0f * view.orthographicSize);
    // Where the built rectangle lands on screen from the current position (y grows downward).
    const float centreX = viewport.x + viewport.w * 0.5f;
    const float centreY = viewport.y + viewport.h * 0.5f;
    const float left = centreX + (built.x - from.position.x) * ppu;
    const float right = centreX + (Right(built) - from.position.x) * ppu;
    const float top = centreY - (Bottom(built) - from.position.y) * ppu;
    const float bottom = centreY - (built.y - from.position.y) * ppu;
    const float dx = Shift(left, right, clear.x, Right(clear));
    const float dy = Shift(top, bottom, clear.y, Bottom(clear));
    // Moving the picture right takes the camera left; moving it down takes the camera up.
    view.position = {from.position.x - dx / ppu, from.position.y + dy / ppu};
    return view;
}

// Answers false and leaves the area untouched when nothing is built. The first rectangle replaces
// whatever the caller passed in; later ones widen it.
bool CameraStartView::BuiltArea(Engine::Rect& area) const {
    bool any = false;
    auto add = [&](const Engine::Rect& r) {
        area = any ? Union(area, r) : r;
        any = true;
    };
    auto addCells = [&](const std::vector<Engine::Vec2Int>& cells) {
        for (Engine::Vec2Int matrixPos : cells) {
            if (IBaseGround* cell = _grid.GetGridBaseByMatrix(matrixPos)) {
                const Engine::Vec2 p = cell->GetWorldPosition();
                // A cell counts as one world unit square, centred on its position.
                add({p.x - 0.5f, p.y - 0.5f, 1.0f, 1.0f});
            }
        }
    };
    for (MapBuilding* building : _grid.BuildingsInMap()) {
        if (!building) {
            continue;
        }
        addCells(building->GetGridsPosition());
        // Its picture stands taller than its cells, and its bubbles above that.
        std::vector<Engine::SpriteRenderer*> pictures;
        building->Object().GetComponentsInChildren<Engine::SpriteRenderer>(pictures, true);
        for (const Engine::SpriteRenderer* picture : pictures) {
            if (!picture->GetSprite().IsValid()) {
                continue;
            }
            const auto& placed = picture->WorldPlacement();
            // Placements are a centre with half extents, turned here into a corner with full
            // sizes.
            add({placed.center.x - placed.halfExtents.x, placed.center.y - placed.halfExtents.y,
                 2.0f * placed.halfExtents.x, 2.0f * placed.halfExtents.y});
        }
    }
    for (MapPond* pond : _grid.PondsInMap()) {
        if (pond) {
            addCells(pond->GetGridsPosition());
        }
    }
    return any;
}

// Gives the visible controls in pixels, to match the camera's viewport: an interface width of 100
// at scale 1.5 becomes 150. Without an interface root or UI system the list is empty and the whole
// viewport counts as clear.
std::vector<Engine::Rect> CameraStartView::ControlsOnScreen() const {
    std::vector<Engine::Rect> controls;
    const Engine::UiSystem* ui = GetScene().Service<Engine::UiSystem>();
    if (!_interfaceRoot || !ui) {
        return controls;
    }
    const float s = ui->Scale();
    for (const Engine::Rect& r : Engine::UiWidget::VisibleRectsUnder(*_interfaceRoot)) {
        controls.push_back({r.x * s, r.y * s, r.w * s, r.h * s});
    }
    return controls;
}

// Answers false, with the camera left where it was, when there is no camera or nothing is built.
bool CameraStartView::FrameTown() {
    Engine::Camera2D* cam = _camera.WorldCamera();
    Engine::Rect built;
    if (!cam || !BuiltArea(built)) {
        return false;
    }
    built = {built.x - MARGIN, built.y - MARGIN, built.w + 2.0f * MARGIN, built.h + 2.0f * MARGIN};
    if (Engine::UiSystem* ui = GetScene().Service<Engine::UiSystem>()) {
        // The layout runs before ControlsOnScreen reads the widgets' rectangles, so that they
        // match the current interface.
        ui->Layout();
    }
    const Engine::Rect viewport = cam->PixelViewport();
    const Engine::Rect clear = LargestClearRect(viewport, ControlsOnScreen());
    const float size = cam->OrthographicSize();
    const View view = Frame({cam->Position(), size}, viewport, built, clear, size * MAX_ZOOM_OUT_FACTOR);
    if (view.orthographicSize != size) {
        // ZoomCamera subtracts its increment, so going from size 5 to 6 takes -1. The controller's
        // own size limits still apply.
        _camera.ZoomCamera(size - view.orthographicSize);
    }
    // Needed even without a zoom, as the stored limits may not be computed yet. The move comes
    // last because zooming can itself shift the camera, and because it must be clamped to the new
    // size's limits.
    _camera.SetCameraBoundary();
    _camera.MoveCamera(view.position);
    return true;
}

}  // namespace Mirewick::World
