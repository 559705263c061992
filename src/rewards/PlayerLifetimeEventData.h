#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

/// The player's lifetime event counters: for each event ID, the current value and the total
/// recorded for it. Stored as plain JSON:
///
///     {"TotalCommonEventData": {"Frog_Came_To_Town": 1}, "CurrentCommonEventData": {"Frog_Came_To_Town": 1}}
class PlayerLifetimeEventData {
public:
    std::map<std::string, std::int32_t> TotalCommonEventData;
    std::map<std::string, std::int32_t> CurrentCommonEventData;

    std::string ToJson() const;
    /// The record in `text`, or none with `error` set when the text is not one: not JSON, not an
    /// object, a member that is not an object of whole numbers that fit 32 bits. A missing member
    /// is an empty map.
    static std::optional<PlayerLifetimeEventData> FromJson(const std::string& text, std::string& error);

    bool operator==(const PlayerLifetimeEventData&) const = default;
};
