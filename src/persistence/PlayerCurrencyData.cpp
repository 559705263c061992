#include "persistence/PlayerCurrencyData.h"

#include "persistence/StaticJsonPrefs.h"

namespace Mirewick {

void PlayerCurrencyData::SaveData() const {
    StaticJsonPrefs::SetInt(INT_PLAYER_PEBBLES_DATA_KEY, PlayerPebbles);
    StaticJsonPrefs::SetInt(INT_PLAYER_SHINY_PEBBLES_DATA_KEY, PlayerShinyPebbles);
}

void PlayerCurrencyData::LoadData() {
    PlayerPebbles = StaticJsonPrefs::GetInt(INT_PLAYER_PEBBLES_DATA_KEY, 0);
    PlayerShinyPebbles = StaticJsonPrefs::GetInt(INT_PLAYER_SHINY_PEBBLES_DATA_KEY, 0);
}

}  // namespace Mirewick
