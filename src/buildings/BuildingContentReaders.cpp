/*
 * Turns the content records shared by buildings and decorations into plain data, reporting
 * mistakes on the content node where they occur. The readers do not stop at a mistake: they fall
 * back to a default or leave out the element and go on, so one pass can report several errors. The
 * two checks at the end compare values already read, a footprint with the town's grid and a number
 * of entries with the visitor slots.
 */
#include "buildings/BuildingContentReaders.h"

#include "core/ContentLoadContext.h"
#include "world/ExpansionContentSection.h"

namespace Mirewick::BuildingContentReaders {

IdleIncomeData ReadIdleIncome(const ContentNode& parent, const std::string& key) {
    IdleIncomeData income;
    ContentNode node = parent.Field(key);
    if (!node.Exists()) {
        // The missing field is reported only when the parent is an object; a parent of another
        // kind has no fields to miss. Either way the caller gets a default record.
        if (parent.IsObject()) {
            node.Error("missing field");
        }
        return income;
    }
    if (!node.ExpectObject()) {
        return income;
    }
    std::optional<bool> active = node.Bool("IsIdleIncomeActive");
    income.IsIdleIncomeActive = active.value_or(false);
    if (income.IsIdleIncomeActive) {
        // These reads pass no default, so an absent value is an error while income is active;
        // value_or only supplies something to carry on with.
        income.TimePerIncome = static_cast<float>(node.Number("TimePerIncome").value_or(0.0));
        income.IncomeAmount = static_cast<float>(node.Number("IncomeAmount").value_or(0.0));
        income.MaxCapacity = node.Int("MaxCapacity").value_or(0);
        income.MinIncomeCollect = node.Int("MinIncomeCollect").value_or(1);
        // Has keeps an absent field from being reported again by the range check. The negated
        // comparison also rejects NaN, which `TimePerIncome <= 0` would let through.
        if (node.Has("TimePerIncome") && !(income.TimePerIncome > 0.0f)) {
            node.Field("TimePerIncome").Error("a visit must last more than 0 seconds");
        }
        if (node.Has("IncomeAmount") && income.IncomeAmount < 0.0f) {
            node.Field("IncomeAmount").Error("income must not be negative");
        }
        if (node.Has("MaxCapacity") && income.MaxCapacity < 1) {
            node.Field("MaxCapacity").Error("an earning facility needs at least 1 visitor slot");
        }
    } else {
        // With income off the settings are optional, so each read names its own default and the
        // range checks above do not apply.
        income.TimePerIncome = static_cast<float>(node.Number("TimePerIncome", 0.0));
        income.IncomeAmount = static_cast<float>(node.Number("IncomeAmount", 0.0));
        income.MaxCapacity = node.Int("MaxCapacity", 0);
        income.MinIncomeCollect = node.Int("MinIncomeCollect", 1);
    }
    if (node.Has("MinIncomeCollect") && income.MinIncomeCollect < 1) {
        node.Field("MinIncomeCollect").Error("MinIncomeCollect must be at least 1");
    }
    node.RejectUnknownFields();
    return income;
}

std::vector<VisitorTemplateData> ReadVisitorTemplates(const ContentNode& parent, const std::string& key,
                                                      ContentLoadContext& context) {
    std::vector<VisitorTemplateData> visitors;
    for (const ContentNode& element : parent.Array(key, false)) {
        // An element that is not an object is skipped, so the result can be shorter than the
        // array, and later visitors move up one index.
        if (!element.ExpectObject()) {
            continue;
        }
        VisitorTemplateData visitor;
        visitor.FrogSprite = context.Picture(element, "FrogSprite").value_or("");
        visitor.LocalPosition = element.Vec3("LocalPosition").value_or(Engine::Vec3());
        element.RejectUnknownFields();
        visitors.push_back(visitor);
    }
    return visitors;
}

std::vector<std::string> ReadPictures(const ContentNode& parent, const std::string& key,
                                      ContentLoadContext& context) {
    std::vector<std::string> pictures;
    for (const ContentNode& element : parent.Array(key, false)) {
        std::optional<std::string> path = element.AsString();
        if (path) {
            // The picture check gives no result here, so the path is kept even if the check
            // reports it; only elements that are not strings are left out.
            context.CheckPicture(element, *path);
            pictures.push_back(*path);
        }
    }
    return pictures;
}

namespace {
std::string SizeText(Engine::Vec2Int size) {
    return std::to_string(size.x) + " × " + std::to_string(size.y);
}
}  // namespace

Engine::Vec2Int ReadFootprint(const ContentNode& entry) {
    const Engine::Vec2Int fallback(1, 1);
    const Engine::Vec2Int footprint = entry.Vec2Int("Footprint").value_or(fallback);
    constexpr int MAX_SIDE = ExpansionContentSection::MAX_CORNER;
    // One bad side rejects the whole size: 0 × 3 is reported and read as 1 × 1, not as 1 × 3.
    if (footprint.x < 1 || footprint.y < 1) {
        entry.Field("Footprint").Error("a footprint covers at least 1 × 1 cells");
        return fallback;
    }
    if (footprint.x > MAX_SIDE || footprint.y > MAX_SIDE) {
        entry.Field("Footprint")
            .Error("footprint " + SizeText(footprint) + " is larger than any town (at most " +
                   std::to_string(MAX_SIDE) + " cells a side)");
        return fallback;
    }
    return footprint;
}

void CheckFootprintFitsMap(ContentLoadContext& context, const std::string& file,
                           const std::string& footprintPath, Engine::Vec2Int footprint) {
    const auto* land = context.Section<ExpansionContentSection>();
    // The grid's size comes from the land section, so there is nothing to compare with until it
    // has loaded.
    if (land == nullptr || !land->IsLoaded()) {
        return;
    }
    const Engine::Vec2Int extent = land->Extent();
    // Each side is compared with its own axis, without turning the footprint: 5 × 2 on a grid of 4
    // × 6 is reported because 5 > 4. A side equal to the grid's passes.
    if (footprint.x > extent.x || footprint.y > extent.y) {
        context.Errors().Add(file, footprintPath,
                             "footprint " + SizeText(footprint) + " does not fit the town's grid of " +
                                 SizeText(extent) + " cells (" + land->FileName() + ")");
    }
}

void CheckPerSlot(const ContentNode& at, const IdleIncomeData& income, std::size_t count,
                  const std::string& what) {
    // The capacity must be above 0 before the cast, since a negative number would become a huge
    // size_t. With 3 slots, 2 entries are reported, while 3 or more pass.
    if (income.IsIdleIncomeActive && income.MaxCapacity > 0 &&
        count < static_cast<std::size_t>(income.MaxCapacity)) {
        at.Error(std::to_string(count) + " " + what + " for " + std::to_string(income.MaxCapacity) +
                 " visitor slots (MaxCapacity); needs one per slot");
    }
}

}  // namespace Mirewick::BuildingContentReaders
