#pragma once

namespace Mirewick {

/// The player's sound settings in the save store: the two volumes and two muted states (kept
/// with the volumes though no control changes them yet).
///
/// A stored value that cannot be a setting (a volume outside 0 to 1, a state other than 0 or 1)
/// is taken as its default, with a warning naming the key; the other settings and the rest of
/// the save are read as they are. The next save writes the record whole again.
class StaticSettingsSaveData {
public:
    static constexpr const char* BGM_VOLUME_DATA_KEY = "Bgm_Volume_Data_Key";
    static constexpr const char* SFX_VOLUME_DATA_KEY = "Sfx_Volume_Data_Key";
    static constexpr const char* BGM_MUTED_STATE_DATA_KEY = "Bgm_Muted_State_Data_Key";
    static constexpr const char* SFX_MUTED_STATE_DATA_KEY = "Sfx_Muted_State_Data_key";
    static constexpr float DEFAULT_VOLUME_VALUE = 1.0f;
    static constexpr int INT_TRUE_VALUE = 1;
    static constexpr int INT_FALSE_VALUE = 0;

    struct SettingsData {
        float BgmVolume = DEFAULT_VOLUME_VALUE;
        float SfxVolume = DEFAULT_VOLUME_VALUE;
        bool BgmMutedState = false;
        bool SfxMutedState = false;

        bool operator==(const SettingsData&) const = default;
    };

    StaticSettingsSaveData() = delete;

    /// The stored settings; defaults for what is missing or damaged.
    static SettingsData Load();
    /// Stores the four values and writes the save files now; false when the write failed (the
    /// values stay in the store and go with the next save).
    static bool Save(const SettingsData& settingsData);
};

}  // namespace Mirewick
