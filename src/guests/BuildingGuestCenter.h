#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Channel.h"
#include "engine/Sprite.h"
#include "guests/AnimalGuestBuildingData.h"
#include "guests/AnimalRewardTransferData.h"
#include "world/MapBuilding.h"

namespace Engine {
class SceneObject;
class SpriteRenderer;
}  // namespace Engine

namespace Mirewick {
class SO_ID;
namespace World {
class PlayerBuildingData;
}
}  // namespace Mirewick

class SO_AnimalGuest;

/// The guest centre, where animal guests come to the items the player sets out on its picnic
/// mat; a tap opens the guest panel instead of the info panel, or claims the guest's reward.
///
/// Its guest record says which guest was chosen and when; the game clock then tells whether the
/// guest is still on its way (the mat's items shown), present (the guest figure, a gift and a
/// marker; a tap claims the stay reward) or gone (the gift and the marker; a tap claims the leave
/// reward). A start after time away goes straight to the state the time gives. Every decision
/// and every save is the guest manager's, reached through `StaticAnimalGuestManager`.
class BuildingGuestCenter : public Mirewick::World::MapBuilding {
public:
    /// What the guest manager hands every centre: the pictures and tutorials of the display.
    struct Look {
        const Mirewick::SO_ID* guestStayTutorial = nullptr;
        const Mirewick::SO_ID* guestLeaveTutorial = nullptr;
        Engine::Sprite mat;
        Engine::Sprite rewardSprite;
        Engine::Sprite rewardMark;
        /// Mat item sprites: at most this many items are drawn on the mat.
        int matItemSprites = 4;
    };

    BuildingGuestCenter() = default;
    ~BuildingGuestCenter() override;

    void SetLook(const Look& look);

    // The record's life, as the guest manager drives it.
    void RegisterNewBuildingToManager();
    /// The manager's record for this centre: the display follows it and the clock.
    void LoadBuildingData(const AnimalGuestBuildingData& data);
    /// Once a second while a guest is on its way or present.
    void OnTimeSpawnRunning(int seconds);
    void GuestSpawn();
    std::string GetBuildingUniqueID() const;
    /// A tap: claims a reward when the guest has come, else opens the mat.
    void OnPlayerClick() override;
    /// The mat was confirmed with these items (one ID per slot, "" for empty ones).
    void OnGuestItemPlaced(const std::vector<std::string>& itemList);
    void ResetGuestUI();
    void SetPlacedItemUI(const std::vector<std::string>& itemList);
    void FindGuest(const std::vector<std::string>& placedItem);
    void ClaimReward(bool isClaimFullReward);
    void SetupObject(const Mirewick::World::PlayerBuildingData& buildingData) override;
    void SetBuildingAndGuestData(AnimalGuestBuildingData* data);
    void SetBuildingData(AnimalGuestBuildingData* data);
    using MapBuilding::SetBuildingData;
    void OnRewardClaimed(AnimalGuestBuildingData* data, const std::vector<AnimalRewardTransferData>& reward);
    /// Off the map (removed, or taken off for an upgrade): no display, no tick, unregistered.
    void DeactiveSceneObject() override;
    /// Development tools: the guest arrives on the next tick / leaves on the next tick.
    void ForceSpecificGuestSpawn(const SO_AnimalGuest* guest);
    void ForceKickGuest();

    const AnimalGuestBuildingData& GuestRecord() const { return animalGuestBuildingData; }
    const SO_AnimalGuest* CurrentGuest() const { return currentGuest; }
    bool IsAbleClaimReward() const { return isAbleClaimReward; }
    bool IsAbleClaimFullReward() const { return isAbleClaimFullReward; }
    bool IsGuestSpawned() const { return isGuestSpawned; }
    bool IsFollowingTick() const { return _tick.Active(); }
    /// What is shown: the guest figure, the gift, the marker, and how many mat items.
    bool IsGuestShown() const;
    bool IsRewardShown() const;
    bool IsRewardMarkShown() const;
    int ShownMatItems() const;

private:
    void EnsureDisplay();
    /// Elapsed seconds since the guest was chosen, and the two flags from it.
    double UpdateFlags();
    void FollowTick(bool follow);
    /// The guest arrived: its figure, the gift and the marker, and the stay tutorial.
    void ShowGuestPresent();
    /// The guest left: the gift and the marker, and the leave tutorial.
    void ShowGuestGone();
    void Trigger(const Mirewick::SO_ID* tutorial) const;

    const SO_AnimalGuest* currentGuest = nullptr;
    Look _look;
    Engine::SpriteRenderer* _spriteGuest = nullptr;
    Engine::SpriteRenderer* _spriteGuestReward = nullptr;
    Engine::SpriteRenderer* _spriteMat = nullptr;
    std::vector<Engine::SpriteRenderer*> _spriteItemList;
    Engine::SceneObject* _rewardMarkGO = nullptr;
    std::shared_ptr<Mirewick::World::PlayerBuildingData> buildingData;
    bool isAbleClaimReward = false;
    bool isAbleClaimFullReward = false;
    bool isGuestSpawned = false;
    AnimalGuestBuildingData animalGuestBuildingData;
    float addingTime = 0.0f;
    bool _registered = false;
    Engine::Subscription _tick;
};
