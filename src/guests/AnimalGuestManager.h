#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Tr.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "guests/AnimalGuestData.h"
#include "guests/AnimalRewardTransferData.h"
#include "guests/BuildingGuestCenter.h"

namespace Mirewick {
class SO_BuildingID;
}

class AnimalGuestRewardBase;
class SO_AnimalGuest;

/// The animal guests: the authored guest list, the guest record of every guest centre, the
/// choice of a guest for a set-out picnic mat and the payout of its rewards.
///
/// Centres never hold it: they reach it through `StaticAnimalGuestManager`, which it joins on
/// creation and leaves when destroyed. It keeps no timers: a centre works out from its record's
/// time whether its guest is on its way, present or gone.
///
/// A guest is chosen by how well the town's buildings (each type once) and the mat's items
/// (each slot) match its likes: only guests scoring above `THRESHOLD` are candidates, weighted by
/// how far above. Rewards are drawn by their chances from the guest's stay list (claimed while it
/// is there) or leave list (claimed after it left). The records are saved as JSON under
/// "Guest_Save_ID_00" on every change. When a centre is removed from the town, the items on its
/// mat go back to the backpack.
class AnimalGuestManager : public Engine::Component {
public:
    static constexpr float THRESHOLD = 30.0f;
    static constexpr const char* GUEST_SAVE = "Guest_Save_ID_00";
    static constexpr const char* FAILED_RANDOM_MESSAGE = "FAILED RANDOM NUMBER";
    /// Shown when an item reward does not fit into the backpack; the reward waits.
    static constexpr const char* BACKPACK_FULL_MESSAGE = Mirewick::TrMark("Backpack Full");

    /// Draws a number in [0, total); the game's random source unless a test sets one.
    using Random = std::function<float(float total)>;

    /// `look`: what every centre's display shows besides its guest.
    AnimalGuestManager(const Mirewick::SO_BuildingID* generalBuildingID,
                       std::vector<const SO_AnimalGuest*> guests, BuildingGuestCenter::Look look = {});

    void SetRandom(Random random) { _random = std::move(random); }

    /// Reads the records from the save store (none stored: an empty set).
    void OnLoadData();
    void RegisterNewBuilding(BuildingGuestCenter* center);
    void FindGuest(const std::vector<std::string>& placedItems, AnimalGuestBuildingData* record,
                   const std::function<void(AnimalGuestBuildingData*)>& callback);
    void ForceSetGuest(const SO_AnimalGuest* guest, AnimalGuestBuildingData* record,
                       const std::function<void(AnimalGuestBuildingData*)>& callback);
    void ClaimReward(bool fullReward, AnimalGuestBuildingData* record,
                     const std::function<void(AnimalGuestBuildingData*,
                                              const std::vector<AnimalRewardTransferData>&)>& callback);
    void OnGuestCome(AnimalGuestBuildingData* record,
                     const std::function<void(AnimalGuestBuildingData*)>& callback);
    const SO_AnimalGuest* GetGuestFromID(const std::string& guestID) const;
    void UnregisterBuilding(BuildingGuestCenter* center);
    /// A centre removed from the town: the items on its mat go back to the backpack and its guest
    /// is gone, so nothing the player gave is lost with it.
    void OnCenterRemoved(const std::string& buildingID);

    /// The guest the draw picks among the candidates for these buildings and items; null when
    /// none.
    const SO_AnimalGuest* ChooseGuest(const std::vector<std::string>& buildingIDs,
                                      const std::vector<std::string>& placedItems);
    float Score(const SO_AnimalGuest& guest, const std::vector<std::string>& buildingIDs,
                const std::vector<std::string>& placedItems) const;

    const AnimalGuestData& CurrentSaveData() const { return currentSaveData; }
    const std::vector<BuildingGuestCenter*>& Centers() const { return _animalGuestBuildingList; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    /// Copies the record into the saved set (appending it when new) and stores the set.
    void SaveRecord(const AnimalGuestBuildingData& record);
    const AnimalGuestRewardBase* DrawReward(const std::vector<const AnimalGuestRewardBase*>& rewards);
    float Draw(float total);
    static std::int64_t NowTicks();

    const Mirewick::SO_BuildingID* _generalBuildingID;
    BuildingGuestCenter::Look _look;
    std::vector<const SO_AnimalGuest*> _animalGuestData;
    std::vector<BuildingGuestCenter*> _animalGuestBuildingList;
    AnimalGuestData currentSaveData;
    Random _random;
    std::vector<Engine::Subscription> _subscriptions;
};
