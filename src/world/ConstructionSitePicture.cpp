/*
 * Covers a construction site's cell markers with one scaffolding picture chosen by the site's
 * bounding box. The work is done on the first frame: the cells give the width and height that
 * select the picture, the markers' world positions give the corner it stands on, and the markers'
 * floors are then hidden. When the site has no markers or the size has no picture, the picture is
 * hidden instead and the markers are left as they are.
 */
#include "world/ConstructionSitePicture.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "world/MapBuilderConstructor.h"

namespace Mirewick::World {

namespace {

constexpr int CELL_PIXELS = 128;
constexpr int SCAFFOLD_PIXELS = 96;
constexpr std::array<std::pair<int, int>, 5> FOOTPRINTS = {{{1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}}};

}  // namespace

bool ConstructionSitePicture::HasPicture(int width, int height) {
    // Orientation counts: 2x1 is listed but 1x2 is not, so a site one cell wide and two high keeps
    // its markers.
    return std::find(FOOTPRINTS.begin(), FOOTPRINTS.end(), std::pair{width, height}) != FOOTPRINTS.end();
}

void ConstructionSitePicture::OnFirstFrame() {
    if (_picture == nullptr) {
        return;
    }
    MapBuilderConstructor* site = Object().GetComponent<MapBuilderConstructor>();
    if (site == nullptr || site->ConstructionGrids().empty()) {
        _picture->SetVisible(false);
        return;
    }
    const std::vector<Engine::Vec2Int> cells = site->GetGridsPosition();
    Engine::Vec2Int lo{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
    Engine::Vec2Int hi{std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
    for (const Engine::Vec2Int& c : cells) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    // Both corners are inclusive, hence the + 1: cells with x from 4 to 6 are 3 wide.
    const int width = hi.x - lo.x + 1;
    const int height = hi.y - lo.y + 1;
    if (!HasPicture(width, height)) {
        _picture->SetVisible(false);
        return;
    }
    // Markers sit on cell centres; the footprint's corner is half a cell further out.
    float left = std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::max();
    for (const Engine::SceneObject* marker : site->ConstructionGrids()) {
        const Engine::Vec3 p = marker->WorldPosition();
        left = std::min(left, p.x);
        bottom = std::min(bottom, p.y);
    }
    // A 3x2 footprint takes "3x2.svg" at 384 by 352 pixels, 352 being 2 * 128 plus the scaffold.
    Engine::Sprite sprite(
        std::string(PICTURE_FOLDER) + std::to_string(width) + "x" + std::to_string(height) + ".svg",
        {width * CELL_PIXELS, height * CELL_PIXELS + SCAFFOLD_PIXELS});
    sprite.pivot = {0.0f, 0.0f};
    _picture->SetSprite(std::move(sprite));
    _picture->Object().SetWorldPosition({left - 0.5f, bottom - 0.5f, 0.0f});
    _picture->SetVisible(true);
    // The picture has its own worksite floor; the markers under it would only cost drawing.
    for (Engine::SceneObject* marker : site->ConstructionGrids()) {
        if (auto* floor = marker->GetComponent<Engine::SpriteRenderer>()) {
            floor->SetVisible(false);
        }
    }
}

}  // namespace Mirewick::World
