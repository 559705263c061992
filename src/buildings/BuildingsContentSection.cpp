/*
 * Turns the JSON list of building variants into owned ID, data and effect objects, plus a
 * catalogue whose entries point at them. Problems are reported at the JSON node they come from and
 * reading goes on, so one load can report many. Load hands each entry to LoadVariant, which reads
 * the levels through LoadLevel and an effect through LoadEffect, and stores the results at its
 * very end. Item references need the items section to be loaded already; otherwise a null storage
 * is passed down. Validate works on what Load stored and compares it with the town's land.
 */
#include "buildings/BuildingsContentSection.h"

#include <limits>
#include <set>

#include "buildings/BuildingContentReaders.h"
#include "buildings/BuildingTemplateClass.h"
#include "buildings/SO_BuildingUniqueFunctionData_BankDeposit.h"
#include "buildings/SO_BuildingUniqueFunctionData_ClockTower.h"
#include "buildings/SO_BuildingUniqueFunctionData_FoodcartTrade.h"
#include "buildings/SO_BuildingUniqueFunctionData_ResidentHouse.h"
#include "core/ContentLoadContext.h"
#include "core/ContentReaders.h"
#include "persistence/ItemsContentSection.h"
#include "world/ExpansionContentSection.h"

namespace Mirewick {

namespace {

// Frogs read these destination IDs as "wander" and "pond"; a building may not carry them.
constexpr const char* RESERVED_DESTINATIONS[] = {"Destination_000", "Building_001"};

// Joins the names with commas for an error message; the separator is left out while the list is
// still empty, so the text does not begin with one.
std::string KnownTemplateList() {
    std::string list;
    for (std::string_view name : BuildingTemplateClass::NAMES) {
        list += (list.empty() ? "" : ", ") + std::string(name);
    }
    return list;
}

/// A per-level table indexed by level: element L for level L, so N levels need N + 1 elements.
/// Amounts lie within 0 … `maxAmount`.
std::vector<int> ReadLevelTable(const ContentNode& effect, const std::string& key, int levelCount,
                                int maxAmount = std::numeric_limits<std::int32_t>::max()) {
    // A bad element is reported and still takes its place, so later amounts keep their level: if
    // AsInt gives nothing for the middle element of three, the table reads 0, 0, 12 and level 2
    // still gets its 12.
    std::vector<int> table;
    ContentNode field = effect.Field(key);
    if (!field.Exists()) {
        effect.Field(key).Error("missing field");
        return table;
    }
    for (const ContentNode& element : field.Elements()) {
        std::optional<std::int32_t> amount = element.AsInt();
        // The default maximum is the largest 32-bit value, which no amount read here can exceed,
        // so the upper check matters only to callers that pass a limit of their own.
        if (amount && *amount < 0) {
            element.Error("amount must not be negative");
        } else if (amount && *amount > maxAmount) {
            element.Error("amount " + std::to_string(*amount) + " is more than " + std::to_string(maxAmount));
        }
        table.push_back(amount.value_or(0));
    }
    // Three levels need four elements, because element 0 belongs to no level. Only a short table
    // is reported; extra elements pass. The is_array test keeps a value of another type from being
    // called too short as well.
    if (field.Json()->is_array() && table.size() < static_cast<std::size_t>(levelCount) + 1) {
        field.Error("has " + std::to_string(table.size()) + " entries; a variant with " +
                    std::to_string(levelCount) + " levels needs " + std::to_string(levelCount + 1) +
                    " (element 0, then one per level)");
    }
    return table;
}

/// Reports every level from 1 to `levelCount` that has no entry, and entries for levels the
/// variant does not have.
void CheckLevelCoverage(const ContentNode& field, const std::vector<int>& levels,
                        const std::vector<ContentNode>& entries, int levelCount, const std::string& what) {
    // levels[i] is the level read from entries[i], so both lists must have the same length and
    // order. With three levels and {1, 3, 3}, the second 3 is reported as a repeat and level 2 as
    // having no entry.
    std::set<int> seen;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] < 1 || levels[i] > levelCount) {
            entries[i].Error("level " + std::to_string(levels[i]) + " does not exist (the variant has " +
                             std::to_string(levelCount) + " levels)");
        } else if (!seen.insert(levels[i]).second) {
            entries[i].Error("second " + what + " for level " + std::to_string(levels[i]));
        }
    }
    // Gaps make sense only for a real array; without this return a missing or mistyped field would
    // get one more error for every level.
    if (!field.Exists() || !field.Json()->is_array()) {
        return;
    }
    // A level out of range was not put into the set, so it cannot stand in for a real one: with
    // two levels, entries for 1 and 5 give an error for 5 and another for the absent 2.
    for (int level = 1; level <= levelCount; ++level) {
        if (seen.count(level) == 0) {
            field.Error("no " + what + " for level " + std::to_string(level));
        }
    }
}

}  // namespace

void BuildingsContentSection::Load(const ContentNode& root, ContentLoadContext& context) {
    auto* itemsSection = context.Section<ItemsContentSection>();
    const SO_PlayerItemDataStorage* items =
        itemsSection != nullptr && itemsSection->IsLoaded() ? &itemsSection->Storage() : nullptr;

    // Lives outside the loop because it has to see the IDs of all entries.
    ContentReaders::DuplicateIDs ids("variant ID");
    std::vector<ContentNode> entries = root.Array("Buildings");
    if (entries.empty() && root.Field("Buildings").Exists()) {
        root.Field("Buildings").Error("needs at least one building");
    }
    for (const ContentNode& entry : entries) {
        if (!entry.ExpectObject()) {
            continue;
        }
        std::optional<std::string> id = entry.String("VariantID");
        // A variant without a usable ID is still read, so that its other problems are reported.
        const bool keep = id.has_value() && ids.Add(*id, entry.Field("VariantID"));
        LoadVariant(entry, context, items, keep);
    }
}

// Builds the variant in local objects and moves them into the section's lists at the end. With
// `keep` false everything is still read and reported, then the locals are dropped. `keep` alone
// decides about storing: a variant with other errors goes into the catalogue too, with defaults
// for what could not be read.
void BuildingsContentSection::LoadVariant(const ContentNode& entry, ContentLoadContext& context,
                                          const SO_PlayerItemDataStorage* items, bool keep) {
    auto id = std::make_unique<SO_BuildingID>();
    // Takes the string straight from the JSON, because Load has already read this field through
    // String and a second call could report the same mistake again. A missing value, or one that
    // is not a string, becomes an empty ID.
    id->ID = entry.Field("VariantID").Json() != nullptr && entry.Field("VariantID").Json()->is_string()
                 ? entry.Field("VariantID").Json()->get<std::string>()
                 : "";
    for (const char* reserved : RESERVED_DESTINATIONS) {
        if (id->ID == reserved) {
            entry.Field("VariantID").Error("'" + id->ID + "' is reserved for frog destinations");
        }
    }
    if (entry.Has("VariantID") && id->ID.empty()) {
        entry.Field("VariantID").Error("empty variant ID");
    }
    id->BuildingName = entry.String("BuildingName").value_or("");
    if (entry.Has("BuildingName") && id->BuildingName.empty()) {
        entry.Field("BuildingName").Error("empty building name");
    }
    id->Description = entry.String("Description").value_or("");

    MapBuildingTemplateData buildingTemplate;
    // A plain pointer to the object that `id` owns. It stays valid when `id` is moved into _ids,
    // since moving a unique_ptr does not move the object.
    buildingTemplate.VariantID = id.get();
    buildingTemplate.Template = entry.String("Template").value_or("");
    // A missing class is read as an empty string; the Has test keeps it from being reported as an
    // unknown class too.
    if (entry.Has("Template") && !BuildingTemplateClass::IsKnown(buildingTemplate.Template)) {
        entry.Field("Template")
            .Error("unknown building class '" + buildingTemplate.Template + "' (one of " +
                   KnownTemplateList() + ")");
    }
    buildingTemplate.Footprint = BuildingContentReaders::ReadFootprint(entry);
    // The audience is read even on another class of building, so mistakes inside it show up in the
    // same load. An entry that is not an object adds no element.
    if (entry.Has("Audience")) {
        if (buildingTemplate.Template != "BuildingOpenTheater") {
            entry.Field("Audience").Error("only an open theater (BuildingOpenTheater) has an audience");
        }
        for (const ContentNode& seats : entry.Array("Audience")) {
            if (!seats.ExpectObject()) {
                continue;
            }
            MapBuildingTemplateData::AudienceData audience;
            audience.LevelBuilding = seats.Int("LevelBuilding").value_or(0);
            audience.FrogSprites =
                BuildingContentReaders::ReadVisitorTemplates(seats, "FrogSprites", context);
            seats.RejectUnknownFields();
            buildingTemplate.Audience.push_back(std::move(audience));
        }
    }

    auto data = std::make_unique<SO_BuildingGeneralData>();
    data->VariantID = id.get();
    ContentNode levelsField = entry.Field("DataPerLevels");
    std::vector<ContentNode> levels = entry.Array("DataPerLevels");
    // An empty list alone does not tell an empty array from a missing or mistyped field, so the
    // node itself is looked at before this message is given.
    if (levels.empty() && levelsField.Exists() && levelsField.Json()->is_array()) {
        levelsField.Error("needs at least one level");
    }
    // The position sets the level number, and a broken entry still adds a level, so
    // DataPerLevels[k] stays level k + 1.
    for (std::size_t k = 0; k < levels.size(); ++k) {
        data->DataPerLevels.push_back(LoadLevel(levels[k], static_cast<int>(k) + 1, context, items));
    }

    std::unique_ptr<SO_BuildingUniqueFunctionData> effect;
    ContentNode effectNode = entry.Field("UniqueEffect");
    const bool needsBank = buildingTemplate.Template == "BuildingBank";
    const bool needsFoodcart = buildingTemplate.Template == "BuildingFoodcart";
    if (effectNode.Exists()) {
        // The count is that of the authored array, which equals the number of levels stored above.
        // An effect that cannot be built comes back null, and the linking step below is then
        // skipped.
        effect = LoadEffect(effectNode, static_cast<int>(levels.size()), buildingTemplate.Template, items);
    } else if (needsBank || needsFoodcart) {
        effectNode.Error(std::string("a ") + buildingTemplate.Template + " needs a " +
                         (needsBank ? "BankDeposit" : "FoodcartTrade") + " effect");
    }
    // Comes after the last read of the entry and before the return for unkept variants, so their
    // stray fields are reported as well.
    entry.RejectUnknownFields();
    if (!keep) {
        return;
    }
    // The two links are set before the move, which leaves `effect` null.
    if (effect) {
        effect->BuildingID = id.get();
        data->UniqueEffect = effect.get();
        _effects.push_back(std::move(effect));
    }
    // Pushed in step with BuildingTemplateTemplates below. Validate pairs the two lists by index,
    // so a return between the pushes would tie later errors to the wrong variant.
    _footprintPaths.push_back(entry.Field("Footprint").Path());
    // Casting a null effect gives null, so variants without one are passed over. The effect's type
    // counts here, not the building class.
    if (auto* house = dynamic_cast<const SO_BuildingUniqueFunctionData_ResidentHouse*>(data->UniqueEffect)) {
        _residentHouses.push_back({house, effectNode.Field("_amountUpgradePerLevel").Path()});
    }
    _catalogue.BuildingTemplateTemplates.push_back(buildingTemplate);
    // The catalogue holds plain pointers, so the objects behind them must stay in _ids, _datas and
    // _effects for as long as it is used.
    _catalogue.BuildingDatas.push_back(data.get());
    _ids.push_back(std::move(id));
    _datas.push_back(std::move(data));
}

// Needs the lists that Load filled. Footprints come first because the return for absent land ends
// the whole method, not just the frog check.
void BuildingsContentSection::Validate(ContentLoadContext& context) {
    for (std::size_t i = 0; i < _footprintPaths.size(); ++i) {
        BuildingContentReaders::CheckFootprintFitsMap(context, FileName(), _footprintPaths[i],
                                                      _catalogue.BuildingTemplateTemplates[i].Footprint);
    }
    // Every frog a house brings is made as an object of its own; a town houses at most one per
    // cell of its land.
    const auto* land = context.Section<ExpansionContentSection>();
    if (land == nullptr || !land->IsLoaded()) {
        return;
    }
    const std::int64_t cells = land->CellCount();
    // The table index doubles as the last step of the JSON path, so an error names the exact
    // element. With 400 cells, 400 frogs pass and 401 are reported, in element 0 as well.
    for (const ResidentHouse& house : _residentHouses) {
        const std::vector<int>& frogs = house.effect->_amountUpgradePerLevel;
        for (std::size_t level = 0; level < frogs.size(); ++level) {
            if (frogs[level] > cells) {
                context.Errors().Add(FileName(), house.tablePath + "/" + std::to_string(level),
                                     std::to_string(frogs[level]) + " frogs are more than the town's " +
                                         std::to_string(cells) + " cells can house");
            }
        }
    }
}

// Sets the level number before anything can return, so even an entry that is not an object yields
// a level with the right number. Other values fall back to defaults when they cannot be read.
SO_BuildingDataPerLevel BuildingsContentSection::LoadLevel(const ContentNode& node, int expectedLevel,
                                                           ContentLoadContext& context,
                                                           const SO_PlayerItemDataStorage* items) {
    using namespace BuildingContentReaders;
    SO_BuildingDataPerLevel level;
    level.Level = expectedLevel;
    if (!node.ExpectObject()) {
        return level;
    }
    // The authored number is only compared: a 5 in the third entry is reported, and the stored
    // level stays 3.
    if (std::optional<std::int32_t> authored = node.Int("Level")) {
        if (*authored != expectedLevel) {
            node.Field("Level").Error("level " + std::to_string(*authored) + " out of order: expected " +
                                      std::to_string(expectedLevel));
        }
    }
    level.Prices = ContentReaders::ReadPrices(node, "Prices");
    level.ConstructionTime = node.Number("ConstructionTime").value_or(0.0);
    // Zero passes here, unlike a recipe's ProcessingTime below.
    if (level.ConstructionTime < 0.0) {
        node.Field("ConstructionTime").Error("construction time must not be negative");
    }
    level.SpriteOffset = node.Vec3("SpriteOffset", Engine::Vec3());
    level.SpriteScale = node.Vec3("SpriteScale", Engine::Vec3(1.0f, 1.0f, 1.0f));
    level.IncomeIndicatorPositionOffset = node.Vec3("IncomeIndicatorPositionOffset", Engine::Vec3());
    level.IncomeIndicatorRotation = static_cast<float>(node.Number("IncomeIndicatorRotation", 0.0));
    level.CraftingIndicatorPositionOffset = node.Vec3("CraftingIndicatorPositionOffset", Engine::Vec3());
    level.CraftingIndicatorRotation = static_cast<float>(node.Number("CraftingIndicatorRotation", 0.0));
    level.BuildingIcon = context.Picture(node, "BuildingIcon").value_or("");
    level.FrogSprites = ReadPictures(node, "FrogSprites", context);
    level.FrogVisitorsTemplates = ReadVisitorTemplates(node, "FrogVisitorsTemplates", context);
    level.IdleIncomeData = ReadIdleIncome(node, "IdleIncomeData");
    // Both checks take level.IdleIncomeData, so they must follow its reading.
    CheckPerSlot(node.Field("FrogVisitorsTemplates"), level.IdleIncomeData,
                 level.FrogVisitorsTemplates.size(), "visitor figures");
    CheckPerSlot(node.Field("FrogSprites"), level.IdleIncomeData, level.FrogSprites.size(), "frog sprites");

    for (const ContentNode& recipeNode : node.Array("CraftingDatas", false)) {
        if (!recipeNode.ExpectObject()) {
            continue;
        }
        CraftingBuildingData recipe;
        recipe.ProcessingTime = recipeNode.Number("ProcessingTime").value_or(0.0);
        // A missing time becomes 0.0, so Has limits this message to times that were given. The
        // negated comparison would also catch a NaN, which `<= 0.0` would let through.
        if (recipeNode.Has("ProcessingTime") && !(recipe.ProcessingTime > 0.0)) {
            recipeNode.Field("ProcessingTime").Error("a batch must take more than 0 seconds");
        }
        recipe.Prices = ContentReaders::ReadPrices(recipeNode, "Prices");
        for (const ContentNode& material : recipeNode.Array("Materials", false)) {
            // Only transfers that could be read are added, so Materials can be shorter than its
            // array and an index in it need not match the authored one.
            if (auto transfer = ContentReaders::ReadItemTransfer(material, items)) {
                recipe.Materials.push_back(*transfer);
            }
        }
        if (auto produced = ContentReaders::ReadItemTransfer(recipeNode.Field("ItemCollected"), items)) {
            recipe.ItemCollected = *produced;
        }
        recipe._sfxOnCraftingStarted = context.Sound(recipeNode, "_sfxOnCraftingStarted");
        recipe._sfxOnCraftingClaimed = context.Sound(recipeNode, "_sfxOnCraftingClaimed");
        recipeNode.RejectUnknownFields();
        level.CraftingDatas.push_back(recipe);
    }
    node.RejectUnknownFields();
    return level;
}

// Picks the effect class by "Type" and hands the new object to the caller, or null when the node
// is not an object or the type is missing or unknown. BuildingID is left to LoadVariant, which
// sets it only for a kept variant.
std::unique_ptr<SO_BuildingUniqueFunctionData> BuildingsContentSection::LoadEffect(
    const ContentNode& node, int levelCount, const std::string& templateClass,
    const SO_PlayerItemDataStorage* items) {
    if (!node.ExpectObject()) {
        return nullptr;
    }
    std::optional<std::string> type = node.String("Type");
    if (!type) {
        return nullptr;
    }
    // Reports a mismatch and lets reading go on, so the terms of a misplaced effect are checked
    // too. It dereferences `type`, so it may be called only after the null check above.
    auto requireClass = [&](const char* needed) {
        if (templateClass != needed) {
            node.Field("Type").Error("a " + *type + " effect works only on a " + needed + ", not on '" +
                                     templateClass + "'");
        }
    };

    std::unique_ptr<SO_BuildingUniqueFunctionData> result;
    if (*type == "ClockTower") {
        auto effect = std::make_unique<SO_BuildingUniqueFunctionData_ClockTower>();
        // Clock towers and resident houses share the field name and the reader. Only the tower has
        // a fixed limit to pass; the houses' limit depends on the land and is checked in Validate.
        effect->_amountUpgradePerLevel =
            ReadLevelTable(node, "_amountUpgradePerLevel", levelCount,
                           SO_BuildingUniqueFunctionData_ClockTower::MAX_IDLE_HOURS);
        result = std::move(effect);
    } else if (*type == "ResidentHouse") {
        auto effect = std::make_unique<SO_BuildingUniqueFunctionData_ResidentHouse>();
        effect->_amountUpgradePerLevel = ReadLevelTable(node, "_amountUpgradePerLevel", levelCount);
        result = std::move(effect);
    } else if (*type == "BankDeposit") {
        requireClass("BuildingBank");
        auto effect = std::make_unique<SO_BuildingUniqueFunctionData_BankDeposit>();
        effect->IncomeIndicator = node.String("IncomeIndicator").value_or("");
        if (node.Has("IncomeIndicator") && effect->IncomeIndicator.empty()) {
            node.Field("IncomeIndicator").Error("empty object template name");
        }
        std::vector<ContentNode> entries = node.Array("_depositData");
        std::vector<int> levels;
        for (const ContentNode& entry : entries) {
            // An entry that is not an object still adds default terms, so that `levels`, `entries`
            // and _depositData keep matching indexes.
            BankDepositData terms;
            if (entry.ExpectObject()) {
                terms.Level = entry.Int("Level").value_or(0);
                // A missing value becomes 1, the smallest allowed, which keeps the range checks
                // below from adding a second message. Level falls back to 0 instead, which
                // CheckLevelCoverage reports as not existing.
                terms.ClaimLongDay = entry.Int("ClaimLongDay").value_or(1);
                terms.ProfitPercent = static_cast<float>(entry.Number("ProfitPercent").value_or(0.0));
                terms.MaxDepositPebbles = entry.Int("MaxDepositPebbles").value_or(1);
                if (terms.ClaimLongDay < 1) {
                    entry.Field("ClaimLongDay").Error("a deposit runs at least 1 day");
                } else if (terms.ClaimLongDay > BankDepositData::MAX_CLAIM_DAYS) {
                    entry.Field("ClaimLongDay")
                        .Error("a deposit runs at most " + std::to_string(BankDepositData::MAX_CLAIM_DAYS) +
                               " days, not " + std::to_string(terms.ClaimLongDay));
                }
                if (terms.ProfitPercent < 0.0f) {
                    entry.Field("ProfitPercent").Error("profit must not be negative");
                }
                if (terms.MaxDepositPebbles < 1) {
                    entry.Field("MaxDepositPebbles").Error("the largest deposit must be at least 1");
                }
                entry.RejectUnknownFields();
            }
            levels.push_back(terms.Level);
            effect->_depositData.push_back(terms);
        }
        CheckLevelCoverage(node.Field("_depositData"), levels, entries, levelCount, "deposit terms");
        result = std::move(effect);
    } else if (*type == "FoodcartTrade") {
        requireClass("BuildingFoodcart");
        auto effect = std::make_unique<SO_BuildingUniqueFunctionData_FoodcartTrade>();
        std::vector<ContentNode> entries = node.Array("_foodcartDatas");
        std::vector<int> levels;
        for (const ContentNode& entry : entries) {
            // Follows the pattern of the deposit terms: the cooldown falls back to the allowed 1,
            // the level to the impossible 0, and a broken entry still takes its index.
            FoodcartData trade;
            if (entry.ExpectObject()) {
                trade.BuildingLevel = entry.Int("BuildingLevel").value_or(0);
                trade.RefreshCooldownInHours = entry.Int("RefreshCooldownInHours").value_or(1);
                if (trade.RefreshCooldownInHours < 1) {
                    entry.Field("RefreshCooldownInHours").Error("the offer lasts at least 1 hour");
                } else if (trade.RefreshCooldownInHours > FoodcartData::MAX_REFRESH_HOURS) {
                    entry.Field("RefreshCooldownInHours")
                        .Error("the offer lasts at most " + std::to_string(FoodcartData::MAX_REFRESH_HOURS) +
                               " hours, not " + std::to_string(trade.RefreshCooldownInHours));
                }
                ContentNode offersField = entry.Field("ItemData");
                std::vector<ContentNode> offers = entry.Array("ItemData");
                if (offers.empty() && offersField.Exists() && offersField.Json()->is_array()) {
                    offersField.Error("a food cart level needs at least one offer");
                }
                // Offers are not matched by index, so one that is not an object can be dropped.
                // One whose item or price cannot be read is still added, with the default in that
                // place.
                for (const ContentNode& offerNode : offers) {
                    if (!offerNode.ExpectObject()) {
                        continue;
                    }
                    TradeItemData offer;
                    if (auto sold = ContentReaders::ReadItemTransfer(offerNode.Field("playerItem"), items)) {
                        offer.playerItem = *sold;
                    }
                    ContentNode priceNode = offerNode.Field("price");
                    // The price reader is called only for a field that exists, so a missing one
                    // has to be reported here.
                    if (!priceNode.Exists()) {
                        priceNode.Error("missing field");
                    } else if (auto price = ContentReaders::ReadPaymentCurrency(priceNode)) {
                        offer.price = *price;
                    }
                    offerNode.RejectUnknownFields();
                    trade.ItemData.push_back(offer);
                }
                entry.RejectUnknownFields();
            }
            levels.push_back(trade.BuildingLevel);
            effect->_foodcartDatas.push_back(trade);
        }
        CheckLevelCoverage(node.Field("_foodcartDatas"), levels, entries, levelCount, "food cart trade");
        effect->RefreshNowPrices.Prices = ContentReaders::ReadPrices(node, "RefreshNowPrices", false);
        result = std::move(effect);
    } else {
        // Returns before RejectUnknownFields: without a known type none of the other fields has
        // been read, and the wrong type is the one thing to report.
        node.Field("Type").Error("unknown effect type '" + *type +
                                 "' (ClockTower, ResidentHouse, BankDeposit or FoodcartTrade)");
        return nullptr;
    }
    node.RejectUnknownFields();
    return result;
}

}  // namespace Mirewick
