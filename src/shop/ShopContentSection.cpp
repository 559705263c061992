/*
 * Turns the parsed shop content into the goods lists, prices, purchase effects and building limits
 * that the shop reads. Entries refer to buildings, decorations, ponds and items by ID, so the
 * sections holding those have to be loaded earlier; an entry whose building, decoration or pond
 * cannot be found is dropped. The section owns the created objects through unique pointers while
 * its public lists hold raw pointers to them, so it must outlive the readers of those lists. A bad
 * entry is skipped and reading goes on, which lets one load collect several mistakes.
 */
#include "shop/ShopContentSection.h"

#include <algorithm>
#include <set>

#include "buildings/BuildingsContentSection.h"
#include "buildings/DecorationsContentSection.h"
#include "core/ContentLoadContext.h"
#include "core/ContentNode.h"
#include "core/ContentReaders.h"
#include "persistence/ItemsContentSection.h"
#include "ponds/PondsContentSection.h"
#include "ponds/SO_PondID.h"
#include "shop/SO_PurchasingBackpackItemsAction.h"
#include "shop/SO_PurchasingPebblesAction.h"
#include "world/SO_BuildingID.h"
#include "world/SO_DecorationID.h"

namespace Mirewick {

namespace {

// Turns a footprint in cells into a picture size: a 2 × 3 building gets 256 × 480 pixels, the
// height being 3 × 128 + 96.
constexpr int PIXELS_PER_CELL = 128;
// Pictures rise above their footprint: buildings by 96 pixels, decorations by 64.
constexpr int BUILDING_PICTURE_HEADROOM = 96;
// A 1 × 1 decoration gets a picture of 128 × 192 pixels this way.
constexpr int DECORATION_PICTURE_HEADROOM = 64;
constexpr Engine::Vec2Int ITEM_ICON_SIZE{96, 96};

/// Whether a file already reported problems of its own: references into it are then not
/// reported again, so one mistake is listed once.
bool HasProblems(ContentLoadContext& context, const std::string& file) {
    // Looks only at the errors collected so far, so the answer for a file counts once that file
    // has been read.
    const auto& all = context.Errors().All();
    return std::any_of(all.begin(), all.end(), [&](const ContentError& e) { return e.file == file; });
}

// These texts are compared with `_itemType` in the content, so changing one changes what the file
// must contain.
const char* KindName(SO_GridShopItem::GridItemType kind) {
    switch (kind) {
        case SO_GridShopItem::GridItemType::Pond:
            return "Pond";
        case SO_GridShopItem::GridItemType::Building:
            return "Building";
        case SO_GridShopItem::GridItemType::Decoration:
            return "Decoration";
    }
    return "";
}

// Gives the first entry with this ID, or null when the section is absent or nothing matches. Null
// entries and entries without a variant are stepped over, so a caller may use VariantID of the
// result without testing it.
const SO_BuildingGeneralData* FindBuilding(const BuildingsContentSection* section, const std::string& id) {
    if (section == nullptr) {
        return nullptr;
    }
    for (const SO_BuildingGeneralData* data : section->Catalogue().BuildingDatas) {
        if (data && data->VariantID && data->VariantID->ID == id) {
            return data;
        }
    }
    return nullptr;
}

// The same search as FindBuilding, with the same guarantees, over the decoration catalogue.
const SO_DecorationGeneralData* FindDecoration(const DecorationsContentSection* section,
                                               const std::string& id) {
    if (section == nullptr) {
        return nullptr;
    }
    for (const SO_DecorationGeneralData* data : section->Catalogue().DecorationDataCollections) {
        if (data && data->VariantID && data->VariantID->ID == id) {
            return data;
        }
    }
    return nullptr;
}

// Ponds are matched on the VariantID text of their PondID, unlike the other two kinds, which
// compare the ID inside VariantID.
const SO_PondTilesData* FindPond(const PondsContentSection* section, const std::string& id) {
    if (section == nullptr) {
        return nullptr;
    }
    for (const SO_PondTilesData* data : section->Catalogue().PondsTiles) {
        if (data && data->PondID && data->PondID->VariantID == id) {
            return data;
        }
    }
    return nullptr;
}

}  // namespace

// Reads the limits and the four lists, then compares the limits with the buildings on sale, which
// needs both. The lists are only appended to, so this expects a section that has not been loaded
// before.
void ShopContentSection::Load(const ContentNode& root, ContentLoadContext& context) {
    LoadMilestoneData(root, context);
    LoadGridItems(root, "BuildingShopData", SO_GridShopItem::GridItemType::Building, _buildingShopData,
                  context);
    LoadGridItems(root, "DecorationShopData", SO_GridShopItem::GridItemType::Decoration, _decorationShopData,
                  context);
    LoadGridItems(root, "PondShopData", SO_GridShopItem::GridItemType::Pond, _pondShopData, context);
    LoadShopItems(root, context);

    // A building on sale without a limit would stay at "Max Amount" for ever.
    std::set<std::string> limited;
    for (const MilestoneShopBuildingData& entry : _milestoneData.MilestoneDatas) {
        // BuildingID cannot be null here: LoadMilestoneData takes it from an entry that
        // FindBuilding matched through that very pointer.
        limited.insert(entry.BuildingID->ID);
    }
    // Skipped once shop.json has a problem: a limit entry dropped for another mistake would
    // otherwise be reported a second time as missing.
    if (!HasProblems(context, FileName())) {
        // `_buildingEntryPaths` runs parallel to the building list, so the same index gives the
        // place in the file to name in the error.
        for (std::size_t i = 0; i < _buildingShopData.GridShopItems.size(); ++i) {
            const std::string id = _buildingShopData.GridShopItems[i]->GetItemID();
            if (!limited.count(id)) {
                context.Errors().Add(
                    FileName(), _buildingEntryPaths[i],
                    "building '" + id + "' is on sale but has no entry in ShopMilestoneData");
            }
        }
    }

    // The sounds may be left out altogether; the four IDs then stay null.
    ContentNode sounds = root.Field("Sounds");
    if (sounds.Exists() && sounds.ExpectObject()) {
        _sfxOnGridItemSelectedFromShop = context.Sound(sounds, "_sfxOnGridItemSelectedFromShop");
        _sfxOnItemPurchase = context.Sound(sounds, "_sfxOnItemPurchase");
        _sfxOnOpenUI = context.Sound(sounds, "_sfxOnOpenUI");
        _sfxOnCloseUI = context.Sound(sounds, "_sfxOnCloseUI");
        sounds.RejectUnknownFields();
    }
}

void ShopContentSection::LoadMilestoneData(const ContentNode& root, ContentLoadContext& context) {
    const auto* buildings = context.Section<BuildingsContentSection>();
    // An unknown ID is reported only if the buildings were loaded without problems. Otherwise the
    // building may be absent because of a mistake already listed for its own file.
    const bool report = buildings && buildings->IsLoaded() && !HasProblems(context, buildings->FileName());
    ContentNode data = root.Field("ShopMilestoneData");
    if (!data.Exists()) {
        data.Error("missing field");
        return;
    }
    if (!data.ExpectObject()) {
        return;
    }
    ContentReaders::DuplicateIDs ids("building limit");
    for (const ContentNode& entry : data.Array("MilestoneDatas")) {
        if (!entry.ExpectObject()) {
            continue;
        }
        // All three fields are read before any is judged, so several mistakes in one entry come
        // out in the same load.
        std::optional<std::string> id = entry.String("BuildingID");
        std::optional<std::int32_t> amount = entry.Int("Amount");
        std::optional<bool> unlocked = entry.Bool("IsUnlocked");
        entry.RejectUnknownFields();
        // Zero is accepted: such a building has no copies to buy until its amount is raised.
        if (amount && *amount < 0) {
            entry.Field("Amount").Error("a building limit must not be negative");
            continue;
        }
        if (!id || !amount || !unlocked) {
            continue;
        }
        const SO_BuildingGeneralData* building = FindBuilding(buildings, *id);
        if (building == nullptr) {
            if (report) {
                entry.Field("BuildingID").Error("unknown building variant ID '" + *id + "'");
            }
            continue;
        }
        // Tested last, so an entry rejected above does not claim its ID and a later valid one can
        // still be used.
        if (!ids.Add(*id, entry.Field("BuildingID"))) {
            continue;
        }
        // The stored pointer is the catalogue's own variant ID, not a copy made from the text in
        // the file.
        _milestoneData.MilestoneDatas.push_back({building->VariantID, *amount, *unlocked});
    }
    data.RejectUnknownFields();
}

// Serves all three grid lists. `kind` decides which `_itemType` is required, which field holds the
// ID and which catalogue is searched; `into` receives raw pointers, while `_gridItems` owns the
// items of all the lists together.
void ShopContentSection::LoadGridItems(const ContentNode& root, const std::string& key,
                                       SO_GridShopItem::GridItemType kind, SO_ShopData& into,
                                       ContentLoadContext& context) {
    const auto* buildings = context.Section<BuildingsContentSection>();
    const auto* decorations = context.Section<DecorationsContentSection>();
    const auto* ponds = context.Section<PondsContentSection>();

    ContentNode list = root.Field(key);
    if (!list.Exists()) {
        list.Error("missing field");
        return;
    }
    if (!list.ExpectObject()) {
        return;
    }
    ContentReaders::DuplicateIDs ids("shop entry");
    for (const ContentNode& entry : list.Array("GridShopItems")) {
        if (!entry.ExpectObject()) {
            continue;
        }
        std::optional<std::string> type = entry.String("_itemType");
        if (!type) {
            continue;
        }
        // A "Decoration" entry in BuildingShopData, for example, is reported and skipped before
        // its other fields are looked at.
        if (*type != KindName(kind)) {
            entry.Field("_itemType")
                .Error("expected \"" + std::string(KindName(kind)) + "\" in " + key + ", found \"" + *type +
                       "\"");
            continue;
        }
        // The field name follows from the list being read; by now the entry's own type is known to
        // agree with it.
        const char* dataKey = kind == SO_GridShopItem::GridItemType::Building     ? "buildingData"
                              : kind == SO_GridShopItem::GridItemType::Decoration ? "decorationData"
                                                                                  : "pondTilesData";
        const ContentNode idNode = entry.Field(dataKey);
        const std::optional<std::string> id = entry.String(dataKey);
        std::unique_ptr<SO_GridShopItem> item;
        if (id && kind == SO_GridShopItem::GridItemType::Building) {
            if (const SO_BuildingGeneralData* data = FindBuilding(buildings, *id)) {
                // `buildings` cannot be null here, since FindBuilding finds nothing without a
                // section.
                const MapBuildingTemplateData* shape = buildings->Catalogue().GetBuildingTemplateByID(*id);
                // Without a template the building counts as one cell, which gives a picture of 128
                // × 224 pixels.
                const Engine::Vec2Int footprint = shape ? shape->Footprint : Engine::Vec2Int(1, 1);
                item = std::make_unique<SO_GridShopItem>(SO_GridShopItem::ForBuilding(
                    *data, {footprint.x * PIXELS_PER_CELL,
                            footprint.y * PIXELS_PER_CELL + BUILDING_PICTURE_HEADROOM}));
            } else if (buildings && !HasProblems(context, buildings->FileName())) {
                idNode.Error("unknown building variant ID '" + *id + "'");
            }
        } else if (id && kind == SO_GridShopItem::GridItemType::Decoration) {
            if (const SO_DecorationGeneralData* data = FindDecoration(decorations, *id)) {
                const MapDecorationTemplateData* shape =
                    decorations->Catalogue().GetDecorationTemplateByID(*id);
                const Engine::Vec2Int footprint = shape ? shape->Footprint : Engine::Vec2Int(1, 1);
                item = std::make_unique<SO_GridShopItem>(SO_GridShopItem::ForDecoration(
                    *data, {footprint.x * PIXELS_PER_CELL,
                            footprint.y * PIXELS_PER_CELL + DECORATION_PICTURE_HEADROOM}));
            } else if (decorations && !HasProblems(context, decorations->FileName())) {
                idNode.Error("unknown decoration variant ID '" + *id + "'");
            }
        } else if (id) {
            // Pond is the only kind left at this point; it is made without a picture size.
            if (const SO_PondTilesData* data = FindPond(ponds, *id)) {
                item = std::make_unique<SO_GridShopItem>(SO_GridShopItem::ForPond(*data));
            } else if (ponds && !HasProblems(context, ponds->FileName())) {
                idNode.Error("unknown pond variant ID '" + *id + "'");
            }
        }
        entry.RejectUnknownFields();
        // `item` is tested first because it exists only if `id` holds a value, so the dereference
        // is never reached with an empty one.
        if (!item || !ids.Add(*id, idNode)) {
            continue;
        }
        // Added only together with the item itself, which keeps the paths in step with the
        // building list that Load walks by index.
        if (kind == SO_GridShopItem::GridItemType::Building) {
            _buildingEntryPaths.push_back(idNode.Path());
        }
        // The raw pointer has to be taken before the move empties `item`. It stays valid as
        // `_gridItems` grows, since only the unique pointers are relocated, not the items.
        into.GridShopItems.push_back(item.get());
        _gridItems.push_back(std::move(item));
    }
    list.RejectUnknownFields();
}

// Keeps an entry only when its name, icon, price and action could all be read, but reads every
// part first, so that each can report its own mistake.
void ShopContentSection::LoadShopItems(const ContentNode& root, ContentLoadContext& context) {
    ContentNode list = root.Field("ItemShopData");
    if (!list.Exists()) {
        list.Error("missing field");
        return;
    }
    if (!list.ExpectObject()) {
        return;
    }
    for (const ContentNode& entry : list.Array("ShopItems")) {
        if (!entry.ExpectObject()) {
            continue;
        }
        std::optional<std::string> name = entry.String("ItemName");
        std::optional<std::string> icon = context.Picture(entry, "ItemIcon");
        const std::string description = entry.String("ItemDescription", "");

        // Created on the heap at once because the shop item stores its address; moving the unique
        // pointer into `_prices` later does not change that address. For a rejected entry it is
        // freed at the end of the loop pass.
        auto price = std::make_unique<SO_PurchaseItemData>();
        ContentNode priceNode = entry.Field("_itemData");
        bool priced = false;
        if (!priceNode.Exists()) {
            priceNode.Error("missing field");
        } else if (priceNode.ExpectObject()) {
            price->Prices = ContentReaders::ReadPrices(priceNode, "Prices");
            priceNode.RejectUnknownFields();
            priced = !price->Prices.empty();
            // An empty price is reported here only if the field is present, so a missing one gets
            // no second message from this check.
            if (!priced && priceNode.Field("Prices").Exists()) {
                // The wallet takes an empty price for nothing.
                priceNode.Field("Prices").Error("a shop item needs a price");
            }
        }
        // Read even if the name or price has already failed, so mistakes in the action are found
        // too. A valid action then stays in `_actions` although no item refers to it.
        const SO_AbstactItemsPurchasingAction* action = LoadAction(entry.Field("_purchasingAction"), context);
        entry.RejectUnknownFields();

        if (name && name->empty()) {
            entry.Field("ItemName").Error("empty item name");
            continue;
        }
        if (!name || !icon || !priced || action == nullptr) {
            continue;
        }
        auto item = std::make_unique<SO_ShopItem>(price.get(), action);
        item->ItemName = *name;
        item->ItemIcon = Engine::Sprite(*icon, ITEM_ICON_SIZE);
        item->ItemDescription = description;
        _itemShopData.ShopItems.push_back(item.get());
        _shopItems.push_back(std::move(item));
        _prices.push_back(std::move(price));
    }
    list.RejectUnknownFields();
}

// Builds the effect named by `Type` and returns a pointer owned by `_actions`, or null if the
// effect cannot be used. Null makes LoadShopItems drop the whole entry.
const SO_AbstactItemsPurchasingAction* ShopContentSection::LoadAction(const ContentNode& node,
                                                                      ContentLoadContext& context) {
    if (!node.Exists()) {
        node.Error("missing field");
        return nullptr;
    }
    if (!node.ExpectObject()) {
        return nullptr;
    }
    std::optional<std::string> type = node.String("Type");
    if (!type) {
        return nullptr;
    }
    if (*type == PEBBLES_ACTION) {
        auto action = std::make_unique<SO_PurchasingPebblesAction>();
        action->ItemsPurchased = ContentReaders::ReadPrices(node, "ItemsPurchased");
        node.RejectUnknownFields();
        // One positive amount is enough: amounts of 0 and 50 pass, while an empty list or one
        // holding only zeros does not.
        const bool paysAnything = std::any_of(action->ItemsPurchased.begin(), action->ItemsPurchased.end(),
                                              [](const PaymentCurrency& p) { return p.Price > 0; });
        if (!paysAnything) {
            if (node.Field("ItemsPurchased").Exists()) {
                node.Field("ItemsPurchased").Error("a currency pack must pay out something");
            }
            return nullptr;
        }
        _actions.push_back(std::move(action));
        return _actions.back().get();
    }
    if (*type == BACKPACK_ACTION) {
        const auto* items = context.Section<ItemsContentSection>();
        // Item IDs are checked against the storage only if the items file had no problems, for the
        // same reason as with the buildings.
        const SO_PlayerItemDataStorage* storage =
            items && items->IsLoaded() && !HasProblems(context, items->FileName()) ? &items->Storage()
                                                                                   : nullptr;
        auto action = std::make_unique<SO_PurchasingBackpackItemsAction>();
        bool ok = true;
        for (const ContentNode& line : node.Array("ItemsPurchased")) {
            std::optional<PlayerItemTransmissionData> transfer =
                ContentReaders::ReadItemTransfer(line, storage);
            if (transfer) {
                action->ItemsPurchased.push_back(*transfer);
            } else {
                // One bad line spoils the bundle, yet the loop goes on so that the lines after it
                // are checked as well.
                ok = false;
            }
        }
        node.RejectUnknownFields();
        if (action->ItemsPurchased.empty()) {
            // If a line has failed, the list is empty because of that, and a second message would
            // only repeat the mistake.
            if (ok && node.Field("ItemsPurchased").Exists()) {
                node.Field("ItemsPurchased").Error("a bundle must hold at least one item");
            }
            return nullptr;
        }
        // A bundle with some usable lines is still dropped whole, so the player is never sold less
        // than the file lists.
        if (!ok) {
            return nullptr;
        }
        _actions.push_back(std::move(action));
        return _actions.back().get();
    }
    node.Field("Type").Error("unknown purchasing action '" + *type + "' (" + PEBBLES_ACTION + " or " +
                             BACKPACK_ACTION + ")");
    return nullptr;  // its other fields mean nothing without a known type
}

}  // namespace Mirewick
