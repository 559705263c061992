#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buildings/UpgradeBuildingMilestoneData.h"
#include "core/ChannelTypes.h"
#include "core/TextFormat.h"
#include "core/Tr.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/ObjectTemplate.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiImage;
class UiText;
}  // namespace Engine

namespace Mirewick {

class ListingObjUI;
class SO_BuildingStaticDatas;
class SO_ID;
class UpgradeBuildingInfoSlotUI;
struct SO_BuildingDataPerLevel;

namespace World {
class MapBuilding;
}

/// The prompt that offers a building's next level when the player asks to upgrade it.
///
/// It opens in one of three looks, rebuilt from the building and the caps at each opening:
/// - upgrade available: what the next level changes (income, visit time, visitor slots,
///   recipes), its construction time, its price and the confirm button;
/// - locked: the same information, but instead of the confirm button the milestone level that
///   raises the cap;
/// - "Max Level": the variant has no further level, or its cap is reached and no milestone will
///   raise it.
/// Confirming runs the builder's upgrade (which charges the price and puts the building under
/// construction) and closes the prompt, whatever the builder decided.
class UpgradeBuildingPrompt : public Engine::Component {
public:
    static constexpr float DAY_TO_SECOND = float(TextFormat::DAY_TO_SECOND);
    static constexpr float HOURS_TO_SECOND = float(TextFormat::HOURS_TO_SECOND);
    static constexpr float MINUTES_TO_SECOND = float(TextFormat::MINUTES_TO_SECOND);
    static constexpr int MAX_ZERO_HELPER = int(TextFormat::MAX_ZERO_HELPER);
    static constexpr const char* ZERO_STR = TextFormat::ZERO_STR;
    static constexpr const char* UPGRADE_BUILDING_LEVEL_TITLE = TrMark("Upgrade level building");
    static constexpr const char* UPGRADE_LOCKED_STRING = TrMark("Unlock At Milestone Level ");
    static constexpr const char* MAX_LEVEL_MESSAGE = TrMark("Max Level");
    static constexpr int INITIALIZE_POOL_UI_SIZE = 5;

    static constexpr const char* INCOME_PEBBLES_TITLE = TrMark("Income Pebbles: ");
    static constexpr const char* INCOME_TIME_TITLE = TrMark("Income Time: ");
    static constexpr const char* VISITOR_CAPACITY_TITLE = TrMark("Visitor Capacity: ");
    static constexpr const char* CRAFTING_TITLE = TrMark("Crafing: ");
    static constexpr const char* NEW_CRAFTING_TITLE = TrMark("New Crafing: ");

    /// The prompt's pieces; any may be missing in a stripped-down scene.
    struct Authored {
        Engine::SceneObject* ui = nullptr;
        std::function<void()> animationPanel;
        Engine::UiText* titleText = nullptr;
        Engine::UiButton* confirmButton = nullptr;
        Engine::UiButton* closeButton = nullptr;
        Engine::SceneObject* timerGO = nullptr;
        Engine::UiText* timerPrintText = nullptr;
        Engine::SceneObject* lockedIndicator = nullptr;
        Engine::UiText* lockedText = nullptr;
        /// One information line; its object carries an `UpgradeBuildingInfoSlotUI`.
        Engine::ObjectTemplate slotTemplate;
        Engine::SceneObject* slotListParent = nullptr;
        ListingObjUI* pebblesPriceTag = nullptr;
        ListingObjUI* shinyPebblesPriceTag = nullptr;
        /// The picture of the level the prompt is about (the next one, or the last at the cap).
        Engine::UiImage* buildingIcon = nullptr;
        /// The building's name and the levels concerned: "Lily Cafe  Lv.1 > Lv.2".
        Engine::UiText* buildingNameText = nullptr;
        const SO_BuildingStaticDatas* mapBuildingStaticData = nullptr;
        const SO_ID* sfxOnOpenUI = nullptr;
        const SO_ID* sfxOnCloseUI = nullptr;
    };

    UpgradeBuildingPrompt() = default;
    explicit UpgradeBuildingPrompt(Authored authored);
    ~UpgradeBuildingPrompt() override;

    /// Follows the builder's upgrade requests, wires the close button, reads the saved caps and
    /// makes the first lines. Called once by start-up, before the milestones load.
    void Initialize();

    /// Opens the prompt for `building`; `onConfirmAction` is the builder's upgrade.
    void SetUpgradeBuildingPrompt(World::MapBuilding* building, Callback onConfirmAction);
    void SetActivePrompt(bool state);
    bool IsShowing() const { return _showing; }

    const UpgradeBuildingMilestoneData* Caps() const { return upgradeBuildingMilestoneData.get(); }
    UpgradeBuildingMilestoneData* Caps() { return upgradeBuildingMilestoneData.get(); }
    const std::vector<UpgradeBuildingInfoSlotUI*>& PoolSlots() const { return poolSlots; }

    /// "5(+2)", "10(-2)": the current value and the change; general decimal notation.
    static std::string ComparisonText(double current, double next);
    /// "01h:30m", "02d:03h", "05m:07s".
    static std::string ConstructionTimeText(double seconds);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    /// Hides every line and price tag and unbinds the confirm button.
    void ClearLook();
    void ShowMaxLevel(const SO_BuildingDataPerLevel* current, const std::string& name);
    void AddComparison(const std::string& title, double current, double next);
    UpgradeBuildingInfoSlotUI* GetSlot();
    void AddPoolSlots(int amount);
    void PlaySound(const SO_ID* sound) const;

    Authored _a;
    std::vector<UpgradeBuildingInfoSlotUI*> poolSlots;
    UpgradeBuildingInfoSlotUI* temporerSlot = nullptr;
    std::unique_ptr<UpgradeBuildingMilestoneData> upgradeBuildingMilestoneData;
    bool _showing = false;
    Engine::Subscription _onPrompt;
    Engine::Subscription _closeAction;
    Engine::Subscription _confirmAction;
};

}  // namespace Mirewick
