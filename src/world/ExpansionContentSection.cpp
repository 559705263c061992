/*
 * Reads the base prices and the land regions of the town, and reports mistakes at the field or
 * entry they belong to. A region whose corners fail a check is left out, so that Extent and
 * CellCount work on usable corners without testing them again. Loading goes on after an error,
 * which lets one pass report the problems of several entries.
 */
#include "world/ExpansionContentSection.h"

#include <algorithm>
#include <string>

#include "core/ContentLoadContext.h"
#include "core/ContentReaders.h"

namespace Mirewick {

namespace {
std::string CellText(Engine::Vec2Int cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}
}  // namespace

void ExpansionContentSection::Load(const ContentNode& root, ContentLoadContext& /*context*/) {
    _data.ExpandBasePrices = ContentReaders::ReadPrices(root, "ExpandBasePrices");
    // An absent field passes this test; one that is present but yields no price is reported.
    if (root.Has("ExpandBasePrices") && _data.ExpandBasePrices.empty()) {
        root.Field("ExpandBasePrices").Error("land needs a base price");
    }

    ContentNode regionsField = root.Field("ExpandMapDefaultDatas");
    std::vector<ContentNode> entries = root.Array("ExpandMapDefaultDatas");
    // Holds the path of each kept region at the same index as the region itself, for the overlap
    // message. Both lists must grow together, and the region list has to be empty when loading
    // begins.
    std::vector<std::string> paths;
    bool anyDefault = false;
    for (const ContentNode& entry : entries) {
        if (!entry.ExpectObject()) {
            continue;
        }
        World::ExpandMapData region;
        region.IsDefaultExpand = entry.Bool("IsDefaultExpand").value_or(false);
        region.IsUnlocked = entry.Bool("IsUnlocked").value_or(false);
        std::optional<Engine::Vec2Int> start = entry.Vec2Int("StartMatrixIndex");
        std::optional<Engine::Vec2Int> end = entry.Vec2Int("EndMatrixIndex");
        // Done before the skip below, so an entry with a missing corner still has its unknown
        // fields checked.
        entry.RejectUnknownFields();
        if (!start || !end) {
            continue;
        }
        region.StartMatrixIndex = *start;
        region.EndMatrixIndex = *end;
        if (start->x < 0 || start->y < 0) {
            entry.Field("StartMatrixIndex").Error("corner " + CellText(*start) + " is negative");
            continue;
        }
        // The end is exclusive, so a corner at 256 is allowed and its last cell is 255. With the
        // checks before and after, this also keeps the start below MAX_CORNER.
        if (end->x > MAX_CORNER || end->y > MAX_CORNER) {
            entry.Field("EndMatrixIndex")
                .Error("corner " + CellText(*end) + " lies beyond " + std::to_string(MAX_CORNER) + " cells");
            continue;
        }
        // Equal coordinates are refused too: from (12, 12) to (12, 24) there is no column and so
        // no cell.
        if (end->x <= start->x || end->y <= start->y) {
            entry.Field("EndMatrixIndex")
                .Error("the end corner " + CellText(*end) + " must lie past the start corner " +
                       CellText(*start) + " (the end is exclusive)");
            continue;
        }
        for (std::size_t i = 0; i < _data.ExpandMapDefaultDatas.size(); ++i) {
            const World::ExpandMapData& other = _data.ExpandMapDefaultDatas[i];
            // Regions overlap only if they meet on both axes. Neighbours may share an edge: 12 to
            // 24 and 24 to 36 do not overlap, because 24 < 24 is false.
            const bool overlap = start->x < other.EndMatrixIndex.x && other.StartMatrixIndex.x < end->x &&
                                 start->y < other.EndMatrixIndex.y && other.StartMatrixIndex.y < end->y;
            if (overlap) {
                entry.Error("region overlaps the region at " + paths[i]);
            }
        }
        // Reached only by regions that passed the corner checks, so a rejected default region does
        // not count as open land. An overlapping region is reported but still kept.
        anyDefault = anyDefault || region.IsDefaultExpand;
        paths.push_back(entry.Path());
        _data.ExpandMapDefaultDatas.push_back(region);
    }
    if (regionsField.Exists() && regionsField.Json()->is_array() && !anyDefault) {
        regionsField.Error("needs at least one region open from the start (IsDefaultExpand)");
    }
}

Engine::Vec2Int ExpansionContentSection::Extent() const {
    const auto& regions = _data.ExpandMapDefaultDatas;
    if (regions.empty()) {
        return {0, 0};
    }
    // Starting from the first region instead of zero measures from the lowest corner in use:
    // regions (12, 12) to (24, 24) and (24, 12) to (36, 24) give 24 by 12.
    Engine::Vec2Int low = regions.front().StartMatrixIndex;
    Engine::Vec2Int high = regions.front().EndMatrixIndex;
    for (const World::ExpandMapData& region : regions) {
        low = {std::min(low.x, region.StartMatrixIndex.x), std::min(low.y, region.StartMatrixIndex.y)};
        high = {std::max(high.x, region.EndMatrixIndex.x), std::max(high.y, region.EndMatrixIndex.y)};
    }
    // Kept regions have corners within 0 … MAX_CORNER, so the differences cannot overflow.
    return {high.x - low.x, high.y - low.y};
}

// Adds up the regions themselves, so gaps between them, which Extent includes, are not counted.
std::int64_t ExpansionContentSection::CellCount() const {
    std::int64_t cells = 0;
    for (const World::ExpandMapData& region : _data.ExpandMapDefaultDatas) {
        cells += region.CellCount();
    }
    return cells;
}

}  // namespace Mirewick
