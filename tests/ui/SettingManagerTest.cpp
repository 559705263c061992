/*
 * Checks the settings window and what its values do to the sound and to the save. A moved slider
 * is heard through the mixer at once, but it becomes a setting only when confirm or close keeps
 * it; cancel brings back the values of the last opening or confirm. Start builds a new scene on
 * the same save folder, so calling it again acts as a restart and shows what was really stored.
 * The last tests put damaged data in the store first and check that the affected settings alone
 * fall back to their defaults.
 */
#include "ui/SettingManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "persistence/PlayerCurrencyData.h"
#include "persistence/SaveTestSupport.h"
#include "ui/AudioTestSupport.h"
#include "ui/SettingsPanelView.h"
#include "ui/StaticSettingsSaveData.h"

namespace Mirewick {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Saved = StaticSettingsSaveData;

// The decibels of zero volume, before the mixer applies its lower limit.
constexpr float NEG_INF = -std::numeric_limits<float>::infinity();

/// The sound and the settings window as the scene assembly makes them; each start is a fresh
/// scene on the same save folder.
struct SettingsFixture : SaveTestSupport::StoreFixture {
    void TearDown() override {
        // Stop still finishes pending saves, so it has to run before the base class's own
        // TearDown.
        Stop();
        StoreFixture::TearDown();
    }
    void Start() {
        // Ends a running scene first, which makes a second Start a restart. On the first call
        // there is no rig, and Stop only clears the lists.
        Stop();
        rig = std::make_unique<AudioTestSupport::AudioRig>();
        Engine::SceneObject& canvas = rig->t.scene.CreateObject("Canvas");
        auto& gear =
            rig->t.Add<Engine::UiButton>("_openSettingButton", &canvas, Engine::Sprite{},
                                         Engine::UiLayout::At({1, 0}, {-30, 150}, {120, 120}, {1, 0}));
        refs = SettingsPanelView::Build(canvas, &gear);
        refs.sfxOnOpenUI = &open;
        refs.sfxOnCloseUI = &close;
        refs.sfxOnSliderDrag = &tick;
        // Subscribed before the manager is initialized, so a panel event raised during start-up
        // would be recorded too and upset the lists the tests expect.
        subs.push_back(StaticEventsManager::OnPanelActiveStateChange.Subscribe(
            [this](bool state) { panelStates.push_back(state); }));
        manager = &rig->t.scene.CreateObject("Managers").AddComponent<SettingManager>(refs);
        manager->Initialize();
        rig->t.Frame();
    }
    void Stop() {
        // The handles go before the scene does, and the recorded states are dropped so that each
        // start counts its own.
        subs.clear();
        panelStates.clear();
        if (!rig) {
            return;
        }
        // The order matters: the scene goes first, then the pending writes must finish, and only
        // then does Restart run, so that the next start finds complete files.
        rig.reset();
        ASSERT_TRUE(StaticJsonPrefs::FinishSaving());
        Restart();
    }
    void Open() {
        // Goes through the gear button and not the manager, so the opening sound and the panel
        // event are raised as in play.
        ASSERT_TRUE(refs.openSettingButton->Click());
        ASSERT_TRUE(manager->IsWindowOpen());
    }
    /// The sliders moved as a player moves them (their change events raised).
    void Slide(float music, float effects) {
        refs.bgmVolumeSlider->SetValue(music);
        refs.sfxVolumeSlider->SetValue(effects);
    }
    // The result of GetFloat is dereferenced unchecked, so the parameter must be one the mixer
    // knows.
    float Mixer(const char* parameter) const { return *rig->audio.Mixer().GetFloat(parameter); }
    /// The music and the effects groups' gains, as the voices play them.
    float MusicGroupGain() const { return rig->audio.Mixer().GroupGain(Engine::AudioMixer::MUSIC_GROUP); }
    float EffectsGroupGain() const { return rig->audio.Mixer().GroupGain(Engine::AudioMixer::EFFECTS_GROUP); }

    std::unique_ptr<AudioTestSupport::AudioRig> rig;
    // Points into the current rig's scene, so it may be used only between Start and Stop; each
    // Start fills it anew.
    SettingManager::References refs;
    SettingManager* manager = nullptr;
    // Opening and closing share one ID, so recorded sounds tell a click from a slider's tick, but
    // not an opening from a closing.
    SO_ID open{"Click"};
    SO_ID close{"Click"};
    SO_ID tick{"Tick"};
    std::vector<bool> panelStates;
    std::vector<Engine::Subscription> subs;
};

TEST(SettingManagerVolumeTest, SliderValuesBecomeDecibels) {
    struct Case {
        float volume;
        float decibels;
    };
    // The values follow 20 * log10(volume): 0.5 gives about -6.02 and 0.1 gives -20. Nothing is
    // clamped at this stage, so 0 yields minus infinity.
    const Case cases[] = {
        {1.0f, 0.0f},    {0.5f, -6.0206f},  {0.25f, -12.0412f}, {0.1f, -20.0f},
        {0.01f, -40.0f}, {0.0001f, -80.0f}, {0.0f, NEG_INF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        const float db = SettingManager::VolumeToDecibels(c.volume);
        // The difference of two equal infinities is not a number, so this case is compared for
        // equality and not by distance.
        if (std::isinf(c.decibels)) {
            EXPECT_EQ(db, c.decibels);
        } else {
            EXPECT_NEAR(db, c.decibels, 1e-3f);
        }
    }
}

TEST_F(SettingsFixture, EachSliderSetsItsMixerVolumeAndItsGroupsLoudness) {
    struct Case {
        float volume;
        float mixerDecibels;  // after the mixer's own limits
        float gain;
    };
    // The mixer stops at -80 dB, and a group at that floor has a gain of exactly 0. Both 0 and
    // 0.0001 therefore end up silent, while 0.02 is about -33.98 dB and keeps its gain of 0.02.
    const Case cases[] = {
        {1.0f, 0.0f, 1.0f},        {0.5f, -6.0206f, 0.5f}, {0.1f, -20.0f, 0.1f},
        {0.02f, -33.9794f, 0.02f}, {0.0f, -80.0f, 0.0f},   {0.0001f, -80.0f, 0.0f},
    };
    Start();
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        // The effects get the complement, for example 0.9 beside 0.1, so mixed-up channels would
        // show in each case but the even one.
        Slide(c.volume, 1.0f - c.volume);
        EXPECT_NEAR(Mixer(SettingManager::BGM_VOLUME_AUDIO_MIXER_KEY), c.mixerDecibels, 1e-3f);
        EXPECT_NEAR(MusicGroupGain(), c.gain, 1e-5f);
        EXPECT_NEAR(
            Mixer(SettingManager::SFX_VOLUME_AUDIO_MIXER_KEY),
            std::max(SettingManager::VolumeToDecibels(1.0f - c.volume), Engine::AudioMixer::MIN_DECIBELS),
            1e-3f);
        EXPECT_NEAR(EffectsGroupGain(), c.volume == 1.0f ? 0.0f : 1.0f - c.volume, 1e-5f);
    }
}

TEST_F(SettingsFixture, ANewPlayerStartsAtFullVolumeWithTheMusicOn) {
    Start();
    EXPECT_EQ(manager->Settings(), Saved::SettingsData{});
    EXPECT_FLOAT_EQ(manager->Settings().BgmVolume, 1.0f);
    EXPECT_FLOAT_EQ(Mixer("BGMVolume"), 0.0f);
    EXPECT_FLOAT_EQ(Mixer("SFXVolume"), 0.0f);
    EXPECT_TRUE(rig->manager->IsAudioOn());
    EXPECT_FALSE(rig->Playing().empty());
    EXPECT_FLOAT_EQ(rig->MusicGain(), 1.0f);
    EXPECT_FALSE(manager->IsWindowOpen());
    Open();
    EXPECT_FLOAT_EQ(refs.bgmVolumeSlider->Value(), 1.0f);
    EXPECT_EQ(refs.bgmVolumeText->Text(), "100%");
    EXPECT_EQ(refs.sfxVolumeText->Text(), "100%");
    // Nothing is stored until the player keeps a value.
    EXPECT_FALSE(StaticJsonPrefs::HasKey(Saved::BGM_VOLUME_DATA_KEY));
}

TEST_F(SettingsFixture, DraggingASliderIsHeardAtOnceAndTicksOncePerStep) {
    Start();
    Open();
    rig->t.Frame();
    for (int i = 0; i < 30; ++i) {
        rig->t.Frame();  // the opening animation plays out
    }
    const Engine::Rect r = refs.bgmVolumeSlider->ReferenceRect();
    const float y = r.y + r.h / 2.0f;
    // Drops the opening's click and anything else heard so far, leaving the drag's own sounds to
    // count.
    rig->sounds.clear();
    // The drag ends at half the slider's width, so its value should land near 0.5.
    rig->t.Drag({r.x + r.w * 0.9f, y}, {r.x + r.w * 0.5f, y}, 40);
    const float value = refs.bgmVolumeSlider->Value();
    EXPECT_NEAR(value, 0.5f, 0.02f);
    // The music plays at the new level before anything is confirmed.
    EXPECT_NEAR(rig->MusicGain(), value, 1e-4f);
    // The percentage is rounded, not cut off: 0.496 would read 50%.
    EXPECT_EQ(refs.bgmVolumeText->Text(), std::to_string(int(std::lround(value * 100.0f))) + "%");
    EXPECT_FLOAT_EQ(manager->Settings().BgmVolume, 1.0f);
    // From 1 to a half is nine or ten steps of 0.05 (counting the press's jump to 0.9): a tick
    // each, not one per frame of the drag.
    const int ticks = rig->Count("Tick");
    EXPECT_GE(ticks, 8);
    EXPECT_LE(ticks, 11);
}

TEST_F(SettingsFixture, ConfirmedValuesComeBackAfterARestart) {
    // Stored before Start so that loading picks it up. The test never changes it again, which
    // shows that confirming volumes leaves the muted state alone.
    StaticJsonPrefs::SetInt(Saved::SFX_MUTED_STATE_DATA_KEY, Saved::INT_TRUE_VALUE);
    Start();
    EXPECT_TRUE(manager->Settings().SfxMutedState);
    Open();
    Slide(0.25f, 0.6f);
    ASSERT_TRUE(refs.confirmButton->Click());
    EXPECT_TRUE(manager->IsWindowOpen());  // confirm keeps the window open
    EXPECT_FLOAT_EQ(manager->Settings().BgmVolume, 0.25f);
    EXPECT_FLOAT_EQ(manager->LastSavedSettings().SfxVolume, 0.6f);

    // Written to disk at once: a new start reads them from the files.
    Start();
    const Saved::SettingsData kept = manager->Settings();
    EXPECT_FLOAT_EQ(kept.BgmVolume, 0.25f);
    EXPECT_FLOAT_EQ(kept.SfxVolume, 0.6f);
    EXPECT_FALSE(kept.BgmMutedState);
    EXPECT_TRUE(kept.SfxMutedState);  // stored with the volumes, changed by nothing
    // The window has not been opened since this start, so loading alone must have set the mixer:
    // about -12.04 dB for 0.25 and -4.44 dB for 0.6.
    EXPECT_NEAR(Mixer("BGMVolume"), 20.0f * std::log10(0.25f), 1e-4f);
    EXPECT_NEAR(Mixer("SFXVolume"), 20.0f * std::log10(0.6f), 1e-4f);
    EXPECT_NEAR(rig->MusicGain(), 0.25f, 1e-5f);
    Open();
    EXPECT_FLOAT_EQ(refs.bgmVolumeSlider->Value(), 0.25f);
    EXPECT_FLOAT_EQ(refs.sfxVolumeSlider->Value(), 0.6f);
    EXPECT_EQ(refs.bgmVolumeText->Text(), "25%");
    EXPECT_EQ(refs.sfxVolumeText->Text(), "60%");
}

TEST_F(SettingsFixture, ClosingTheWindowKeepsTheValuesAsConfirmDoes) {
    Start();
    Open();
    Slide(0.4f, 0.3f);
    ASSERT_TRUE(refs.closeSettingButton->Click());
    EXPECT_FALSE(manager->IsWindowOpen());
    // Read while the scene is still running, so the click itself must have stored the values, not
    // the shutdown.
    EXPECT_FLOAT_EQ(StaticJsonPrefs::GetFloat(Saved::BGM_VOLUME_DATA_KEY), 0.4f);
    EXPECT_FLOAT_EQ(StaticJsonPrefs::GetFloat(Saved::SFX_VOLUME_DATA_KEY), 0.3f);
    // Has to be checked before the next Start, which empties the list.
    EXPECT_EQ(panelStates, (std::vector<bool>{true, false}));
    Start();
    EXPECT_FLOAT_EQ(manager->Settings().BgmVolume, 0.4f);
    EXPECT_FLOAT_EQ(manager->Settings().SfxVolume, 0.3f);
}

TEST_F(SettingsFixture, CancelGoesBackToTheValuesOfTheLastOpeningOrConfirm) {
    Start();
    Open();
    Slide(0.7f, 0.2f);
    ASSERT_TRUE(refs.cancelButton->Click());
    // Back to the values the window opened with.
    EXPECT_FLOAT_EQ(refs.bgmVolumeSlider->Value(), 1.0f);
    EXPECT_FLOAT_EQ(refs.sfxVolumeSlider->Value(), 1.0f);
    EXPECT_FLOAT_EQ(Mixer("BGMVolume"), 0.0f);
    EXPECT_FLOAT_EQ(Mixer("SFXVolume"), 0.0f);

    // There is no new Open: cancel leaves the window open, and the sliders can be moved again.
    Slide(0.3f, 0.5f);
    ASSERT_TRUE(refs.confirmButton->Click());
    Slide(0.9f, 0.9f);
    ASSERT_TRUE(refs.cancelButton->Click());
    // Back to the confirmed values, heard and shown.
    EXPECT_FLOAT_EQ(refs.bgmVolumeSlider->Value(), 0.3f);
    EXPECT_FLOAT_EQ(refs.sfxVolumeSlider->Value(), 0.5f);
    EXPECT_EQ(refs.bgmVolumeText->Text(), "30%");
    EXPECT_NEAR(MusicGroupGain(), 0.3f, 1e-5f);
    EXPECT_NEAR(EffectsGroupGain(), 0.5f, 1e-5f);
    // Closing keeps what the sliders show, which after the cancel is 0.3 and 0.5, not the
    // abandoned 0.9.
    ASSERT_TRUE(refs.closeSettingButton->Click());
    EXPECT_FLOAT_EQ(StaticJsonPrefs::GetFloat(Saved::BGM_VOLUME_DATA_KEY), 0.3f);
    EXPECT_FLOAT_EQ(StaticJsonPrefs::GetFloat(Saved::SFX_VOLUME_DATA_KEY), 0.5f);
}

TEST_F(SettingsFixture, MusicAtZeroStopsTheMusicAndTheFrogsAndRaisingItPicksAnotherTune) {
    Start();
    const std::string before = rig->Playing();
    ASSERT_FALSE(before.empty());
    Open();
    Slide(0.0f, 1.0f);
    // Silent at once, but off only once kept.
    EXPECT_FLOAT_EQ(rig->MusicGain(), 0.0f);
    EXPECT_TRUE(rig->manager->IsAudioOn());
    ASSERT_TRUE(refs.confirmButton->Click());
    EXPECT_FALSE(rig->manager->IsAudioOn());
    EXPECT_EQ(rig->Playing(), "");
    // Cleared so that a croak counted below can only have come after the audio went off.
    rig->sounds.clear();
    rig->TickThrough(1000);
    EXPECT_EQ(rig->Count("Croak"), 0);
    EXPECT_EQ(rig->Playing(), "");

    Slide(0.5f, 1.0f);
    ASSERT_TRUE(refs.confirmButton->Click());
    EXPECT_TRUE(rig->manager->IsAudioOn());
    EXPECT_FALSE(rig->Playing().empty());
    EXPECT_NE(rig->Playing(), before);
    EXPECT_NEAR(rig->MusicGain(), 0.5f, 1e-5f);

    // Kept at 0, the next start is silent from the first frame.
    Slide(0.0f, 1.0f);
    ASSERT_TRUE(refs.closeSettingButton->Click());
    Start();
    // Nothing has touched the window since this start, so the stored 0 alone keeps the audio off.
    EXPECT_FALSE(rig->manager->IsAudioOn());
    EXPECT_EQ(rig->Playing(), "");
}

TEST_F(SettingsFixture, OpeningAndClosingAnnounceTheWindowAndPlayTheirSounds) {
    Start();
    rig->sounds.clear();
    Open();
    EXPECT_TRUE(refs.ui->IsActiveSelf());
    ASSERT_TRUE(refs.closeSettingButton->Click());
    EXPECT_FALSE(refs.ui->IsActiveSelf());
    EXPECT_EQ(panelStates, (std::vector<bool>{true, false}));
    // One sound for each button; as the two IDs are equal, the list proves their number but not
    // their order.
    EXPECT_EQ(rig->sounds, (std::vector<std::string>{"Click", "Click"}));
}

TEST_F(SettingsFixture, ADamagedSettingsRecordStartsAtItsDefaultsAndTheRestOfTheSaveIsKept) {
    struct Case {
        const char* what;
        float bgm;
        float sfx;
        int bgmMuted;
        int sfxMuted;
        Saved::SettingsData expected;
        std::vector<std::string> warnedKeys;
    };
    // Each bad value falls back by itself: a volume of 5.0 becomes 1.0 while the 0.5 beside it
    // stays. Muted states other than 0 and 1 become false. The last field lists the keys that must
    // be named in a warning.
    const Case cases[] = {
        {"music too loud", 5.0f, 0.5f, 0, 0, {1.0f, 0.5f, false, false}, {Saved::BGM_VOLUME_DATA_KEY}},
        {"effects below silence", 0.3f, -0.5f, 0, 1, {0.3f, 1.0f, false, true}, {Saved::SFX_VOLUME_DATA_KEY}},
        {"states that are no booleans",
         0.3f,
         0.4f,
         7,
         -1,
         {0.3f, 0.4f, false, false},
         {Saved::BGM_MUTED_STATE_DATA_KEY, Saved::SFX_MUTED_STATE_DATA_KEY}},
        {"everything",
         1e30f,
         -1e30f,
         2,
         3,
         {},
         {Saved::BGM_VOLUME_DATA_KEY, Saved::SFX_VOLUME_DATA_KEY, Saved::BGM_MUTED_STATE_DATA_KEY,
          Saved::SFX_MUTED_STATE_DATA_KEY}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StaticJsonPrefs::SetFloat(Saved::BGM_VOLUME_DATA_KEY, c.bgm);
        StaticJsonPrefs::SetFloat(Saved::SFX_VOLUME_DATA_KEY, c.sfx);
        StaticJsonPrefs::SetInt(Saved::BGM_MUTED_STATE_DATA_KEY, c.bgmMuted);
        StaticJsonPrefs::SetInt(Saved::SFX_MUTED_STATE_DATA_KEY, c.sfxMuted);
        // Two entries that are no settings, stored beside the damaged ones to show that repairing
        // the record leaves them alone.
        StaticJsonPrefs::SetInt(PlayerCurrencyData::INT_PLAYER_PEBBLES_DATA_KEY, 1234);
        StaticJsonPrefs::SetString("Player_Town_Name_Data_Key", "Reedham");
        // Flushed before Restart, so that the damaged values come back from the files as they
        // would for a player.
        ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
        Restart();
        // Capturing begins after the data is written, so the entries counted below come from the
        // start and not from the preparation.
        LogCapture log;
        Start();
        EXPECT_EQ(manager->Settings(), c.expected);
        for (const std::string& key : c.warnedKeys) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"" + key + "\"")) << key;
        }
        // One entry per bad key and no more, so a message about a sound value would fail the case
        // as well.
        EXPECT_EQ(log.Entries().size(), c.warnedKeys.size());
        EXPECT_NEAR(MusicGroupGain(), c.expected.BgmVolume, 1e-5f);
        // Keeping the window's values writes a whole record again; the rest of the save stays.
        Open();
        ASSERT_TRUE(refs.closeSettingButton->Click());
        Start();
        EXPECT_EQ(manager->Settings(), c.expected);
        EXPECT_EQ(StaticJsonPrefs::GetInt(PlayerCurrencyData::INT_PLAYER_PEBBLES_DATA_KEY), 1234);
        EXPECT_EQ(StaticJsonPrefs::GetString("Player_Town_Name_Data_Key"), "Reedham");
        // Ends this case's scene before the next case writes its own values to the store.
        Stop();
    }
}

TEST_F(SettingsFixture, AnUnreadableFloatFileLosesOnlyTheVolumes) {
    StaticJsonPrefs::SetFloat(Saved::BGM_VOLUME_DATA_KEY, 0.2f);
    StaticJsonPrefs::SetInt(Saved::SFX_MUTED_STATE_DATA_KEY, Saved::INT_TRUE_VALUE);
    StaticJsonPrefs::SetInt(PlayerCurrencyData::INT_PLAYER_PEBBLES_DATA_KEY, 4321);
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
    // Volumes are stored as floats, muted states and pebbles as integers. Only the float file is
    // overwritten, so the other values must survive.
    SaveTestSupport::WriteBytes(StaticJsonPrefs::FilePath(StaticJsonPrefs::FileKind::Float),
                                "not a save file");
    Restart();
    Start();
    EXPECT_FLOAT_EQ(manager->Settings().BgmVolume, Saved::DEFAULT_VOLUME_VALUE);
    EXPECT_TRUE(manager->Settings().SfxMutedState);
    EXPECT_EQ(StaticJsonPrefs::GetInt(PlayerCurrencyData::INT_PLAYER_PEBBLES_DATA_KEY), 4321);
    Open();
    Slide(0.35f, 0.45f);
    ASSERT_TRUE(refs.confirmButton->Click());
    // The confirm must have put a readable file in place of the broken one, or the volumes would
    // be back at their defaults.
    Start();
    EXPECT_FLOAT_EQ(manager->Settings().BgmVolume, 0.35f);
    EXPECT_FLOAT_EQ(manager->Settings().SfxVolume, 0.45f);
    EXPECT_EQ(StaticJsonPrefs::GetInt(PlayerCurrencyData::INT_PLAYER_PEBBLES_DATA_KEY), 4321);
}

}  // namespace
}  // namespace Mirewick
