/*
 * Mirrors one static record of event counters into a single preferences entry, for callers that
 * come through the channels or call the static functions directly. The live component lends its
 * preferences pointer to those functions, and without it they work on the record alone. A load
 * replaces the whole record, while an update, or the first read of an unknown event, writes the
 * record out at once.
 */
#include "rewards/EventManager.h"

#include "core/PrintableText.h"
#include "core/StaticFrogManager.h"
#include "engine/Log.h"
#include "engine/PreferencesFile.h"

void EventManager::OnCreate() {
    _preferences = _ownPreferences;
    _subscriptions.push_back(
        StaticEventManager::LoadCommonEventData.Subscribe([] { LoadCommonEventData(); }));
    _subscriptions.push_back(
        StaticEventManager::SaveCommonEventData.Subscribe([] { SaveCommonEventData(); }));
    _subscriptions.push_back(StaticEventManager::UpdateCommonEventData.Subscribe(
        [](const std::string& eventID, int total) { UpdateCommonEventData(eventID, total); }));
}

void EventManager::OnDestroy() {
    _subscriptions.clear();
    // Another component may have put its own preferences here since; only the pointer this one
    // installed is withdrawn, so the other goes on saving.
    if (_preferences == _ownPreferences) {
        _preferences = nullptr;
    }
}

void EventManager::LoadCommonEventData() {
    // Reset first, so that each early return below leaves an empty record and not the counters of
    // an earlier load.
    EventData = PlayerLifetimeEventData();
    if (_preferences == nullptr || !_preferences->HasKey(EVENT_SAVE_DATA_KEY)) {
        return;
    }
    const std::string text = _preferences->GetString(EVENT_SAVE_DATA_KEY);
    if (text.empty()) {
        return;
    }
    std::string error;
    if (auto record = PlayerLifetimeEventData::FromJson(text, error)) {
        EventData = std::move(*record);
        return;
    }
    // Keep the damaged text where a person can find it; the counters start over.
    std::string aside;
    // Takes the first free number, so an earlier damaged copy is not overwritten: with 1 and 2 in
    // use, the text goes under 3.
    for (int n = 1;; ++n) {
        aside = std::string(EVENT_SAVE_DATA_KEY) + DAMAGED_KEY_INFIX + std::to_string(n);
        if (!_preferences->HasKey(aside)) {
            break;
        }
    }
    Engine::Log::Warning("The lifetime event counters in " + _preferences->Path() + " are damaged (" + error +
                         "): " + "\"" + Mirewick::PrintableText::Excerpt(text, 64) + "\"" + "; kept as \"" +
                         aside + "\", counting starts over");
    // The copy is stored before the key is deleted, and the save that follows puts a fresh empty
    // record under the old key.
    _preferences->SetString(aside, text);
    _preferences->DeleteKey(EVENT_SAVE_DATA_KEY);
    SaveCommonEventData();
}

void EventManager::SaveCommonEventData() {
    if (_preferences == nullptr) {
        return;
    }
    _preferences->SetString(EVENT_SAVE_DATA_KEY, EventData.ToJson());
    std::string error;
    if (!_preferences->Save(error)) {
        Engine::Log::Warning("The lifetime event counters are kept in memory only: " + error);
    }
}

void EventManager::UpdateCommonEventData(const std::string& eventID, int total) {
    EventData.CurrentCommonEventData[eventID] = total;
    auto recorded = EventData.TotalCommonEventData.find(eventID);
    // With 5 recorded, an update to 3 lowers it to 3, and a later 8 leaves it at 3 while the
    // current value becomes 8.
    if (recorded == EventData.TotalCommonEventData.end() || total < recorded->second) {
        EventData.TotalCommonEventData[eventID] = total;
    }
    SaveCommonEventData();
}

int EventManager::GetOrRecord(std::map<std::string, std::int32_t>& map, const std::string& eventID) {
    auto it = map.find(eventID);
    if (it != map.end()) {
        return it->second;
    }
    // Asking about an unknown event changes the record and writes the preferences, so this is not
    // a plain read.
    map[eventID] = 0;
    SaveCommonEventData();
    return 0;
}

int EventManager::GetCurrentCommonEventData(const std::string& eventID) {
    return GetOrRecord(EventData.CurrentCommonEventData, eventID);
}

int EventManager::GetTotalCommonEventData(const std::string& eventID) {
    return GetOrRecord(EventData.TotalCommonEventData, eventID);
}
