/*
 * Turns the guests' part of the content into typed data: the centre's building and look, sounds,
 * reward types, currencies and the guests with their likes and rewards. Load drives it and passes
 * reward entries to ReadReward. A bad value is reported on its node and reading goes on, so one
 * load can show many problems; entries that cannot be used are left out. Buildings, items and
 * tutorials are looked up by ID in other sections, and an unknown ID is reported only if that
 * section loaded, so that one broken file does not cause errors here as well.
 */
#include "guests/GuestsContentSection.h"

#include <algorithm>
#include <set>

#include "buildings/BuildingsContentSection.h"
#include "buildings/SO_BuildingGeneralData.h"
#include "core/ContentLoadContext.h"
#include "core/ContentNode.h"
#include "core/ContentReaders.h"
#include "guests/SO_AnimalGuestRewardItem.h"
#include "guests/SO_AnimalGuestRewardPebble.h"
#include "persistence/ItemsContentSection.h"
#include "persistence/SO_PlayerItemDataStorage.h"
#include "tutorial/TutorialsContentSection.h"
#include "world/SO_BuildingID.h"

namespace Mirewick {

namespace {

constexpr Engine::Vec2Int GUEST_PIXELS{128, 128};
// The names serve twice, as keys in the content and as what Sound() compares with, so a renamed
// entry must change in its callers too.
const char* const SOUND_FIELDS[] = {"_sfxOnOpenUI",
                                    "_sfxOnCloseUI",
                                    "_sfxOnPlacingItemBoxClicked",
                                    "_sfxOnRemovePlacingItem",
                                    "_sfxOnPlacingItem",
                                    "_sfxOnCloseItemList",
                                    "_sfxOnConfirmPlacingItem",
                                    "_sfxOnClaimReward",
                                    "_sfxOnConfirmClaimReward"};

// A missing or unloaded section counts as a problem, and so does one with an error recorded
// against its file, since its catalogue may then lack entries.
bool HasProblems(ContentLoadContext& context, const ContentSection* section) {
    if (section == nullptr || !section->IsLoaded()) {
        return true;
    }
    const auto& all = context.Errors().All();
    return std::any_of(all.begin(), all.end(),
                       [&](const ContentError& e) { return e.file == section->FileName(); });
}

const SO_BuildingGeneralData* FindBuilding(const BuildingsContentSection* buildings, const std::string& id) {
    return buildings ? buildings->Catalogue().GetBuildingDataByID(id) : nullptr;
}

}  // namespace

// Gives null silently when the key is absent or the tutorials are not loaded, and null with an
// error when the ID is not among them.
const SO_ID* GuestsContentSection::Tutorial(const ContentNode& root, const std::string& key,
                                            ContentLoadContext& context) const {
    if (!root.Has(key)) {
        return nullptr;
    }
    const std::string id = root.String(key, "");
    if (const auto* tutorials = context.Section<TutorialsContentSection>()) {
        for (const SO_ID* tutorial : tutorials->All()) {
            if (tutorial->ID == id) {
                return tutorial;
            }
        }
        if (tutorials->IsLoaded()) {
            root.Field(key).Error("\"" + id + "\" is not one of the listed tutorials");
        }
    }
    return nullptr;
}

void GuestsContentSection::Load(const ContentNode& root, ContentLoadContext& context) {
    const auto* buildings = context.Section<BuildingsContentSection>();
    const auto* itemsSection = context.Section<ItemsContentSection>();
    const SO_PlayerItemDataStorage* items = itemsSection ? &itemsSection->Storage() : nullptr;

    // With an unknown variant, _guestCenterBuilding keeps the value it had.
    if (auto id = root.String("GuestCenterBuilding")) {
        if (const SO_BuildingGeneralData* data = FindBuilding(buildings, *id)) {
            _guestCenterBuilding = data->VariantID;
        } else if (buildings && buildings->IsLoaded()) {
            root.Field("GuestCenterBuilding").Error("unknown building variant \"" + *id + "\"");
        }
    }
    _matSlots = root.Int("MatSlots", 4);
    if (_matSlots < 1 || _matSlots > MAX_MAT_SLOTS) {
        root.Field("MatSlots").Error("a mat has 1 to " + std::to_string(MAX_MAT_SLOTS) + " places");
        // Reported, then brought into range so the code below can count on a valid number: 0
        // becomes 1.
        _matSlots = std::clamp(_matSlots, 1, MAX_MAT_SLOTS);
    }
    _look.matItemSprites = _matSlots;
    _look.guestStayTutorial = Tutorial(root, "GuestStayTutorial", context);
    _look.guestLeaveTutorial = Tutorial(root, "GuestLeaveTutorial", context);
    if (auto mat = context.Picture(root, "PicnicMat")) {
        _look.mat = Engine::Sprite(*mat, {192, 96});
    }
    if (auto gift = context.Picture(root, "RewardSprite")) {
        _look.rewardSprite = Engine::Sprite(*gift, {96, 96});
    }
    if (auto mark = context.Picture(root, "RewardMark")) {
        _look.rewardMark = Engine::Sprite(*mark, {96, 96});
    }

    // Both lists must be filled before the guests, because ReadReward looks up reward types and
    // currencies in them.
    _rewardTypes = ContentReaders::ReadRewardTypes<SO_AnimalGuestRewardType>(root);
    _currencies = SO_CurrencyType::ReadAll(root, context);

    ContentNode sounds = root.Field("Sounds");
    if (sounds.Exists() && sounds.ExpectObject()) {
        for (const char* field : SOUND_FIELDS) {
            _sounds.emplace_back(field, context.Sound(sounds, field));
        }
        sounds.RejectUnknownFields();
    }

    ContentReaders::DuplicateIDs guestIDs("guest");
    for (const ContentNode& entry : root.Array("Guests")) {
        if (!entry.ExpectObject()) {
            continue;
        }
        auto guest = std::make_unique<SO_AnimalGuest>();
        auto id = entry.String("ID");
        guest->GuestName = entry.String("GuestName", "");
        if (auto picture = context.Picture(entry, "GuestSprite")) {
            guest->GuestSprite = Engine::Sprite(*picture, GUEST_PIXELS);
        }
        guest->GuestScale = entry.Vec3("GuestScale", {1.0f, 1.0f, 1.0f});
        guest->SpawnDelay = float(entry.Number("SpawnDelay", 0.0));
        guest->StayDelay = float(entry.Number("StayDelay", 0.0));
        // A negative delay is reported, but the guest is still read.
        for (const char* key : {"SpawnDelay", "StayDelay"}) {
            if (entry.Number(key, 0.0) < 0.0) {
                entry.Field(key).Error("a delay cannot be negative");
            }
        }
        for (const ContentNode& like : entry.Array("FavouriteBuilding", false)) {
            if (!like.ExpectObject()) {
                continue;
            }
            GuestBuildingLike building;
            building.LikeScore = like.Int("LikeScore").value_or(0);
            const std::string buildingID = like.String("Building").value_or("");
            like.RejectUnknownFields();
            // A like with an unknown building is dropped while the guest stays, which can lower
            // the total worked out below.
            if (const SO_BuildingGeneralData* data = FindBuilding(buildings, buildingID)) {
                building.Building = data->VariantID;
                guest->FavouriteBuilding.push_back(building);
            } else if (buildings && buildings->IsLoaded()) {
                like.Field("Building").Error("unknown building variant \"" + buildingID + "\"");
            }
        }
        for (const ContentNode& like : entry.Array("FavouriteItem", false)) {
            if (!like.ExpectObject()) {
                continue;
            }
            GuestItemLike item;
            item.LikeScore = like.Int("LikeScore").value_or(0);
            const std::string itemID = like.String("Item").value_or("");
            like.RejectUnknownFields();
            if (const SO_PlayerItemData* data = items ? items->FindItem(itemID) : nullptr) {
                item.Item = data;
                guest->FavouriteItem.push_back(item);
            } else if (itemsSection && itemsSection->IsLoaded()) {
                like.Field("Item").Error("unknown item \"" + itemID + "\"");
            }
        }
        // Both lists are read the same way; an unusable reward is left out and the others stay.
        for (auto [key, list] : {std::pair{"StayRewardList", &guest->StayRewardList},
                                 std::pair{"LeaveRewardList", &guest->LeaveRewardList}}) {
            const std::vector<ContentNode> entries = entry.Array(key);
            for (const ContentNode& reward : entries) {
                if (auto read = ReadReward(reward, context)) {
                    list->push_back(std::move(read));
                }
            }
            // Entries left out for a problem of their own have been reported already.
            if (entries.empty() && entry.Has(key)) {
                entry.Field(key).Error("a guest leaves something: the list needs at least one reward");
            }
        }
        entry.RejectUnknownFields();
        // This check comes after the other fields have been read, so a guest with a missing or
        // repeated ID still has the problems in those fields reported before it is left out.
        if (!id || !guestIDs.Add(*id, entry.Field("ID"))) {
            continue;
        }
        guest->ID = *id;
        // The best a town can offer: every liked building, and the best liked item on every place.
        int best = 0;
        // Negative likes add nothing: 20 and -5 give 20, as the best town simply lacks the
        // disliked building.
        for (const GuestBuildingLike& like : guest->FavouriteBuilding) {
            best += std::max(0, like.LikeScore);
        }
        int bestItem = 0;
        for (const GuestItemLike& like : guest->FavouriteItem) {
            bestItem = std::max(bestItem, like.LikeScore);
        }
        // With likes of 10 for a building and 5 for the best item on 4 places, the sum is 10 + 20
        // = 30, which is still too low; a best item of 6 gives 34 and passes.
        best += bestItem * _matSlots;
        // Likes left out with a broken catalogue would make every guest look unreachable.
        if (best <= 30 && !HasProblems(context, buildings) && !HasProblems(context, itemsSection)) {
            // The guest is still added after this error.
            entry.Error("guest \"" + *id + "\" can never come: its likes add up to at most " +
                        std::to_string(best) + ", and a guest needs more than 30");
        }
        _guests.push_back(std::move(guest));
    }
    root.RejectUnknownFields();
}

// Gives the reward, or null when it cannot be used. Each kind is built in its own local object and
// moved into reward only once its values pass, so a null reward further down stands for refused
// values or a missing kind.
std::unique_ptr<AnimalGuestRewardBase> GuestsContentSection::ReadReward(const ContentNode& entry,
                                                                        ContentLoadContext& context) {
    if (!entry.ExpectObject()) {
        return nullptr;
    }
    auto kind = entry.String("Type");
    auto id = entry.String("RewardID");
    auto typeID = entry.String("RewardType");
    auto chance = entry.Number("ChancePercentage");
    std::unique_ptr<AnimalGuestRewardBase> reward;
    if (kind && *kind == ITEM_REWARD_KIND) {
        auto item = std::make_unique<SO_AnimalGuestRewardItem>();
        const auto* itemsSection = context.Section<ItemsContentSection>();
        const std::string itemID = entry.String("RewardItemData").value_or("");
        item->RewardItemData = itemsSection ? itemsSection->Storage().FindItem(itemID) : nullptr;
        item->RewardAmount = entry.Int("RewardAmount").value_or(0);
        // The amount is checked first, so with both values wrong only the amount is reported.
        if (item->RewardAmount < 1) {
            entry.Field("RewardAmount").Error("must be at least 1");
        } else if (item->RewardItemData == nullptr) {
            if (itemsSection && itemsSection->IsLoaded()) {
                entry.Field("RewardItemData").Error("unknown item \"" + itemID + "\"");
            }
        } else {
            reward = std::move(item);
        }
    } else if (kind && *kind == PEBBLE_REWARD_KIND) {
        auto pebbles = std::make_unique<SO_AnimalGuestRewardPebble>();
        const std::string name = entry.String("Currency", "Pebbles");
        const auto currency = SO_CurrencyType::FromName(name);
        pebbles->Type = currency ? SO_CurrencyType::Find(_currencies, *currency) : nullptr;
        pebbles->MinAmount = entry.Int("MinAmount").value_or(0);
        pebbles->MaxAmount = entry.Int("MaxAmount").value_or(0);
        // Type is null for an unknown name as well as for a known currency missing from the
        // content's list, so one message covers both. Equal bounds are fine: 5 to 5 passes, while
        // 5 to 4 is refused.
        if (pebbles->Type == nullptr) {
            entry.Field("Currency").Error("\"" + name + "\" is not one of the Currencies");
        } else if (pebbles->MinAmount < 1 || pebbles->MaxAmount < pebbles->MinAmount) {
            entry.Error("an amount from MinAmount (at least 1) to MaxAmount (not below it)");
        } else {
            reward = std::move(pebbles);
        }
    } else if (kind) {
        entry.Field("Type").Error("unknown reward kind \"" + *kind + "\"; expected " + ITEM_REWARD_KIND +
                                  " or " + PEBBLE_REWARD_KIND);
        // Returns before the check for unknown fields, which would otherwise complain about the
        // fields of a kind that this code does not read.
        return nullptr;
    }
    entry.RejectUnknownFields();
    // Tested only after the unknown-field check, so that a refused reward still gets its stray
    // fields reported.
    if (!reward || !id || !typeID || !chance) {
        return nullptr;
    }
    if (*chance <= 0.0) {
        entry.Field("ChancePercentage").Error("a chance above 0");
        return nullptr;
    }
    for (const auto& type : _rewardTypes) {
        if (type->RewardID == *typeID) {
            // The pointer leads into _rewardTypes, so those objects must stay alive as long as the
            // rewards do.
            reward->RewardType = type.get();
        }
    }
    if (reward->RewardType == nullptr) {
        entry.Field("RewardType").Error("\"" + *typeID + "\" is not one of the RewardTypes");
        return nullptr;
    }
    reward->RewardID = *id;
    reward->ChancePercentage = float(*chance);
    return reward;
}

// The section keeps ownership; the pointers hold as long as _guests keeps its elements. Guests
// come in the order of the content.
std::vector<const SO_AnimalGuest*> GuestsContentSection::Guests() const {
    std::vector<const SO_AnimalGuest*> all;
    for (const auto& guest : _guests) {
        all.push_back(guest.get());
    }
    return all;
}

// Null means either that no such field was read or that its sound was null;
// GuestUIManager::PlaySound treats null as silence.
const SO_ID* GuestsContentSection::Sound(const std::string& field) const {
    for (const auto& [name, sound] : _sounds) {
        if (name == field) {
            return sound;
        }
    }
    return nullptr;
}

}  // namespace Mirewick
