#pragma once

#include <string>
#include <utility>
#include <vector>

/// One analytics event: its name, its named text parameters and when it happened (UTC, as
/// "yyyy-MM-dd HH:mm:ss").
struct BeaconEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> params;
    std::string time;

    /// `{"event": name, "params": {...}, "time": time}` on one line.
    std::string ToJson() const;
};
