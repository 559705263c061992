#include "persistence/NewTownReset.h"

#include <string>
#include <vector>

#include "core/TownSaveKeys.h"
#include "engine/Log.h"
#include "persistence/StaticJsonPrefs.h"
#include "tutorial/PlayerTutorialData.h"

namespace Mirewick {

namespace {

template <class Map>
void CollectOwned(const Map& map, const TownSaveKeys& keys, std::vector<std::string>& owned) {
    for (const auto& [key, value] : map) {
        if (keys.Owns(key)) {
            owned.push_back(key);
        }
    }
}

}  // namespace

bool NewTownReset::IsOpeningUnfinished(const SO_ID* ftueTutorialID) {
    return ftueTutorialID != nullptr && !PlayerTutorialData::IsStoredAsFinished(*ftueTutorialID);
}

std::size_t NewTownReset::ClearTownRecords(const TownSaveKeys& keys) {
    // A key may sit in more than one map; it is gathered once per map and `DeleteKey` takes it
    // out of all of them, so count what each map held rather than the keys.
    std::vector<std::string> owned;
    CollectOwned(StaticJsonPrefs::Strings(), keys, owned);
    CollectOwned(StaticJsonPrefs::Ints(), keys, owned);
    CollectOwned(StaticJsonPrefs::Floats(), keys, owned);
    for (const std::string& key : owned) {
        StaticJsonPrefs::DeleteKey(key);
    }
    return owned.size();
}

std::size_t NewTownReset::ClearBrokenOffOpening(const TownSaveKeys& keys, const SO_ID* ftueTutorialID) {
    if (!IsOpeningUnfinished(ftueTutorialID)) {
        return 0;
    }
    const std::size_t cleared = ClearTownRecords(keys);
    if (cleared > 0) {
        Engine::Log::Info("The opening was not finished: a new town starts, " + std::to_string(cleared) +
                          " saved entries of the one before are cleared");
    }
    return cleared;
}

}  // namespace Mirewick
