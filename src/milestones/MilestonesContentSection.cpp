/*
 * Turns the milestones' JSON into owned milestone, requirement and reward objects and checks them
 * against other content. Load reads the types first, because requirements and rewards are resolved
 * to type pointers while they are read. LoadMilestone then gathers what ReadRequirement and
 * ReadReward return and leaves out null results. A problem is reported and reading goes on, so one
 * run can show several. Validate works on what Load stored and compares it with the frog and shop
 * sections. The types sit behind unique_ptr, so plain pointers to them stay valid while the
 * vectors grow.
 */
#include "milestones/MilestonesContentSection.h"

#include <algorithm>
#include <set>

#include "buildings/BuildingsContentSection.h"
#include "buildings/MapBuildingTemplateData.h"
#include "buildings/SO_BuildingGeneralData.h"
#include "core/ContentLoadContext.h"
#include "core/ContentNode.h"
#include "core/ContentReaders.h"
#include "frogs/FrogsContentSection.h"
#include "milestones/SO_MilestoneRequirementBuildingCount.h"
#include "milestones/SO_MilestoneRequirement_FrogCount.h"
#include "milestones/SO_MilestoneRewardIncreaseBuildingUpgradeMaxLevel.h"
#include "milestones/SO_MilestoneRewardMaxBuilding.h"
#include "milestones/SO_MilestoneRewardPebble.h"
#include "milestones/SO_MilestoneReward_UnlockBuilding.h"
#include "shop/ShopContentSection.h"
#include "tutorial/TutorialsContentSection.h"
#include "world/SO_BuildingID.h"

namespace Mirewick {

namespace {

// Turns a footprint in cells into a picture size in pixels, together with the headroom below: 2 by
// 3 cells give 256 by 480, since 3 * 128 + 96 = 480.
constexpr int PIXELS_PER_CELL = 128;
// Building pictures rise 96 pixels above their footprint.
constexpr int BUILDING_PICTURE_HEADROOM = 96;

// Counts any recorded error that names the file, whatever the field. Callers use it to hold back
// follow-on errors: an entry that seems unknown may only have been left out because its own file
// had a problem.
bool HasProblems(ContentLoadContext& context, const std::string& file) {
    const auto& all = context.Errors().All();
    return std::any_of(all.begin(), all.end(), [&](const ContentError& e) { return e.file == file; });
}

std::optional<IInteruptCase::Priority_Level> PriorityFromName(const std::string& name) {
    using P = IInteruptCase::Priority_Level;
    // The match is exact and case-sensitive, so "normal" finds nothing and Load reports it.
    static const std::pair<const char*, P> NAMES[] = {{"Urgent", P::Urgent},
                                                      {"Tutorial", P::Tutorial},
                                                      {"First", P::First},
                                                      {"Normal", P::Normal},
                                                      {"Last", P::Last}};
    for (const auto& [text, level] : NAMES) {
        if (name == text) {
            return level;
        }
    }
    return std::nullopt;
}

/// A target or increase that must be at least `min`.
std::optional<int> AtLeast(const ContentNode& entry, const std::string& key, int min) {
    // An absent value passes through as nullopt; this function itself reports only a number below
    // the minimum. With min 1, a 0 gives an error and nullopt, while 1 comes back unchanged.
    std::optional<std::int32_t> value = entry.Int(key);
    if (value && *value < min) {
        entry.Field(key).Error("must be at least " + std::to_string(min));
        return std::nullopt;
    }
    return value;
}

}  // namespace

void MilestonesContentSection::Load(const ContentNode& root, ContentLoadContext& context) {
    // Has to come first: the milestones below look up their types and currencies in the lists this
    // fills, and would find nothing in empty ones.
    LoadTypes(root, context);

    if (root.Has("MilestoneTutorial")) {
        if (std::optional<std::string> id = root.String("MilestoneTutorial")) {
            const auto* tutorials = context.Section<TutorialsContentSection>();
            if (tutorials != nullptr) {
                for (const SO_ID* tutorial : tutorials->All()) {
                    if (tutorial->ID == *id) {
                        _milestoneTutorial = tutorial;
                    }
                }
            }
            // A name that wasn't found is an error only if the tutorials were loaded. Otherwise
            // the failed search proves nothing about the name, and the pointer just stays null.
            if (_milestoneTutorial == nullptr && tutorials != nullptr && tutorials->IsLoaded()) {
                root.Field("MilestoneTutorial").Error("\"" + *id + "\" is not one of the listed tutorials");
            }
        }
    }
    // A missing level reads as Normal. An unknown one is reported and leaves the member at its
    // default, which is Normal too.
    const std::string priority = root.String("PriorityLevel", "Normal");
    if (auto level = PriorityFromName(priority)) {
        _priorityLevel = *level;
    } else {
        root.Field("PriorityLevel")
            .Error("expected Urgent, Tutorial, First, Normal or Last, found \"" + priority + "\"");
    }

    ContentNode sounds = root.Field("Sounds");
    if (sounds.Exists() && sounds.ExpectObject()) {
        _sfxOnMilestoneReached = context.Sound(sounds, "_sfxOnMilestoneReached");
        _sfxOnMilestoneButtonClicked = context.Sound(sounds, "_sfxOnMilestoneButtonClicked");
        _sfxOnOpenUI = context.Sound(sounds, "_sfxOnOpenUI");
        _sfxOnCloseUI = context.Sound(sounds, "_sfxOnCloseUI");
        sounds.RejectUnknownFields();
    }

    ContentReaders::DuplicateIDs milestoneIDs("milestone");
    for (const ContentNode& entry : root.Array("Milestones")) {
        if (!entry.ExpectObject()) {
            continue;
        }
        // An entry whose ID couldn't be read skips the duplicate test and is still loaded, with ""
        // as its ID, so that its other fields are checked as well. A repeated ID drops the whole
        // entry.
        if (std::optional<std::string> id = entry.String("ID");
            id && !milestoneIDs.Add(*id, entry.Field("ID"))) {
            continue;
        }
        LoadMilestone(entry, context);
    }
    // Also true when the list had entries but all of them were skipped above.
    if (_milestones.empty() && root.Has("Milestones")) {
        root.Field("Milestones").Error("the list needs at least one milestone");
    }
    root.RejectUnknownFields();
}

void MilestonesContentSection::LoadTypes(const ContentNode& root, ContentLoadContext& context) {
    ContentReaders::DuplicateIDs requirementTypes("requirement type");
    for (const ContentNode& entry : root.Array("RequirementTypes")) {
        if (!entry.ExpectObject()) {
            continue;
        }
        auto id = entry.String("ID");
        auto name = entry.String("RequirementName");
        entry.RejectUnknownFields();
        // Add comes last in the condition, so an entry without a name doesn't use up its ID.
        if (id && name && requirementTypes.Add(*id, entry.Field("ID"))) {
            _requirementTypes.push_back(
                std::make_unique<SO_MilestoneRequirementType>(SO_MilestoneRequirementType{*id, *name}));
        }
    }
    _rewardTypes = ContentReaders::ReadRewardTypes<SO_MilestoneRewardType>(root);
    _currencies = SO_CurrencyType::ReadAll(root, context);

    // Runs after the loop that fills _requirementTypes, which is the list searched here. On a miss
    // the member stays null, and ReadRequirement then leaves out its test that kind and type
    // belong together.
    for (auto [key, into] : {std::pair{"FrogCountRequirementType", &_frogCountType},
                             std::pair{"BuildingCountRequirementType", &_buildingCountType}}) {
        if (auto id = root.String(key)) {
            *into = FindRequirementType(*id);
            if (*into == nullptr) {
                root.Field(key).Error("\"" + *id + "\" is not one of the RequirementTypes");
            }
        }
    }
}

void MilestonesContentSection::LoadMilestone(const ContentNode& entry, ContentLoadContext& context) {
    auto milestone = std::make_unique<SO_Milestone>();
    milestone->ID = entry.String("ID").value_or("");
    milestone->MilestoneName = entry.String("MilestoneName").value_or("");
    for (const ContentNode& requirement : entry.Array("MilestoneRequirement", false)) {
        // Null means the entry was unusable; it is left out and the rest of the milestone is kept.
        if (auto read = ReadRequirement(requirement, context)) {
            milestone->MilestoneRequirement.push_back(std::move(read));
        }
    }
    for (const ContentNode& reward : entry.Array("MilestoneReward", false)) {
        if (auto read = ReadReward(reward, context)) {
            milestone->MilestoneReward.push_back(std::move(read));
        }
    }
    entry.RejectUnknownFields();
    // Counts the requirements that were accepted, not those written in the file. Going over the
    // limit is reported, but the milestone is still stored.
    if (milestone->MilestoneRequirement.size() > MAX_REQUIREMENTS) {
        entry.Field("MilestoneRequirement")
            .Error("the milestone panel has room for " + std::to_string(MAX_REQUIREMENTS) + " requirements");
    }
    // Currency rewards and the others are limited separately: three of each pass, six in all,
    // while four currency rewards fail even with nothing beside them. The subtraction can't wrap,
    // because currencies is at most the size of the list.
    std::size_t currencies = 0;
    for (const auto& reward : milestone->MilestoneReward) {
        currencies += SO_MilestoneRewardType::IsCurrencyRewardID(reward->RewardTypeID()) ? 1 : 0;
    }
    if (currencies > MAX_REWARDS_PER_ROW ||
        milestone->MilestoneReward.size() - currencies > MAX_REWARDS_PER_ROW) {
        entry.Field("MilestoneReward")
            .Error("the milestone panel has room for " + std::to_string(MAX_REWARDS_PER_ROW) +
                   " currency rewards and as many others");
    }
    _milestones.push_back(std::move(milestone));
}

// Works in two stages. The branch for the kind reads that kind's own fields and leaves requirement
// null if one is bad; the shared part then checks the ID and the type. An entry that fails either
// stage gives null and is not registered.
std::unique_ptr<MilestoneRequirementBase> MilestonesContentSection::ReadRequirement(
    const ContentNode& entry, ContentLoadContext& context) {
    if (!entry.ExpectObject()) {
        return nullptr;
    }
    auto kind = entry.String("Type");
    auto id = entry.String("RequirementID");
    auto typeID = entry.String("RequirementType");
    const std::string description = entry.String("Description", "");
    std::unique_ptr<MilestoneRequirementBase> requirement;
    const SO_MilestoneRequirementType* expected = nullptr;
    if (kind && *kind == FROG_COUNT_KIND) {
        auto frogs = std::make_unique<SO_MilestoneRequirement_FrogCount>();
        auto target = AtLeast(entry, "FrogCount", 1);
        // The fallback 1 never reaches a milestone: without a valid target the object is not
        // handed to requirement and is dropped.
        frogs->FrogCount = target.value_or(1);
        expected = _frogCountType;
        if (target) {
            requirement = std::move(frogs);
        }
    } else if (kind && *kind == BUILDING_COUNT_KIND) {
        auto buildings = std::make_unique<SO_MilestoneRequirementBuildingCount>();
        auto target = AtLeast(entry, "BuildingCount", 1);
        buildings->BuildingCount = target.value_or(1);
        expected = _buildingCountType;
        // Carries the result of the count along instead of returning, so a bad count and a bad
        // building in one entry are both noticed.
        bool ok = bool(target);
        if (entry.Has("Building")) {
            const auto* catalogue = context.Section<BuildingsContentSection>();
            const std::string building = entry.String("Building", "");
            const SO_BuildingGeneralData* data =
                catalogue ? catalogue->Catalogue().GetBuildingDataByID(building) : nullptr;
            if (data == nullptr) {
                // Stays silent when the buildings file has errors of its own, since the variant
                // may be written there and have been left out. The requirement is dropped either
                // way.
                if (!catalogue || !HasProblems(context, catalogue->FileName())) {
                    entry.Field("Building").Error("unknown building variant \"" + building + "\"");
                }
                ok = false;
            } else {
                buildings->Building = data->VariantID;
            }
        }
        if (ok) {
            requirement = std::move(buildings);
        }
    } else if (kind) {
        entry.Field("Type").Error("unknown requirement kind \"" + *kind + "\"; expected " +
                                  std::string(FROG_COUNT_KIND) + " or " + BUILDING_COUNT_KIND);
        return nullptr;  // which fields it may have is unknown too
    }
    entry.RejectUnknownFields();
    if (!requirement || !id || !typeID) {
        return nullptr;
    }
    // The list spans all milestones, so an ID used in the first milestone is refused in the
    // second.
    if (std::find(_requirementIDs.begin(), _requirementIDs.end(), *id) != _requirementIDs.end()) {
        entry.Field("RequirementID").Error("duplicate requirement ID \"" + *id + "\"");
        return nullptr;
    }
    const SO_MilestoneRequirementType* type = FindRequirementType(*typeID);
    if (type == nullptr) {
        entry.Field("RequirementType").Error("\"" + *typeID + "\" is not one of the RequirementTypes");
        return nullptr;
    }
    // If the file named no type for this kind, expected is null and any listed type is accepted.
    // When it isn't null, kind holds a value, because expected is assigned only inside the kind
    // branches.
    if (expected != nullptr && type != expected) {
        entry.Field("RequirementType")
            .Error("a " + *kind + " is reported under \"" + expected->ID + "\", not \"" + *typeID + "\"");
        return nullptr;
    }
    // Recorded only after every check has passed, so an entry refused for its type doesn't turn a
    // later one with the same ID into a duplicate.
    _requirementIDs.push_back(*id);
    requirement->RequirementID = *id;
    requirement->RequirementType = type;
    requirement->Description = description;
    return requirement;
}

// Follows the same two stages as ReadRequirement, with one more rule at the end: the reward type
// must suit the kind of reward.
std::unique_ptr<MilestoneRewardBase> MilestonesContentSection::ReadReward(const ContentNode& entry,
                                                                          ContentLoadContext& context) {
    if (!entry.ExpectObject()) {
        return nullptr;
    }
    auto kind = entry.String("Type");
    auto id = entry.String("RewardID");
    auto typeID = entry.String("RewardType");
    const auto* catalogue = context.Section<BuildingsContentSection>();

    // The building a building reward is about, with its picture sized by its footprint.
    auto building = [&](SO_MilestoneBuildingReward& reward, const std::string& key) {
        std::optional<std::string> buildingID = entry.String(key);
        if (!buildingID) {
            return false;
        }
        const SO_BuildingGeneralData* data =
            catalogue ? catalogue->Catalogue().GetBuildingDataByID(*buildingID) : nullptr;
        if (data == nullptr) {
            // As for requirements, an unknown building is not reported while the buildings file
            // has errors itself.
            if (!catalogue || !HasProblems(context, catalogue->FileName())) {
                entry.Field(key).Error("unknown building variant \"" + *buildingID + "\"");
            }
            return false;
        }
        // The catalogue can't be null here: without one, data would be null and the lambda would
        // have returned.
        const MapBuildingTemplateData* shape = catalogue->Catalogue().GetBuildingTemplateByID(*buildingID);
        // A building without a template gets the size of one cell, which makes its picture 128 by
        // 224 pixels.
        const Engine::Vec2Int footprint = shape ? shape->Footprint : Engine::Vec2Int(1, 1);
        reward.SetBuilding(
            data, {footprint.x * PIXELS_PER_CELL, footprint.y * PIXELS_PER_CELL + BUILDING_PICTURE_HEADROOM});
        return true;
    };

    std::unique_ptr<MilestoneRewardBase> reward;
    // Set only in the pebble branch. The type check near the end relies on that to tell currency
    // rewards from the others.
    std::optional<PaymentCurrency::Currency_ID> currency;
    if (kind && *kind == PEBBLE_KIND) {
        auto pebbles = std::make_unique<SO_MilestoneRewardPebble>();
        auto amount = AtLeast(entry, "PebbleReward", 1);
        const std::string name = entry.String("Currency", "Pebbles");
        currency = SO_CurrencyType::FromName(name);
        // The second condition also stores the found currency in Type. A null there means the name
        // is a real currency that this file's Currencies list lacks, and the reward is then not
        // built.
        if (!currency) {
            entry.Field("Currency").Error("expected Pebbles or ShinyPebbles, found \"" + name + "\"");
        } else if ((pebbles->Type = FindCurrency(*currency)) == nullptr) {
            entry.Field("Currency").Error("\"" + name + "\" is not one of the Currencies");
        }
        if (amount && pebbles->Type) {
            pebbles->PebbleReward = *amount;
            reward = std::move(pebbles);
        }
    } else if (kind && *kind == UNLOCK_BUILDING_KIND) {
        auto unlock = std::make_unique<SO_MilestoneReward_UnlockBuilding>();
        if (building(*unlock, "UnlockedBuilding")) {
            // The path is kept with the building because Validate no longer has the node and must
            // name the field itself.
            _unlocks.push_back({entry.Field("UnlockedBuilding").Path(), unlock->BuildingID()});
            reward = std::move(unlock);
        }
    } else if (kind && *kind == MAX_BUILDING_KIND) {
        auto slots = std::make_unique<SO_MilestoneRewardMaxBuilding>();
        // Read ahead of the condition below; inside it, an unknown building would cut the
        // evaluation short and the increase would go unchecked.
        auto increase = AtLeast(entry, "SlotIncrease", 1);
        if (building(*slots, "Building") && increase) {
            slots->SlotIncrease = *increase;
            reward = std::move(slots);
        }
    } else if (kind && *kind == LEVEL_CAP_KIND) {
        auto cap = std::make_unique<SO_MilestoneRewardIncreaseBuildingUpgradeMaxLevel>();
        auto increase = AtLeast(entry, "LevelIncrease", 1);
        if (building(*cap, "Building") && increase) {
            cap->LevelIncrease = *increase;
            reward = std::move(cap);
        }
    } else if (kind) {
        entry.Field("Type").Error("unknown reward kind \"" + *kind + "\"; expected " + PEBBLE_KIND + ", " +
                                  UNLOCK_BUILDING_KIND + ", " + MAX_BUILDING_KIND + " or " + LEVEL_CAP_KIND);
        return nullptr;
    }
    entry.RejectUnknownFields();
    if (!reward || !id || !typeID) {
        return nullptr;
    }
    // Like requirement IDs, reward IDs are compared across all milestones read so far.
    if (std::find(_rewardIDs.begin(), _rewardIDs.end(), *id) != _rewardIDs.end()) {
        entry.Field("RewardID").Error("duplicate reward ID \"" + *id + "\"");
        return nullptr;
    }
    const SO_MilestoneRewardType* type = FindRewardType(*typeID);
    if (type == nullptr) {
        entry.Field("RewardType").Error("\"" + *typeID + "\" is not one of the RewardTypes");
        return nullptr;
    }
    // The type decides the panel entry: a currency reward on an unlock entry would show no
    // amount, an unlock on a currency entry no title.
    const bool currencyType = SO_MilestoneRewardType::IsCurrencyRewardID(type->RewardID);
    if (currency) {
        // Each currency has one reward type of its own, so a reward paid in one currency can't be
        // stored under the other's type.
        const char* wanted = *currency == PaymentCurrency::Currency_ID::Pebbles
                                 ? SO_MilestoneRewardType::PEBBLES_REWARD_ID
                                 : SO_MilestoneRewardType::SHINY_PEBBLES_REWARD_ID;
        if (type->RewardID != wanted) {
            entry.Field("RewardType").Error("this currency's reward type is \"" + std::string(wanted) + "\"");
            return nullptr;
        }
    } else if (currencyType) {
        entry.Field("RewardType")
            .Error("\"" + type->RewardID + "\" is a currency reward type; a " + *kind + " needs another");
        return nullptr;
    }
    _rewardIDs.push_back(*id);
    reward->RewardID = *id;
    reward->RewardType = type;
    return reward;
}

// Needs the results of Load, and compares other sections only if they are present and loaded.
void MilestonesContentSection::Validate(ContentLoadContext& context) {
    // Frog-count requirements are refreshed only when the frog manager reports under their type.
    const auto* frogs = context.Section<FrogsContentSection>();
    // Both the ID and the RequirementName have to agree; a difference in either one is reported.
    if (frogs != nullptr && frogs->IsLoaded() && _frogCountType != nullptr &&
        (frogs->FrogCount().ID != _frogCountType->ID ||
         frogs->FrogCount().RequirementName != _frogCountType->RequirementName)) {
        context.Errors().Add(FileName(), "/FrogCountRequirementType",
                             "the frog manager reports frogs as \"" + frogs->FrogCount().ID +
                                 "\" counted in \"" + frogs->FrogCount().RequirementName +
                                 "\" (frogs.json), not \"" + _frogCountType->ID + "\" in \"" +
                                 _frogCountType->RequirementName + "\"");
    }
    const auto* shop = context.Section<ShopContentSection>();
    // Everything below is judged by the shop's list, so it stops if that list is absent or may
    // lack entries because of errors. The frog check above has run by then.
    if (shop == nullptr || !shop->IsLoaded() || HasProblems(context, shop->FileName())) {
        return;
    }
    std::set<std::string> unlocked;
    for (const Where& unlock : _unlocks) {
        // The second member is false when the building is already in the set. If the second and
        // fifth milestones unlock the same building, the error is placed at the fifth and the shop
        // check isn't repeated.
        if (!unlocked.insert(unlock.buildingID).second) {
            context.Errors().Add(FileName(), unlock.path, "\"" + unlock.buildingID + "\" is unlocked twice");
            continue;
        }
        // The loop doesn't stop at a match, so with several entries for one building the last one
        // decides. Entries without a BuildingID are passed over.
        const MilestoneShopBuildingData* limit = nullptr;
        for (const MilestoneShopBuildingData& entry : shop->ShopMilestoneData().MilestoneDatas) {
            if (entry.BuildingID && entry.BuildingID->ID == unlock.buildingID) {
                limit = &entry;
            }
        }
        if (limit == nullptr) {
            context.Errors().Add(
                FileName(), unlock.path,
                "\"" + unlock.buildingID + "\" has no entry in the shop's ShopMilestoneData");
        } else if (limit->IsUnlocked) {
            context.Errors().Add(
                FileName(), unlock.path,
                "\"" + unlock.buildingID + "\" is on sale from the start; unlocking it does nothing");
        }
    }
    // A milestone or reward left out for a problem of its own may be the missing unlock.
    if (HasProblems(context, FileName())) {
        // Errors added earlier in this method count too, as they are filed under the same file
        // name.
        return;
    }
    // The opposite direction of the loop above: there each unlock needs a locked shop entry, here
    // each locked shop entry needs an unlock. The error points at the whole list because no single
    // milestone is to blame.
    for (const MilestoneShopBuildingData& entry : shop->ShopMilestoneData().MilestoneDatas) {
        if (entry.BuildingID && !entry.IsUnlocked && !unlocked.count(entry.BuildingID->ID)) {
            context.Errors().Add(FileName(), "/Milestones",
                                 "the shop's locked building \"" + entry.BuildingID->ID +
                                     "\" is unlocked by no milestone, so it can never be bought");
        }
    }
}

// Makes a new vector on each call, but the milestones stay owned by this section, so the pointers
// must not outlive it.
std::vector<const SO_Milestone*> MilestonesContentSection::Milestones() const {
    std::vector<const SO_Milestone*> all;
    for (const auto& milestone : _milestones) {
        all.push_back(milestone.get());
    }
    return all;
}

// Null for an unknown ID; both LoadTypes and ReadRequirement test for it and report the name.
const SO_MilestoneRequirementType* MilestonesContentSection::FindRequirementType(
    const std::string& id) const {
    for (const auto& type : _requirementTypes) {
        if (type->ID == id) {
            return type.get();
        }
    }
    return nullptr;
}

const SO_MilestoneRewardType* MilestonesContentSection::FindRewardType(const std::string& id) const {
    for (const auto& type : _rewardTypes) {
        if (type->RewardID == id) {
            return type.get();
        }
    }
    return nullptr;
}

// ReadReward counts on null for a currency that the file doesn't list.
const SO_CurrencyType* MilestonesContentSection::FindCurrency(PaymentCurrency::Currency_ID id) const {
    return SO_CurrencyType::Find(_currencies, id);
}

}  // namespace Mirewick
