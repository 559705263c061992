#pragma once

#include "engine/Component.h"
#include "world/IMapObject.h"

namespace Mirewick::World {

/// A decoration on the map: a component on a pooled scene object that stands on its footprint's
/// cells and may earn visit income. The save layer only keeps hold of decorations; the
/// decoration class itself answers the rest of the map-object contract.
class MapDecoration : public Engine::Component, public IMapObject {
public:
    MapObjectId GetObjectId() override { return MapObjectId::Decoration; }
};

}  // namespace Mirewick::World
