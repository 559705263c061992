#pragma once

// A scene with the game's sound: an audio system on the silent device with short made-up clips,
// and the audio manager over authored sounds, driven by a clock the test moves.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/SO_ID.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/UiTestScene.h"
#include "time/IRuntimeTimerController.h"
#include "ui/AudioManager.h"

namespace Mirewick::AudioTestSupport {

/// A clock whose running second and server sync the test sets; registered while it lives.
class RuntimeClock : public IRuntimeTimerController {
public:
    RuntimeClock() { StaticInterface::RuntimeTimerController = this; }
    ~RuntimeClock() override { StaticInterface::RuntimeTimerController = nullptr; }
    RuntimeClock(const RuntimeClock&) = delete;
    RuntimeClock& operator=(const RuntimeClock&) = delete;

    int second = 0;
    bool synced = true;

    bool IsInitializeData() const override { return true; }
    bool IsTimeSyncron() const override { return synced; }
    Engine::DateTime CurrentTime_DateTime() const override { return {}; }
    std::int32_t CurrentRuntime_Second() const override { return second; }
    std::int32_t MaxIdleTimeInSecond() const override { return 8 * 3600; }
    Engine::DateTime LastPlayerLoginBefore() const override { return {}; }
};

/// A clip of `seconds` at a low rate (its samples do not matter on the silent device).
inline Engine::AudioClip Clip(const std::string& id, double seconds) {
    Engine::AudioClip c;
    c.id = id;
    c.sampleRate = 100;
    c.samples.assign(std::size_t(seconds * 100), 0.25f);
    return c;
}

/// Effects "Click", "Croak" (the frog call) and "Tick", and the tunes the test names, each
/// `tuneSeconds` long plus 10 s per place in the list ("TuneA" 60 s, "TuneB" 70 s…).
struct AudioRig {
    explicit AudioRig(std::vector<std::string> tunes = {"TuneA", "TuneB", "TuneC"},
                      double tuneSeconds = 60.0) {
        StaticEventsManager::Initialize();
        for (const char* effect : {"Click", "Croak", "Tick"}) {
            audio.Clips().Add(Clip(effect, 0.5));
        }
        AudioManager::References refs;
        for (const char* effect : {"Click", "Croak", "Tick"}) {
            refs.sfx.emplace_back(effect, effect, 0.8f, false);
        }
        for (std::size_t i = 0; i < tunes.size(); ++i) {
            audio.Clips().Add(Clip(tunes[i], tuneSeconds + 10.0 * double(i)));
            refs.bgm.emplace_back(tunes[i], tunes[i], 1.0f, true);
        }
        t.scene.SetService<Engine::AudioSystem>(&audio);
        Engine::SceneObject& object = t.scene.CreateObject("AudioManager");
        refs.bgmAudioSource = &object.CreateChild("BGMAudioSource").AddComponent<Engine::AudioSource>();
        refs.randomFrogSFX = &frogCall;
        music = refs.bgmAudioSource;
        manager = &object.AddComponent<AudioManager>(std::move(refs));
        manager->SetRandomSeed(7);
        manager->Initialize();
        played.push_back(StaticEventsManager::PlaySoundEffect.Subscribe([this](const SO_ID* sound) {
            if (sound) {
                sounds.push_back(sound->ID);
            }
        }));
    }

    /// The tune on the music source while it plays; empty when it is silent.
    std::string Playing() const {
        return music->IsPlaying() && music->Clip() ? music->Clip()->id : std::string();
    }
    /// The clock reaches `sec` and ticks.
    void TickTo(int sec) {
        clock.second = sec;
        StaticEventsManager::OnOneSecondRuntime.Invoke(sec);
    }
    /// Every second from the clock's next up to `last`.
    void TickThrough(int last) {
        while (clock.second < last) {
            TickTo(clock.second + 1);
        }
    }
    int Count(const std::string& id) const { return int(std::count(sounds.begin(), sounds.end(), id)); }
    /// The linear gain the device plays a clip at now, once the mixer's changes have reached
    /// the voices; 0 when it does not play.
    float GainOf(const std::string& clipId) {
        audio.Update(0.0);
        const auto& device = static_cast<const Engine::NullAudioDevice&>(audio.Device());
        for (const auto& [id, voice] : device.Voices()) {
            if (voice.clip && voice.clip->id == clipId) {
                return voice.gain;
            }
        }
        return 0.0f;
    }
    float MusicGain() { return GainOf(Playing()); }

    RuntimeClock clock;
    Engine::AudioSystem audio;
    EngineTest::UiTestScene t;
    SO_ID frogCall{"Croak"};
    Engine::AudioSource* music = nullptr;
    AudioManager* manager = nullptr;
    std::vector<std::string> sounds;
    std::vector<Engine::Subscription> played;
};

}  // namespace Mirewick::AudioTestSupport
