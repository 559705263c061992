/*
 * Moves the sound settings between a plain struct and the key-value save store, checking values in
 * both directions. Load judges each key separately, so one bad entry costs only its own setting.
 * Save corrects what it is given before storing it, then flushes once after all four values are
 * set.
 */
#include "ui/StaticSettingsSaveData.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "persistence/StaticJsonPrefs.h"

namespace Mirewick {

namespace {

float LoadVolume(const char* key) {
    const float stored = StaticJsonPrefs::GetFloat(key, StaticSettingsSaveData::DEFAULT_VOLUME_VALUE);
    // A value out of range is replaced, not clamped: 1.5 and -0.2 both come back as 1.0.
    if (std::isfinite(stored) && stored >= 0.0f && stored <= 1.0f) {
        return stored;
    }
    Engine::Log::Warning("The stored volume \"" + std::string(key) + "\" (" + std::to_string(stored) +
                         ") is not from 0 to 1; it starts at its default");
    return StaticSettingsSaveData::DEFAULT_VOLUME_VALUE;
}

bool LoadState(const char* key) {
    const int stored = StaticJsonPrefs::GetInt(key, StaticSettingsSaveData::INT_FALSE_VALUE);
    if (stored == StaticSettingsSaveData::INT_TRUE_VALUE ||
        stored == StaticSettingsSaveData::INT_FALSE_VALUE) {
        // Only an exact 0 or 1 counts; a stored 2 is not read as true but falls through to the
        // warning.
        return stored == StaticSettingsSaveData::INT_TRUE_VALUE;
    }
    Engine::Log::Warning("The stored state \"" + std::string(key) + "\" (" + std::to_string(stored) +
                         ") is neither 0 nor 1; it starts at its default");
    return false;
}

float StorableVolume(float volume) {
    // Here values are clamped, so 1.3 is stored as 1. The finite test comes first because clamping
    // would let a NaN through.
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f)
                                 : StaticSettingsSaveData::DEFAULT_VOLUME_VALUE;
}

int StateValue(bool state) {
    return state ? StaticSettingsSaveData::INT_TRUE_VALUE : StaticSettingsSaveData::INT_FALSE_VALUE;
}

}  // namespace

StaticSettingsSaveData::SettingsData StaticSettingsSaveData::Load() {
    SettingsData data;
    data.BgmVolume = LoadVolume(BGM_VOLUME_DATA_KEY);
    data.SfxVolume = LoadVolume(SFX_VOLUME_DATA_KEY);
    data.BgmMutedState = LoadState(BGM_MUTED_STATE_DATA_KEY);
    data.SfxMutedState = LoadState(SFX_MUTED_STATE_DATA_KEY);
    return data;
}

bool StaticSettingsSaveData::Save(const SettingsData& settingsData) {
    StaticJsonPrefs::SetFloat(BGM_VOLUME_DATA_KEY, StorableVolume(settingsData.BgmVolume));
    StaticJsonPrefs::SetFloat(SFX_VOLUME_DATA_KEY, StorableVolume(settingsData.SfxVolume));
    StaticJsonPrefs::SetInt(BGM_MUTED_STATE_DATA_KEY, StateValue(settingsData.BgmMutedState));
    StaticJsonPrefs::SetInt(SFX_MUTED_STATE_DATA_KEY, StateValue(settingsData.SfxMutedState));
    return StaticJsonPrefs::FlushCachedData();
}

}  // namespace Mirewick
