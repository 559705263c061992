#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/audio/AudioMixer.h"
#include "ui/SO_AudioData.h"

namespace Engine {
class AudioSource;
}

namespace Mirewick {

class SO_ID;

/// The game's sound: sets up every sound asset on its source, so that each plays when its
/// identity is raised on `PlaySoundEffect`; rotates the music at random, one tune after another;
/// lets a frog call now and then; and turns the volumes the settings ask for into the mixer's
/// parameters.
///
/// The rotation and the frog calls run on the clock's runtime seconds while audio is on (the
/// settings turn it off with the music volume at 0). While the player is away they stand still:
/// on return both timers are moved on by the time away, so the tune plays out its length and the
/// next frog call comes as far off as it was, and audio is as it was before (still off when the
/// music was muted).
class AudioManager : public Engine::Component {
public:
    /// Exclusive upper bound of the random frog-call step count.
    static constexpr int FROG_SOUND_TIME_MAX = 18;
    /// Seconds per step.
    static constexpr int FROG_SOUND_SECOND_MULTIPLY = 10;

    struct References {
        /// Effects; each gets its own source.
        std::vector<SO_AudioData> sfx;
        /// Tunes; all share `bgmAudioSource`.
        std::vector<SO_AudioData> bgm;
        std::string bgmAudioMixer = Engine::AudioMixer::MUSIC_GROUP;
        std::string sfxAudioMixer = Engine::AudioMixer::EFFECTS_GROUP;
        Engine::AudioSource* bgmAudioSource = nullptr;
        /// The frog call played at random.
        const SO_ID* randomFrogSFX = nullptr;
    };

    explicit AudioManager(References refs);
    ~AudioManager() override;

    /// Gives every asset its source and joins the channels (start-up, after the tutorials).
    void Initialize();

    /// Channel `SetAudioState`: music and frog calls on or off.
    void SetAudioState(bool state);
    /// Channel `OnVolumeSetting`: sets an exposed parameter of the mixer, in decibels.
    void SetAudioVolume(const std::string& audioMixerParameterName, float volume);
    /// Channel `OnOneSecondRuntime`: `sec` is the clock's running second count.
    void OnUpdateSecond(int sec);
    /// Channel `OnPlayerAFK`.
    void OnTimePause();

    /// Draws from `seed` from now on (tests); otherwise the draws are seeded at random.
    void SetRandomSeed(std::uint32_t seed) { _random.seed(seed); }

    bool IsAudioOn() const { return isAudioOn; }
    int BgmCount() const { return bgmCount; }
    int CurrentBgmIdx() const { return currentBgmIdx; }
    float NextBgmStopTimer() const { return nextBGMStopTimer; }
    float NextRandomFrogSoundTimer() const { return nextRandomFrogSoundTimer; }
    const std::vector<std::unique_ptr<SO_AudioData>>& SfxAssets() const { return _sfx; }
    const std::vector<std::unique_ptr<SO_AudioData>>& BgmAssets() const { return _bgm; }

protected:
    void OnDestroy() override;

private:
    void RandomFrogSound(int t);
    void RandomBGM(int t);
    Engine::Routine ReplayBGMAfterAFK();
    /// Logs, once per identity, a sound raised that no asset plays.
    void NoteUnknownSound(const SO_ID* sound);
    static int CurrentSecond();

    std::vector<std::unique_ptr<SO_AudioData>> _sfx;
    std::vector<std::unique_ptr<SO_AudioData>> _bgm;
    std::string _bgmAudioMixer;
    std::string _sfxAudioMixer;
    Engine::AudioMixer* _audioMixerSetting = nullptr;
    Engine::AudioSource* _bgmAudioSource = nullptr;
    const SO_ID* _randomFrogSFX = nullptr;
    int bgmCount = 0;
    int currentBgmIdx = 0;
    float bgmPauseTime = 0.0f;
    float nextBGMStopTimer = 0.0f;
    float nextRandomFrogSoundTimer = 0.0f;
    bool isAudioOn = false;

    /// Away from the game, and whether audio was on when the player left.
    bool _away = false;
    bool _audioOnBeforeAway = false;
    Engine::RoutineHandle _replay;
    std::mt19937 _random;
    std::set<std::string> _reportedUnknown;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Mirewick
