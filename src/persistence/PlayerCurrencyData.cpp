#include "persistence/PlayerCurrencyData.h"

#include <string>

#include "engine/Log.h"
#include "persistence/StaticJsonPrefs.h"

namespace Mirewick {

namespace {

/// A stored balance. The wallet never takes more than a balance holds, so a negative one was not
/// written by this game; it loads as 0 (and is logged with its key) rather than as a debt that
/// every later income would first have to pay off.
std::int32_t ReadBalance(const char* key) {
    const std::int32_t stored = StaticJsonPrefs::GetInt(key, 0);
    if (stored < 0) {
        Engine::Log::Warning("Saved balance under \"" + std::string(key) + "\" is negative (" +
                             std::to_string(stored) + "); loading 0 instead");
        return 0;
    }
    return stored;
}

}  // namespace

void PlayerCurrencyData::SaveData() const {
    StaticJsonPrefs::SetInt(INT_PLAYER_PEBBLES_DATA_KEY, PlayerPebbles);
    StaticJsonPrefs::SetInt(INT_PLAYER_SHINY_PEBBLES_DATA_KEY, PlayerShinyPebbles);
}

void PlayerCurrencyData::LoadData() {
    PlayerPebbles = ReadBalance(INT_PLAYER_PEBBLES_DATA_KEY);
    PlayerShinyPebbles = ReadBalance(INT_PLAYER_SHINY_PEBBLES_DATA_KEY);
}

}  // namespace Mirewick
