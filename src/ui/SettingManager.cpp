/*
 * Keeps the volume sliders, the mixer and the stored settings in step. A drag goes straight to the
 * mixer through OnSliderChanged and leaves settingsData alone, so until SaveSettingsData runs the
 * new value lives only in the slider. Cancelling can therefore restore everything from
 * lastSavedSettingsData. Volumes, sounds and window state go out as events, so their listeners
 * must have subscribed before Initialize raises the first ones.
 */
#include "ui/SettingManager.h"

#include <cmath>

#include "core/StaticEventsManager.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace Mirewick {

float SettingManager::VolumeToDecibels(float volume) {
    // A slider at 0.5 gives log10(0.5) × 20, about -6 dB.
    return std::log10(volume) * VOLUME_SLIDER_MULTIPLY;
}

int SettingManager::TickOf(float value) {
    // Rounds to the nearest step: 0.52 / 0.05 is 10.4 and gives tick 10, while 0.53 gives 10.6 and
    // tick 11.
    return int(std::floor(value / SLIDER_TICK_STEP + 0.5f));
}

void SettingManager::ShowPercent(Engine::UiText* text, float value) {
    if (text != nullptr) {
        text->SetText(std::to_string(int(std::lround(value * 100.0f))) + "%");
    }
}

void SettingManager::Initialize() {
    // Dropping the earlier subscriptions keeps a second call from making each click or drag run
    // its handler twice.
    _subscriptions.clear();
    const auto onClick = [this](Engine::UiButton* button, std::function<void()> action) {
        if (button != nullptr) {
            _subscriptions.push_back(button->OnClick.Subscribe(std::move(action)));
        }
    };
    onClick(_refs.openSettingButton, [this] { SetActiveWindow(true); });
    onClick(_refs.closeSettingButton, [this] { SetActiveWindow(false); });
    onClick(_refs.confirmButton, [this] { SaveSettingsData(); });
    onClick(_refs.cancelButton, [this] { OnCancelAction(); });
    if (_refs.bgmVolumeSlider != nullptr) {
        _subscriptions.push_back(_refs.bgmVolumeSlider->OnValueChanged.Subscribe([this](float value) {
            OnSliderChanged(_refs.bgmVolumeText, BGM_VOLUME_AUDIO_MIXER_KEY, value, _bgmTick);
        }));
    }
    if (_refs.sfxVolumeSlider != nullptr) {
        _subscriptions.push_back(_refs.sfxVolumeSlider->OnValueChanged.Subscribe([this](float value) {
            OnSliderChanged(_refs.sfxVolumeText, SFX_VOLUME_AUDIO_MIXER_KEY, value, _sfxTick);
        }));
    }

    settingsData = StaticSettingsSaveData::Load();
    lastSavedSettingsData = settingsData;
    SetVolume(BGM_VOLUME_AUDIO_MIXER_KEY, settingsData.BgmVolume);
    SetVolume(SFX_VOLUME_AUDIO_MIXER_KEY, settingsData.SfxVolume);
    ResetAudioBGMState();
    SetupUIElement();
}

void SettingManager::OnSliderChanged(Engine::UiText* text, const char* mixerKey, float value, int& lastTick) {
    const int tick = TickOf(value);
    if (tick != lastTick) {
        // lastTick refers to the dragged slider's own counter, so the two sliders tick
        // independently.
        lastTick = tick;
        StaticEventsManager::PlaySoundEffect.Invoke(_refs.sfxOnSliderDrag);
    }
    SetVolume(mixerKey, value);
    ShowPercent(text, value);
}

void SettingManager::SetVolume(const std::string& audioMixerName, float volume) {
    StaticEventsManager::OnVolumeSetting.Invoke(audioMixerName, VolumeToDecibels(volume));
}

void SettingManager::ResetAudioBGMState() {
    // Reads the kept setting, not the slider: dragging the music to 0 silences the mixer at once,
    // but this state changes only on a save or cancel.
    StaticEventsManager::SetAudioState.Invoke(settingsData.BgmVolume > 0.0f);
}

void SettingManager::SaveSettingsData() {
    if (_refs.bgmVolumeSlider != nullptr) {
        settingsData.BgmVolume = _refs.bgmVolumeSlider->Value();
    }
    if (_refs.sfxVolumeSlider != nullptr) {
        settingsData.SfxVolume = _refs.sfxVolumeSlider->Value();
    }
    StaticSettingsSaveData::Save(settingsData);
    ResetAudioBGMState();
    lastSavedSettingsData = settingsData;
}

void SettingManager::OnCancelAction() {
    // Must come before the calls below, which all read settingsData; the mixer has followed the
    // drag and needs the old levels sent again.
    settingsData = lastSavedSettingsData;
    SetVolume(BGM_VOLUME_AUDIO_MIXER_KEY, settingsData.BgmVolume);
    SetVolume(SFX_VOLUME_AUDIO_MIXER_KEY, settingsData.SfxVolume);
    ResetAudioBGMState();
    SetupUIElement();
}

void SettingManager::SetupUIElement() {
    if (_refs.bgmVolumeSlider != nullptr) {
        // Setting the value with notification would run OnSliderChanged, which could play a tick
        // nobody dragged for.
        _refs.bgmVolumeSlider->SetValueWithoutNotify(settingsData.BgmVolume);
    }
    if (_refs.sfxVolumeSlider != nullptr) {
        _refs.sfxVolumeSlider->SetValueWithoutNotify(settingsData.SfxVolume);
    }
    ShowPercent(_refs.bgmVolumeText, settingsData.BgmVolume);
    ShowPercent(_refs.sfxVolumeText, settingsData.SfxVolume);
    // The counters start at the shown values, so the first tick sounds only once a drag reaches
    // another step.
    _bgmTick = TickOf(settingsData.BgmVolume);
    _sfxTick = TickOf(settingsData.SfxVolume);
    lastSavedSettingsData = settingsData;
}

bool SettingManager::IsWindowOpen() const {
    return _refs.ui != nullptr && _refs.ui->IsActiveSelf();
}

void SettingManager::SetActiveWindow(bool state) {
    if (state) {
        SetupUIElement();
    } else {
        // Saves whatever the sliders show. After a cancel they show the restored values, so
        // closing then writes those.
        SaveSettingsData();
    }
    StaticEventsManager::PlaySoundEffect.Invoke(state ? _refs.sfxOnOpenUI : _refs.sfxOnCloseUI);
    StaticEventsManager::OnPanelActiveStateChange.Invoke(state);
    if (_refs.ui != nullptr) {
        _refs.ui->SetActive(state);
    }
    // The animation runs on the window, so it starts once the window shows.
    if (state && _refs.animationPanel) {
        _refs.animationPanel();
    }
}

}  // namespace Mirewick
