#pragma once

#include <string>
#include <vector>

#include "buildings/IdleIncomeData.h"
#include "buildings/VisitorTemplateData.h"
#include "core/ContentNode.h"
#include "engine/Math.h"

namespace Mirewick {

class ContentLoadContext;

/// Readers for the records that building and decoration content share.
namespace BuildingContentReaders {

/// A required visit-income object. When income is active every setting is required and must
/// make sense (a visit takes time, at least one slot); the collection unit must be at least 1
/// in any case, since collecting with 0 would never end.
IdleIncomeData ReadIdleIncome(const ContentNode& parent, const std::string& key);

/// An optional array of `{ "FrogSprite": "frogs/…", "LocalPosition": [x, y] }`.
std::vector<VisitorTemplateData> ReadVisitorTemplates(const ContentNode& parent, const std::string& key,
                                                      ContentLoadContext& context);

/// An optional array of picture paths.
std::vector<std::string> ReadPictures(const ContentNode& parent, const std::string& key,
                                      ContentLoadContext& context);

/// The optional "Footprint" of `entry` (1 × 1 when absent): at least 1 × 1 cells and never wider
/// or taller than the largest town grid (`ExpansionContentSection::MAX_CORNER`), since a
/// footprint's cells and pixels are made from it. A footprint out of bounds is reported and
/// read as 1 × 1, so nothing later works with the bad size.
Engine::Vec2Int ReadFootprint(const ContentNode& entry);

/// Reports, at `footprintPath` of `file`, a footprint wider or taller than this town's grid
/// (`ExpansionContentSection::Extent`): such a variant could never be placed. Nothing is checked
/// while the land file has not loaded.
void CheckFootprintFitsMap(ContentLoadContext& context, const std::string& file,
                           const std::string& footprintPath, Engine::Vec2Int footprint);

/// Reports at `at` when an active income has fewer `what` than visitor slots.
void CheckPerSlot(const ContentNode& at, const IdleIncomeData& income, std::size_t count,
                  const std::string& what);

}  // namespace BuildingContentReaders
}  // namespace Mirewick
