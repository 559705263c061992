/*
 * Converts the guest records to JSON text and back. Both directions use the same four keys per
 * record, so a key renamed on one side must be renamed on the other. Reading is all or nothing:
 * the first entry that does not fit ends it with a message, and the records read up to then are
 * dropped.
 */
#include "guests/AnimalGuestData.h"

#include <nlohmann/json.hpp>

std::string AnimalGuestData::ToJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const AnimalGuestBuildingData& record : GuestBuildingDataList) {
        nlohmann::json entry = nlohmann::json::object();
        entry["GuestLastCalling"] = record.GuestLastCalling;
        entry["GuestID"] = record.GuestID;
        entry["BuildingID"] = record.BuildingID;
        entry["PlacedItemList"] = record.PlacedItemList;
        list.push_back(std::move(entry));
    }
    // Written compactly on one line. The replace handler swaps invalid UTF-8 for the replacement
    // character; the default handler would throw and the save would fail.
    return nlohmann::json{{"GuestBuildingDataList", list}}.dump(-1, ' ', false,
                                                                nlohmann::json::error_handler_t::replace);
}

std::optional<AnimalGuestData> AnimalGuestData::FromJson(const std::string& text, std::string& error) {
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    auto list = doc.find("GuestBuildingDataList");
    if (list == doc.end() || !list->is_array()) {
        error = "GuestBuildingDataList is not a list";
        return std::nullopt;
    }
    AnimalGuestData data;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        // Positions count from 0, so a fault in the second record is reported at
        // GuestBuildingDataList/1.
        const std::string at = "GuestBuildingDataList/" + std::to_string(i);
        if (!entry.is_object()) {
            error = at + " is not an object";
            return std::nullopt;
        }
        AnimalGuestBuildingData record;
        auto calling = entry.find("GuestLastCalling");
        auto guest = entry.find("GuestID");
        auto building = entry.find("BuildingID");
        auto items = entry.find("PlacedItemList");
        if (calling == entry.end() || !calling->is_number_integer() || guest == entry.end() ||
            !guest->is_string() || building == entry.end() || !building->is_string() ||
            items == entry.end() || !items->is_array()) {
            error = at + " lacks GuestLastCalling, GuestID, BuildingID or PlacedItemList of their types";
            return std::nullopt;
        }
        // The parser keeps non-negative integers as unsigned 64-bit values. Without this check
        // 9223372036854775808, one above the signed maximum, would turn into a negative time in
        // the conversion below.
        if (calling->is_number_unsigned() && calling->get<std::uint64_t>() > std::uint64_t(INT64_MAX)) {
            error = at + "/GuestLastCalling is out of range";
            return std::nullopt;
        }
        record.GuestLastCalling = calling->get<std::int64_t>();
        record.GuestID = guest->get<std::string>();
        record.BuildingID = building->get<std::string>();
        for (const nlohmann::json& item : *items) {
            if (!item.is_string()) {
                error = at + "/PlacedItemList holds something that is not an item ID";
                return std::nullopt;
            }
            record.PlacedItemList.push_back(item.get<std::string>());
        }
        data.GuestBuildingDataList.push_back(std::move(record));
    }
    return data;
}
