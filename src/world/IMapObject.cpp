/*
 * Maps each kind of map object to a text, passing two of the names through `TrMark`.
 */
#include "world/IMapObject.h"
#include "core/Tr.h"

namespace Mirewick::World {

const char* MapObjectIdName(IMapObject::MapObjectId id) {
    switch (id) {
        case IMapObject::MapObjectId::Under_Construction:
            return "Under_Construction";
        case IMapObject::MapObjectId::Pond:
            return "Pond";
        case IMapObject::MapObjectId::Building:
            return TrMark("Building");
        case IMapObject::MapObjectId::Decoration:
            return TrMark("Decoration");
        case IMapObject::MapObjectId::ExpandMap:
            return "ExpandMap";
    }
    // Reached only by a value outside the enum; callers get an empty string, not null.
    return "";
}

}  // namespace Mirewick::World
