#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Mirewick {

/// The save keys that belong to the player's town, as opposed to the player: its records,
/// balances, backpack, goals, guests, the buildings' own records. A town that is dropped (an
/// opening that was broken off, so that the next start begins a new town) loses exactly these;
/// what is the player's rather than the town's (the settings, the notice's "not again today")
/// stays.
///
/// Every feature claims the keys it owns when its assembly runs, either one key by its exact
/// name or a family of keys by its format text ("..._ID:{0}"), which claims every key that
/// begins with the text before its first placeholder.
class TownSaveKeys {
public:
    /// Claims the key `key` itself.
    void ClaimKey(std::string key);
    /// Claims every key the format `format` makes. A format without a placeholder claims the
    /// keys that begin with it.
    void ClaimFamily(std::string_view format);

    /// Whether `key` is one of the town's.
    bool Owns(std::string_view key) const;

    const std::vector<std::string>& Keys() const { return _keys; }
    const std::vector<std::string>& FamilyPrefixes() const { return _prefixes; }

private:
    std::vector<std::string> _keys;
    std::vector<std::string> _prefixes;
};

}  // namespace Mirewick
