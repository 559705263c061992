#pragma once

#include <cstdint>

namespace Mirewick {

/// The saved record of the player's two balances. A new record holds the starting balances of a
/// new game; `LoadData` replaces them with the saved ones (0 where nothing was saved).
class PlayerCurrencyData {
public:
    static constexpr const char* INT_PLAYER_PEBBLES_DATA_KEY = "Player_Pebbles_Data_Key";
    static constexpr const char* INT_PLAYER_SHINY_PEBBLES_DATA_KEY = "Player_Shiny_Pebbles_Data_Key";
    static constexpr std::int32_t STARTING_PLAYER_PEBBLES = 5000;
    static constexpr std::int32_t STARTING_PLAYER_SHINY_PEBBLES = 50;

    std::int32_t PlayerPebbles = STARTING_PLAYER_PEBBLES;
    std::int32_t PlayerShinyPebbles = STARTING_PLAYER_SHINY_PEBBLES;

    /// Writes both balances to the save store; the caller requests the save.
    void SaveData() const;
    /// Reads both balances (0 when absent). A negative stored balance loads as 0 with a warning
    /// naming its key; balances are 32-bit, so none can be larger than the wallet's cap.
    void LoadData();
};

}  // namespace Mirewick
