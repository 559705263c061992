/*
 * Plays the game's music and random frog calls from deadlines counted in runtime seconds.
 * Initialize connects the assets to their sources and the event channels to this object; after
 * that, SetAudioState starts the rotation and OnUpdateSecond compares each second with the two
 * deadlines. `isAudioOn` gates all of this, and going away clears it while `_away` and
 * `_audioOnBeforeAway` keep what the return needs. ReplayBGMAfterAFK then shifts the deadlines and
 * restores the state.
 */
#include "ui/AudioManager.h"

#include <algorithm>
#include <limits>

#include "core/SO_ID.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "time/IRuntimeTimerController.h"

namespace Mirewick {

namespace {

// Copies each asset into its own allocation, so the sources are set on the manager's copies and
// not on the authored data.
std::vector<std::unique_ptr<SO_AudioData>> Own(const std::vector<SO_AudioData>& authored) {
    std::vector<std::unique_ptr<SO_AudioData>> owned;
    for (const SO_AudioData& asset : authored) {
        owned.push_back(std::make_unique<SO_AudioData>(asset));
    }
    return owned;
}

}  // namespace

AudioManager::AudioManager(References refs)
    : _sfx(Own(refs.sfx)),
      _bgm(Own(refs.bgm)),
      _bgmAudioMixer(std::move(refs.bgmAudioMixer)),
      _sfxAudioMixer(std::move(refs.sfxAudioMixer)),
      _bgmAudioSource(refs.bgmAudioSource),
      _randomFrogSFX(refs.randomFrogSFX),
      _random(std::random_device{}()) {}

AudioManager::~AudioManager() = default;

int AudioManager::CurrentSecond() {
    const IRuntimeTimerController* clock = StaticInterface::RuntimeTimerController;
    return clock != nullptr ? clock->CurrentRuntime_Second() : 0;
}

// Without an audio system the mixer and clip library stay null, but the assets and channels are
// still set up; SetAudioVolume then does nothing.
void AudioManager::Initialize() {
    Engine::AudioSystem* system = GetScene().Service<Engine::AudioSystem>();
    if (system == nullptr) {
        Engine::Log::Warning("No audio system in the scene: the game plays no sound");
    }
    _audioMixerSetting = system != nullptr ? &system->Mixer() : nullptr;
    const Engine::AudioClipLibrary* clips = system != nullptr ? &system->Clips() : nullptr;

    for (const auto& sfx : _sfx) {
        sfx->SetAudioSource(&Object().AddComponent<Engine::AudioSource>(), _sfxAudioMixer, clips);
    }
    // The tunes share one source, so stopping that source silences the music whichever tune was
    // drawn.
    for (const auto& bgm : _bgm) {
        bgm->SetAudioSource(_bgmAudioSource, _bgmAudioMixer, clips);
    }
    bgmCount = int(_bgm.size());

    _subscriptions.clear();
    _subscriptions.push_back(
        StaticEventsManager::SetAudioState.Subscribe([this](bool state) { SetAudioState(state); }));
    _subscriptions.push_back(StaticEventsManager::OnVolumeSetting.Subscribe(
        [this](const std::string& name, float volume) { SetAudioVolume(name, volume); }));
    _subscriptions.push_back(
        StaticEventsManager::OnOneSecondRuntime.Subscribe([this](int sec) { OnUpdateSecond(sec); }));
    _subscriptions.push_back(StaticEventsManager::OnPlayerAFK.Subscribe([this] { OnTimePause(); }));
    // Stopping the earlier routine first leaves at most one replay pending, so the deadlines are
    // not shifted twice.
    _subscriptions.push_back(StaticEventsManager::OnPlayerBackFromAFK.Subscribe([this] {
        _replay.Stop();
        _replay = StartRoutine(ReplayBGMAfterAFK());
    }));
    _subscriptions.push_back(StaticEventsManager::PlaySoundEffect.Subscribe(
        [this](const SO_ID* sound) { NoteUnknownSound(sound); }));
}

// The handlers capture this object and use both lists, so they are dropped before the lists are
// emptied.
void AudioManager::OnDestroy() {
    _subscriptions.clear();
    _sfx.clear();
    _bgm.clear();
}

void AudioManager::NoteUnknownSound(const SO_ID* sound) {
    if (sound == nullptr || _reportedUnknown.count(sound->ID) != 0) {
        return;
    }
    const auto names = [sound](const std::unique_ptr<SO_AudioData>& a) {
        return a->AudioID.CompareID(sound);
    };
    if (std::none_of(_sfx.begin(), _sfx.end(), names) && std::none_of(_bgm.begin(), _bgm.end(), names)) {
        _reportedUnknown.insert(sound->ID);
        Engine::Log::Error("No sound asset plays \"" + sound->ID + "\"");
    }
}

void AudioManager::SetAudioState(bool state) {
    // Asking for audio that is already on must not draw a new tune or sound a frog call.
    if (isAudioOn && state) {
        return;
    }
    if (_away) {
        // The state asked for is the one to come back to.
        _audioOnBeforeAway = state;
        // OnTimePause leaves the source alone, so muting while away has to stop it here.
        if (!state && _bgmAudioSource != nullptr) {
            _bgmAudioSource->Stop();
        }
        return;
    }
    isAudioOn = state;
    if (!state) {
        if (_bgmAudioSource != nullptr) {
            _bgmAudioSource->Stop();
        }
        return;
    }
    const int t = CurrentSecond();
    RandomBGM(t);
    RandomFrogSound(t);
}

void AudioManager::SetAudioVolume(const std::string& audioMixerParameterName, float volume) {
    if (_audioMixerSetting == nullptr) {
        return;
    }
    if (!_audioMixerSetting->SetFloat(audioMixerParameterName, volume)) {
        Engine::Log::Warning("The mixer has no volume parameter \"" + audioMixerParameterName + "\"");
    }
}

void AudioManager::OnUpdateSecond(int sec) {
    if (!isAudioOn) {
        return;
    }
    // Compares with an inequality, so a deadline that falls between two counts, or on a skipped
    // one, is met at the next second that arrives.
    if (nextRandomFrogSoundTimer <= float(sec)) {
        RandomFrogSound(sec);
    }
    if (float(sec) >= nextBGMStopTimer) {
        RandomBGM(sec);
    }
}

void AudioManager::RandomFrogSound(int t) {
    if (!isAudioOn) {
        return;
    }
    // The first call after start-up only schedules: the timer starts at 0.
    if (nextRandomFrogSoundTimer > 0.0f) {
        StaticEventsManager::PlaySoundEffect.Invoke(_randomFrogSFX);
    }
    // Draws 0 to 17 steps of ten seconds, so the next call is 0 to 170 seconds off: at t = 100 a
    // draw of 4 gives 140.
    std::uniform_int_distribution<int> steps(0, FROG_SOUND_TIME_MAX - 1);
    nextRandomFrogSoundTimer = float(t + FROG_SOUND_SECOND_MULTIPLY * steps(_random));
}

void AudioManager::RandomBGM(int t) {
    if (!isAudioOn || bgmCount == 0) {
        return;
    }
    int idx = 0;
    if (bgmCount > 1) {
        // Never the tune that is playing (and so, at start-up, never the first).
        std::uniform_int_distribution<int> draw(0, bgmCount - 2);
        // Drawing from one fewer and stepping over the current index keeps the other tunes equally
        // likely. With four tunes and index 1 current, draws 0, 1 and 2 become 0, 2 and 3.
        idx = draw(_random);
        if (idx >= currentBgmIdx) {
            ++idx;
        }
    }
    currentBgmIdx = idx;
    SO_AudioData& track = *_bgm[std::size_t(idx)];
    // A single tune that loops plays on; any other starts from its beginning.
    const bool playsOn = bgmCount == 1 && track.IsLoop && _bgmAudioSource != nullptr &&
                         _bgmAudioSource->IsPlaying() && _bgmAudioSource->Clip() == track.Clip();
    if (!playsOn) {
        track.PlaySound();
    }
    const double length = track.AudioLength();
    if (length > 0.0) {
        // At t = 100 a tune of 92.5 seconds ends at 192.5, so the next draw comes at second 193.
        nextBGMStopTimer = float(t + length);
    } else {
        // A tune without a clip would be drawn again every second; it is reported once instead.
        nextBGMStopTimer = std::numeric_limits<float>::max();
    }
}

void AudioManager::OnTimePause() {
    // A repeated pause keeps the first values; otherwise the cleared `isAudioOn` would be saved as
    // the state to come back to.
    if (!_away) {
        _audioOnBeforeAway = isAudioOn;
        bgmPauseTime = float(CurrentSecond());
    }
    _away = true;
    // Leaving again before the replay has finished cancels it, and the original pause time still
    // counts.
    _replay.Stop();
    isAudioOn = false;
}

Engine::Routine AudioManager::ReplayBGMAfterAFK() {
    co_await Engine::WaitNextFrame{};
    // The clock measures the time away with the server first; until then its count stands
    // where it was when the player left.
    co_await Engine::WaitUntil{[] {
        const IRuntimeTimerController* clock = StaticInterface::RuntimeTimerController;
        return clock == nullptr || clock->IsTimeSyncron();
    }};
    // Without a pause on record, `bgmPauseTime` is no valid base for a shift.
    if (!_away) {
        co_return;
    }
    const float now = float(CurrentSecond());
    const float awayFor = now - bgmPauseTime;
    // Keeps the time the tune had left: paused at 100 with the end at 160 and back at 400, the end
    // moves to 460. The largest float, set for a tune without a length, is too big to be changed
    // by the shift.
    nextBGMStopTimer = nextBGMStopTimer - bgmPauseTime + now;
    // Zero means no call is scheduled yet; shifting it would make the first RandomFrogSound play
    // instead of only scheduling.
    if (nextRandomFrogSoundTimer > 0.0f) {
        nextRandomFrogSoundTimer += awayFor;
    }
    _away = false;
    // Set directly, because SetAudioState would draw another tune.
    isAudioOn = _audioOnBeforeAway;
}

}  // namespace Mirewick
