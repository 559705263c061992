#include <gtest/gtest.h>

#include <cmath>

#include "app/GameApp.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "ui/AudioManager.h"
#include "ui/InTownRunSupport.h"
#include "ui/SettingManager.h"

namespace Mirewick {
namespace {

/// The whole game plays the settings scenario: at its end the mixer holds the volumes the
/// player left, the music plays on at the kept level, and every sound of the game has its asset.
TEST(AudioInTown, TheSettingsWindowSetsTheMixerTheGamePlaysThrough) {
    InTownRunSupport::InTownRun run("audio_in_town");
    run.PlayScript("tests/scenarios/settings.script");
    GameApp app(run.settings);
    ASSERT_TRUE(app.Start());
    ASSERT_EQ(app.Run(), 0);

    Engine::Scene& scene = app.GetScene();
    auto* audio = scene.Service<Engine::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    EXPECT_NEAR(*audio->Mixer().GetFloat("BGMVolume"), 20.0f * std::log10(0.25f), 0.05f);
    EXPECT_NEAR(*audio->Mixer().GetFloat("SFXVolume"), 20.0f * std::log10(0.6f), 0.05f);

    Engine::SceneObject* object = scene.Find("AudioManager");
    ASSERT_NE(object, nullptr);
    auto* manager = object->GetComponent<AudioManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsAudioOn());
    EXPECT_EQ(manager->BgmCount(), int(Engine::AudioSynth::MusicIds().size()));
    EXPECT_EQ(manager->SfxAssets().size(), Engine::AudioSynth::EffectIds().size());
    for (const auto& sfx : manager->SfxAssets()) {
        EXPECT_NE(sfx->AudioSource(), nullptr) << sfx->AudioID.ID;
    }
    Engine::SceneObject* music = scene.Find("BGMAudioSource");
    ASSERT_NE(music, nullptr);
    auto* source = music->GetComponent<Engine::AudioSource>();
    ASSERT_TRUE(source->IsPlaying());
    // Never the first tune at start-up.
    EXPECT_NE(source->Clip()->id, Engine::AudioSynth::MusicIds().front());

    // The window's sounds and the music went through the device (silent in a headless run).
    const auto& device = static_cast<const Engine::NullAudioDevice&>(audio->Device());
    EXPECT_GE(device.StartedCount(), 6u);
}

}  // namespace
}  // namespace Mirewick
