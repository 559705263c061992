#include "core/TownSaveKeys.h"

#include <algorithm>

namespace Mirewick {

void TownSaveKeys::ClaimKey(std::string key) {
    if (!key.empty() && std::find(_keys.begin(), _keys.end(), key) == _keys.end()) {
        _keys.push_back(std::move(key));
    }
}

void TownSaveKeys::ClaimFamily(std::string_view format) {
    const std::string prefix(format.substr(0, format.find('{')));
    // An empty prefix would claim every key in the store, the player's own with the town's.
    if (!prefix.empty() && std::find(_prefixes.begin(), _prefixes.end(), prefix) == _prefixes.end()) {
        _prefixes.push_back(prefix);
    }
}

bool TownSaveKeys::Owns(std::string_view key) const {
    if (std::find(_keys.begin(), _keys.end(), key) != _keys.end()) {
        return true;
    }
    return std::any_of(_prefixes.begin(), _prefixes.end(),
                       [key](const std::string& prefix) { return key.substr(0, prefix.size()) == prefix; });
}

}  // namespace Mirewick
