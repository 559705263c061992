#pragma once

#include <string>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "rewards/PlayerLifetimeEventData.h"

namespace Engine {
class PreferencesFile;
}

/// Keeps the player's lifetime event counters (`EventData`) in the platform preferences, apart
/// from the encrypted save: as plain JSON under "PLAYER_EVENT_DATA", written on every change.
///
/// Other parts reach it only through `StaticEventManager`: the frog manager reports new frogs,
/// the milestone manager asks for the load before its requirements read the counters.
///
/// A stored value that is not a counter record is kept aside in the preferences under
/// "PLAYER_EVENT_DATA.damaged-<n>" and the counters start over; nothing else is touched. When the
/// preferences cannot be written the counters go on in memory (a warning is logged).
///
/// The operations are static; they work on the preferences of the live component, and on
/// memory alone while there is none.
class EventManager : public Engine::Component {
public:
    static constexpr const char* EVENT_SAVE_DATA_KEY = "PLAYER_EVENT_DATA";
    static constexpr const char* DAMAGED_KEY_INFIX = ".damaged-";

    /// The one record of the run; empty from the start.
    static inline PlayerLifetimeEventData EventData;

    explicit EventManager(Engine::PreferencesFile* preferences) : _ownPreferences(preferences) {}

    /// Reads the stored record; a new empty one when nothing (or nothing readable) is stored.
    static void LoadCommonEventData();
    static void SaveCommonEventData();
    /// The event's current value becomes `total`; its total too when it has none yet or when
    /// `total` is smaller than it. Then saves.
    static void UpdateCommonEventData(const std::string& eventID, int total);
    /// The current value; an unknown event is recorded with 0 first (and saved).
    static int GetCurrentCommonEventData(const std::string& eventID);
    /// The total; an unknown event is recorded with 0 first (and saved).
    static int GetTotalCommonEventData(const std::string& eventID);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static int GetOrRecord(std::map<std::string, std::int32_t>& map, const std::string& eventID);

    static inline Engine::PreferencesFile* _preferences = nullptr;
    Engine::PreferencesFile* _ownPreferences;
    std::vector<Engine::Subscription> _subscriptions;
};
