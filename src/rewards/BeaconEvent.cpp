#include "rewards/BeaconEvent.h"

#include <nlohmann/json.hpp>

std::string BeaconEvent::ToJson() const {
    nlohmann::json doc;
    doc["event"] = name;
    doc["params"] = nlohmann::json::object();
    for (const auto& [key, value] : params) {
        doc["params"][key] = value;
    }
    doc["time"] = time;
    // Texts from the game may hold any bytes; replace what is not UTF-8 instead of throwing.
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
