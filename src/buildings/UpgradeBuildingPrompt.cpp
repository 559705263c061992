/*
 * Shows what the next level of a building would bring and passes the player's confirmation back to
 * whoever asked. Initialize joins the event channel, loads the upgrade caps and fills a pool of
 * comparison lines. Each request then clears the earlier look, picks the max-level, locked or open
 * form, fills in rows, time and prices, and shows the panel last. SetActivePrompt is the one way
 * to open or close, and the `_showing` flag it keeps decides whether closing is announced. Most
 * authored parts may be missing and are checked before use.
 */
#include "buildings/UpgradeBuildingPrompt.h"

#include <charconv>
#include <utility>

#include "buildings/SO_BuildingDataPerLevel.h"
#include "buildings/SO_BuildingGeneralData.h"
#include "buildings/SO_BuildingStaticDatas.h"
#include "buildings/UpgradeBuildingInfoSlotUI.h"
#include "core/StaticEventsManager.h"
#include "core/StaticMilestoneManager.h"
#include "core/TextFormat.h"
#include "core/Tr.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "persistence/SO_PlayerItemData.h"
#include "shop/ListingObjUI.h"
#include "world/MapBuilding.h"
#include "world/SO_BuildingID.h"

namespace Mirewick {

namespace {

/// General decimal notation without trailing zeros: 60 → "60", 1.5 → "1.5", -15 → "-15".
std::string General(double value) {
    // Authored values are floats; printing the float keeps 1.5 from reading 1.5000000001.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<float>(value));
    // to_chars writes no terminating null, so the end comes from `result.ptr`.
    return std::string(buffer, result.ptr);
}

std::string ItemName(const PlayerItemTransmissionData& item) {
    return item.ItemData ? Tr(item.ItemData->Item_Name) : std::string();
}

/// A unit's letter in the player's language, without the space it has after a number.
std::string UnitLetter(const char* unit) {
    std::string letter = Tr(unit);
    // Only one leading space is removed: " h" becomes "h", and a translation without the space
    // stays whole. Testing for empty first keeps front() from being called on an empty string.
    return letter.empty() || letter.front() != ' ' ? letter : letter.substr(1);
}

}  // namespace

UpgradeBuildingPrompt::UpgradeBuildingPrompt(Authored authored) : _a(std::move(authored)) {}

UpgradeBuildingPrompt::~UpgradeBuildingPrompt() = default;

void UpgradeBuildingPrompt::OnCreate() {
    if (_a.ui) {
        _a.ui->SetActive(false);
    }
}

void UpgradeBuildingPrompt::OnDestroy() {
    // The callbacks behind these subscriptions capture `this`, so they are left before the prompt
    // goes away.
    _onPrompt.Leave();
    _closeAction.Leave();
    _confirmAction.Leave();
    upgradeBuildingMilestoneData.reset();
}

std::string UpgradeBuildingPrompt::ComparisonText(double current, double next) {
    const double difference = next - current;
    // The minus sign comes with the number, so only a rise needs a sign added: 12 to 18 reads
    // "12(+6)", and 60 to 45 reads "60(-15)".
    return General(current) + (difference > 0 ? "(+" : "(") + General(difference) + ")";
}

std::string UpgradeBuildingPrompt::ConstructionTimeText(double seconds) {
    // The shared split, with each unit's letter right after its number: "01h:30m".
    const TextFormat::TwoUnits parts = TextFormat::SplitTwoUnits(seconds);
    return TextFormat::PadTwoDigits(parts.big) + UnitLetter(parts.bigUnit) + ":" +
           TextFormat::PadTwoDigits(parts.small) + UnitLetter(parts.smallUnit);
}

void UpgradeBuildingPrompt::Initialize() {
    _onPrompt = StaticEventsManager::OnUpgradeBuildingPrompt.Subscribe(
        [this](World::MapBuilding* building, Callback onConfirm) {
            SetUpgradeBuildingPrompt(building, std::move(onConfirm));
        });
    if (_a.closeButton) {
        _closeAction = _a.closeButton->OnClick.Subscribe([this] { SetActivePrompt(false); });
    }
    upgradeBuildingMilestoneData = std::make_unique<UpgradeBuildingMilestoneData>();
    std::vector<std::string> variants;
    if (_a.mapBuildingStaticData) {
        for (const SO_BuildingGeneralData* general : _a.mapBuildingStaticData->BuildingDatas) {
            // Catalogue gaps are skipped; LoadData needs real IDs to build its save keys.
            if (general && general->VariantID) {
                variants.push_back(general->VariantID->ID);
            }
        }
    }
    upgradeBuildingMilestoneData->LoadData(variants);
    // A second Initialize keeps the lines already made instead of adding another set.
    if (poolSlots.empty()) {
        AddPoolSlots(INITIALIZE_POOL_UI_SIZE);
    }
}

void UpgradeBuildingPrompt::AddPoolSlots(int amount) {
    if (!_a.slotTemplate.IsValid()) {
        return;
    }
    for (int i = 0; i < amount; ++i) {
        Engine::SceneObject& row = GetScene().Instantiate(_a.slotTemplate, _a.slotListParent);
        auto* slot = row.GetComponentInChildren<UpgradeBuildingInfoSlotUI>(true);
        if (!slot) {
            Engine::Log::Error("The upgrade line template has no line component");
            // A row without the component could never be filled, so it is removed again. The loop
            // ends here because further copies of the same template would fail in the same way.
            row.Destroy();
            return;
        }
        slot->SetActive(false);
        poolSlots.push_back(slot);
    }
}

// Hands out the first idle line and enlarges the pool when all are in use. The second pass picks
// up a line just added; null means that growing brought none. The caller must activate the line
// before asking again, or it would get the same one twice.
UpgradeBuildingInfoSlotUI* UpgradeBuildingPrompt::GetSlot() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (UpgradeBuildingInfoSlotUI* slot : poolSlots) {
            if (!slot->IsActive()) {
                return slot;
            }
        }
        AddPoolSlots(INITIALIZE_POOL_UI_SIZE);
    }
    return nullptr;
}

void UpgradeBuildingPrompt::AddComparison(const std::string& title, double current, double next) {
    // Unchanged values take no line, so the list shows only what the upgrade alters.
    if (current == next) {
        return;
    }
    temporerSlot = GetSlot();
    if (!temporerSlot) {
        return;
    }
    temporerSlot->SetTitle(title);
    temporerSlot->SetIncreaseAmount(ComparisonText(current, next));
    temporerSlot->SetActive(true);
}

// Presents a building that cannot be upgraded further, hiding the button, lock and timer. It
// relies on the caller having cleared rows and price tags. `current` may be null when the
// catalogue lacks the level; the icon is then left as it was.
void UpgradeBuildingPrompt::ShowMaxLevel(const SO_BuildingDataPerLevel* current, const std::string& name) {
    if (_a.buildingNameText) {
        _a.buildingNameText->SetText(name);
    }
    if (_a.titleText) {
        _a.titleText->SetText(Tr(MAX_LEVEL_MESSAGE));
    }
    if (_a.confirmButton) {
        _a.confirmButton->SetVisible(false);
    }
    if (_a.lockedIndicator) {
        _a.lockedIndicator->SetActive(false);
    }
    if (_a.timerGO) {
        _a.timerGO->SetActive(false);
    }
    if (_a.buildingIcon && current) {
        _a.buildingIcon->SetSprite(Engine::Sprite(current->BuildingIcon));
    }
    SetActivePrompt(true);
}

void UpgradeBuildingPrompt::SetUpgradeBuildingPrompt(World::MapBuilding* building, Callback onConfirmAction) {
    if (!building || !building->BuildingVariantID() || !_a.mapBuildingStaticData) {
        return;
    }
    const SO_BuildingStaticDatas& catalogue = *_a.mapBuildingStaticData;
    const SO_BuildingID& variant = *building->BuildingVariantID();
    const int level = building->LevelBuilding();
    const int maxLevel = catalogue.GetBuildingMaxLevelByID(variant);
    // Without loaded milestone data every variant counts as capped at level 1.
    const int cap = upgradeBuildingMilestoneData
                        ? upgradeBuildingMilestoneData->GetCurrentMaxBuildingLevel(variant.ID)
                        : UpgradeBuildingMilestoneData::INITIALIZE_BUILDING_LEVEL;
    // The value -1 means that no milestone raises this variant's cap.
    const int milestone = StaticMilestoneManager::GetMilestoneLevelIncreaseBuildingLevel
                              ? StaticMilestoneManager::GetMilestoneLevelIncreaseBuildingLevel(variant.ID)
                              : -1;
    // Rows and price tags of an earlier opening go before anything is filled in.
    SetActivePrompt(false);

    const std::string levelName = Tr(variant.BuildingName) + "  " + Tr("Lv.") + std::to_string(level);
    const SO_BuildingDataPerLevel* current = catalogue.GetBuildingLevelDataByID(variant.ID, level);
    // Two cases end here: the content has no higher level, or the cap blocks the next one and no
    // milestone will lift it. An unknown variant has a maximum of 0 and so lands here as well. At
    // level 3 with cap 3, a milestone of 4 goes on to the locked form, while -1 stops.
    if (level >= maxLevel || (cap < level + 1 && milestone == -1)) {
        ShowMaxLevel(current, levelName);
        return;
    }
    const SO_BuildingDataPerLevel* next = catalogue.GetBuildingLevelDataByID(variant.ID, level + 1);
    if (!current || !next) {
        // The lookups logged which record is missing; there is nothing to offer.
        ShowMaxLevel(current, levelName);
        return;
    }
    if (_a.buildingNameText) {
        _a.buildingNameText->SetText(levelName + " > " + Tr("Lv.") + std::to_string(next->Level));
    }

    // With cap 3 and next level 4 the upgrade is locked: the gains and the price are still shown,
    // but the confirm button is hidden.
    const bool locked = cap < next->Level;
    if (_a.lockedIndicator) {
        _a.lockedIndicator->SetActive(locked);
    }
    if (locked && _a.lockedText) {
        // A locked upgrade has a milestone here, since -1 was sorted out above. The number shown
        // is one higher than the reported value: 4 reads as 5.
        _a.lockedText->SetText(Tr(UPGRADE_LOCKED_STRING) + std::to_string(milestone + 1));
    }
    if (_a.confirmButton) {
        _a.confirmButton->SetVisible(!locked);
    }

    const IdleIncomeData& now = current->IdleIncomeData;
    const IdleIncomeData& then = next->IdleIncomeData;
    // All lines are idle after the clearing above, so rows take them from the start of the pool in
    // the order of these calls.
    AddComparison(Tr(INCOME_PEBBLES_TITLE), now.IncomeAmount, then.IncomeAmount);
    AddComparison(Tr(INCOME_TIME_TITLE), now.TimePerIncome, then.TimePerIncome);
    AddComparison(Tr(VISITOR_CAPACITY_TITLE), now.MaxCapacity, then.MaxCapacity);

    // The second test covers a building that gains its first recipe with this upgrade. The loop
    // follows the next level's recipes, so one that exists only at the current level gets no row.
    if (building->IsCraftingBuilding() || !next->CraftingDatas.empty()) {
        for (const CraftingBuildingData& recipe : next->CraftingDatas) {
            const SO_PlayerItemData* item = recipe.ItemCollected.ItemData;
            const CraftingBuildingData* same = nullptr;
            for (const CraftingBuildingData& old : current->CraftingDatas) {
                // Recipes are matched by item ID, so their order may differ between levels. A
                // recipe without item data matches nothing and is listed as new.
                if (item && old.ItemCollected.ItemData &&
                    old.ItemCollected.ItemData->Item_ID == item->Item_ID) {
                    same = &old;
                    break;
                }
            }
            // A known recipe going from 2 to 3 items reads "2(+1)", and one with the same amount
            // gets no row. A recipe new at this level shows its plain amount instead, such as
            // "x2".
            if (same) {
                AddComparison(Tr(CRAFTING_TITLE) + ItemName(same->ItemCollected), same->ItemCollected.Amount,
                              recipe.ItemCollected.Amount);
                continue;
            }
            temporerSlot = GetSlot();
            if (!temporerSlot) {
                // Without a free line this recipe is left out, and the rest of the prompt is still
                // filled in.
                continue;
            }
            temporerSlot->SetTitle(Tr(NEW_CRAFTING_TITLE) + ItemName(recipe.ItemCollected));
            temporerSlot->SetIncreaseAmount(Tr("x") + std::to_string(recipe.ItemCollected.Amount));
            temporerSlot->SetActive(true);
        }
    }

    if (_a.timerPrintText) {
        _a.timerPrintText->SetText(ConstructionTimeText(next->ConstructionTime));
    }
    if (_a.timerGO) {
        _a.timerGO->SetActive(true);
    }
    if (_a.titleText) {
        _a.titleText->SetText(Tr(UPGRADE_BUILDING_LEVEL_TITLE));
    }
    if (_a.buildingIcon) {
        _a.buildingIcon->SetSprite(Engine::Sprite(next->BuildingIcon));
    }
    if (_a.confirmButton) {
        // The only action: the building the prompt was opened for, never an earlier one.
        _confirmAction = _a.confirmButton->OnClick.Subscribe([this, confirm = std::move(onConfirmAction)] {
            if (confirm) {
                confirm();
            }
            SetActivePrompt(false);
        });
    }
    // Must follow the clearing at the start, which hides both price tags.
    ListingObjUI::ShowPrices(next->Prices, _a.pebblesPriceTag, _a.shinyPebblesPriceTag);
    SetActivePrompt(true);
}

void UpgradeBuildingPrompt::PlaySound(const SO_ID* sound) const {
    if (sound) {
        StaticEventsManager::PlaySoundEffect.Invoke(sound);
    }
}

// Returns every line to the pool, hides the price tags and drops the confirm callback, so a click
// can no longer reach the building of an earlier opening.
void UpgradeBuildingPrompt::ClearLook() {
    for (UpgradeBuildingInfoSlotUI* slot : poolSlots) {
        slot->SetActive(false);
    }
    for (ListingObjUI* tag : {_a.pebblesPriceTag, _a.shinyPebblesPriceTag}) {
        if (tag) {
            tag->SetActive(false);
        }
    }
    _confirmAction.Leave();
}

void UpgradeBuildingPrompt::SetActivePrompt(bool state) {
    if (!state && !_showing) {
        // Clearing a prompt that is not up (before filling it) makes no sound and no busy change.
        ClearLook();
        return;
    }
    PlaySound(state ? _a.sfxOnOpenUI : _a.sfxOnCloseUI);
    // Sent for each opening and for each closing of a prompt that was up. Opening does not test
    // `_showing`, so SetUpgradeBuildingPrompt closes first; a request that arrives while the panel
    // is up therefore sends false and then true, which keeps the reports in pairs.
    StaticEventsManager::OnPanelActiveStateChange.Invoke(state);
    if (state) {
        if (_a.ui) {
            _a.ui->SetActive(true);
        }
        if (_a.animationPanel) {
            _a.animationPanel();
        }
        _showing = true;
        return;
    }
    ClearLook();
    if (_a.ui) {
        _a.ui->SetActive(false);
    }
    _showing = false;
}

}  // namespace Mirewick
