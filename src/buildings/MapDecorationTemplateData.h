#pragma once

#include <vector>

#include "buildings/VisitorTemplateData.h"
#include "engine/Math.h"

namespace Mirewick {

class SO_DecorationID;

/// What the map object builder needs to make the scene object of one decoration variant: its
/// footprint in cells (width × height from the anchor cell), where its picture sits, and the
/// frog figures of its visitor slots.
struct MapDecorationTemplateData {
    const SO_DecorationID* VariantID = nullptr;
    Engine::Vec2Int Footprint{1, 1};
    Engine::Vec3 SpriteOffset;
    Engine::Vec3 SpriteScale{1.0f, 1.0f, 1.0f};
    std::vector<VisitorTemplateData> FrogVisitorsTemplates;
};

}  // namespace Mirewick
