#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ContentSection.h"
#include "core/IInteruptCase.h"
#include "persistence/SO_CurrencyType.h"
#include "milestones/SO_Milestone.h"
#include "milestones/SO_MilestoneRequirementType.h"
#include "milestones/SO_MilestoneRewardType.h"

namespace Mirewick {

class ContentNode;
class SO_ID;

/// "milestones.json": the milestone list in order, and the requirement, reward and currency
/// kinds its entries name.
///
///     { "RequirementTypes": [ { "ID": "Requirement_FrogCount", "RequirementName": "Frog_Came_To_Town" } ],
///       "FrogCountRequirementType": "Requirement_FrogCount",
///       "BuildingCountRequirementType": "Requirement_BuildingCount",
///       "RewardTypes": [ { "RewardID": "Milestone_Reward_Type_001", "RewardName": "Pebbles" } ],
///       "Currencies": [ { "CurrencyType": "Pebbles", "CurrencyImage": "ui/pebble.svg" } ],
///       "MilestoneTutorial": "Milestone", "PriorityLevel": "Normal",
///       "Sounds": { "_sfxOnMilestoneReached": "…", "_sfxOnMilestoneButtonClicked": "…",
///                   "_sfxOnOpenUI": "…", "_sfxOnCloseUI": "…" },
///       "Milestones": [ { "ID": "M01", "MilestoneName": "First Roof",
///           "MilestoneRequirement": [ { "Type": "SO_MilestoneRequirementBuildingCount",
///               "RequirementID": "M01_Buildings", "RequirementType": "Requirement_BuildingCount",
///               "Description": "Finish a building", "BuildingCount": 1, "Building": "Cafe" } ],
///           "MilestoneReward": [ { "Type": "SO_MilestoneRewardPebble", "RewardID": "M01_Pebbles",
///               "RewardType": "Milestone_Reward_Type_001", "PebbleReward": 500, "Currency": "Pebbles" } ] }
///               ] }
///
/// Requirement kinds: `SO_MilestoneRequirement_FrogCount` (`FrogCount`) and
/// `SO_MilestoneRequirementBuildingCount` (`BuildingCount`, optional `Building`: one variant
/// only). Reward kinds: `SO_MilestoneRewardPebble` (`PebbleReward`, `Currency`),
/// `SO_MilestoneReward_UnlockBuilding` (`UnlockedBuilding`), `SO_MilestoneRewardMaxBuilding`
/// (`Building`, `SlotIncrease`) and `SO_MilestoneRewardIncreaseBuildingUpgradeMaxLevel`
/// (`Building`, `LevelIncrease`).
///
/// Requirement and reward IDs are unique over the whole file: the panel finds an entry by its
/// ID, and progress of the current milestone must never land on another one's entry. A currency
/// reward takes one of the two currency reward types (its currency's), every other reward a
/// type that is not one. Each kind of requirement takes its own type, since progress events name
/// requirements by type. Across files: every building a reward names exists; a building is
/// unlocked at most once, and only one the shop sells locked; a building the shop sells locked
/// needs a milestone that unlocks it. The panel shows at most two requirements and three
/// rewards of each entry kind per milestone.
class MilestonesContentSection : public ContentSection {
public:
    static constexpr const char* FROG_COUNT_KIND = "SO_MilestoneRequirement_FrogCount";
    static constexpr const char* BUILDING_COUNT_KIND = "SO_MilestoneRequirementBuildingCount";
    static constexpr const char* PEBBLE_KIND = "SO_MilestoneRewardPebble";
    static constexpr const char* UNLOCK_BUILDING_KIND = "SO_MilestoneReward_UnlockBuilding";
    static constexpr const char* MAX_BUILDING_KIND = "SO_MilestoneRewardMaxBuilding";
    static constexpr const char* LEVEL_CAP_KIND = "SO_MilestoneRewardIncreaseBuildingUpgradeMaxLevel";
    /// What the milestone panel has room for.
    static constexpr std::size_t MAX_REQUIREMENTS = 2;
    static constexpr std::size_t MAX_REWARDS_PER_ROW = 3;

    std::string FileName() const override { return "milestones.json"; }
    void Load(const ContentNode& root, ContentLoadContext& context) override;
    void Validate(ContentLoadContext& context) override;

    /// Every milestone, in order: the position is the milestone index.
    std::vector<const SO_Milestone*> Milestones() const;
    const SO_MilestoneRequirementType* FrogCountRequirementType() const { return _frogCountType; }
    const SO_MilestoneRequirementType* BuildingCountRequirementType() const { return _buildingCountType; }
    /// Null when the content names none.
    const SO_ID* MilestoneTutorial() const { return _milestoneTutorial; }
    IInteruptCase::Priority_Level PriorityLevel() const { return _priorityLevel; }

    const SO_ID* SfxOnMilestoneReached() const { return _sfxOnMilestoneReached; }
    const SO_ID* SfxOnMilestoneButtonClicked() const { return _sfxOnMilestoneButtonClicked; }
    const SO_ID* SfxOnOpenUI() const { return _sfxOnOpenUI; }
    const SO_ID* SfxOnCloseUI() const { return _sfxOnCloseUI; }

private:
    struct Where {
        std::string path;
        std::string buildingID;
    };

    void LoadTypes(const ContentNode& root, ContentLoadContext& context);
    void LoadMilestone(const ContentNode& entry, ContentLoadContext& context);
    std::unique_ptr<MilestoneRequirementBase> ReadRequirement(const ContentNode& entry,
                                                              ContentLoadContext& context);
    std::unique_ptr<MilestoneRewardBase> ReadReward(const ContentNode& entry, ContentLoadContext& context);
    const SO_MilestoneRequirementType* FindRequirementType(const std::string& id) const;
    const SO_MilestoneRewardType* FindRewardType(const std::string& id) const;
    const SO_CurrencyType* FindCurrency(PaymentCurrency::Currency_ID id) const;

    std::vector<std::unique_ptr<SO_MilestoneRequirementType>> _requirementTypes;
    std::vector<std::unique_ptr<SO_MilestoneRewardType>> _rewardTypes;
    std::vector<std::unique_ptr<SO_CurrencyType>> _currencies;
    std::vector<std::unique_ptr<SO_Milestone>> _milestones;
    const SO_MilestoneRequirementType* _frogCountType = nullptr;
    const SO_MilestoneRequirementType* _buildingCountType = nullptr;
    const SO_ID* _milestoneTutorial = nullptr;
    IInteruptCase::Priority_Level _priorityLevel = IInteruptCase::Priority_Level::Normal;
    const SO_ID* _sfxOnMilestoneReached = nullptr;
    const SO_ID* _sfxOnMilestoneButtonClicked = nullptr;
    const SO_ID* _sfxOnOpenUI = nullptr;
    const SO_ID* _sfxOnCloseUI = nullptr;

    /// Where each unlock reward is, for the checks against the shop.
    std::vector<Where> _unlocks;
    std::vector<std::string> _requirementIDs;
    std::vector<std::string> _rewardIDs;
};

}  // namespace Mirewick
