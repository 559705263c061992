#include "engine/SpriteRenderer.h"

#include "engine/Log.h"
#include "engine/SortingLayers.h"

namespace Engine {

void SpriteRenderer::SetSortingLayer(const std::string& name) {
    const int index = SortingLayers::IndexOf(name);
    if (index < 0) {
        Log::Warning("Unknown sorting layer: " + name);
        _sortingLayerName = std::string(SortingLayers::NameOf(SortingLayers::DEFAULT_INDEX));
        _sortingLayerIndex = SortingLayers::DEFAULT_INDEX;
        return;
    }
    _sortingLayerName = name;
    _sortingLayerIndex = index;
}

Vec2 SpriteRenderer::LocalDrawSize() const {
    if (_size.x > 0.0f && _size.y > 0.0f) {
        return _size;
    }
    return _sprite.WorldSize();
}

}  // namespace Engine
