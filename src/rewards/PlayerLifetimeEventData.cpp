/*
 * Turns the two counter maps into JSON text and back. Reading is all or nothing: the first bad
 * value stops it with a reason in `error`, and the caller gets a complete record or none. Members
 * with other names are ignored.
 */
#include "rewards/PlayerLifetimeEventData.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace {

constexpr const char* TOTAL_KEY = "TotalCommonEventData";
constexpr const char* CURRENT_KEY = "CurrentCommonEventData";

// Copies the object under `key` into `into`. Entries read before a bad one stay there, so the
// caller has to discard the map when this returns false.
bool ReadMap(const nlohmann::json& doc, const char* key, std::map<std::string, std::int32_t>& into,
             std::string& error) {
    auto member = doc.find(key);
    if (member == doc.end()) {
        return true;
    }
    if (!member->is_object()) {
        error = std::string(key) + " is not an object";
        return false;
    }
    for (const auto& [id, value] : member->items()) {
        // An unsigned number above the signed range reads as negative through int64: check it first.
        const bool fits =
            value.is_number_unsigned()
                ? value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int32_t>::max())
                : value.is_number_integer() &&
                      value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                      value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        // 2147483647 and -1 pass; 2147483648, 1.0 and "1" are refused.
        if (!fits) {
            error = std::string(key) + "/" + id + " is not a whole number of 32 bits";
            return false;
        }
        // The check has bounded the value, so neither conversion can change it.
        into[id] = std::int32_t(value.get<std::int64_t>());
    }
    return true;
}

}  // namespace

std::string PlayerLifetimeEventData::ToJson() const {
    nlohmann::json doc;
    // Both members are created even for empty maps. Without them an empty record would be written
    // as null, which FromJson refuses because it is not an object.
    doc[TOTAL_KEY] = nlohmann::json::object();
    doc[CURRENT_KEY] = nlohmann::json::object();
    for (const auto& [id, value] : TotalCommonEventData) {
        doc[TOTAL_KEY][id] = value;
    }
    for (const auto& [id, value] : CurrentCommonEventData) {
        doc[CURRENT_KEY][id] = value;
    }
    return doc.dump();
}

std::optional<PlayerLifetimeEventData> PlayerLifetimeEventData::FromJson(const std::string& text,
                                                                         std::string& error) {
    // The last argument turns exceptions off, so bad text gives a discarded value, tested next,
    // instead of a throw.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    PlayerLifetimeEventData record;
    if (!ReadMap(doc, TOTAL_KEY, record.TotalCommonEventData, error) ||
        !ReadMap(doc, CURRENT_KEY, record.CurrentCommonEventData, error)) {
        return std::nullopt;
    }
    return record;
}
