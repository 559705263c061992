#include "ui/AudioManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "ui/AudioTestSupport.h"

namespace Mirewick {
namespace {

using AudioTestSupport::AudioRig;
using Engine::LogCapture;
using Engine::LogLevel;

/// The tunes the music plays from start-up on, one per rotation, ticking straight to each
/// tune's end.
std::vector<std::string> Rotations(AudioRig& rig, int count) {
    StaticEventsManager::SetAudioState.Invoke(true);
    std::vector<std::string> order{rig.Playing()};
    for (int i = 1; i < count; ++i) {
        rig.TickTo(int(std::ceil(rig.manager->NextBgmStopTimer())));
        order.push_back(rig.Playing());
    }
    return order;
}

TEST(AudioManagerTest, EachSoundPlaysOnItsOwnSourceWhenItsIdentityIsRaised) {
    AudioRig rig;
    // The caller's identity is another object with the same ID, as content and assemblies make them.
    const SO_ID click("Click");
    const SO_ID croak("Croak");
    StaticEventsManager::PlaySoundEffect.Invoke(&click);
    StaticEventsManager::PlaySoundEffect.Invoke(&croak);
    EXPECT_FLOAT_EQ(rig.GainOf("Click"), 0.8f);  // the asset's volume at 0 dB
    EXPECT_FLOAT_EQ(rig.GainOf("Croak"), 0.8f);
    EXPECT_FLOAT_EQ(rig.GainOf("Tick"), 0.0f);
    for (const auto& sfx : rig.manager->SfxAssets()) {
        ASSERT_NE(sfx->AudioSource(), nullptr);
        EXPECT_EQ(sfx->AudioSource()->OutputGroup(), Engine::AudioMixer::EFFECTS_GROUP);
    }
    // The tunes share the one music source, on the music group.
    for (const auto& bgm : rig.manager->BgmAssets()) {
        EXPECT_EQ(bgm->AudioSource(), rig.music);
    }
    EXPECT_EQ(rig.music->OutputGroup(), Engine::AudioMixer::MUSIC_GROUP);
}

TEST(AudioManagerTest, ASoundNoAssetPlaysIsReportedOnceAndAnAssetWithoutSourcePlaysNothing) {
    AudioRig rig;
    LogCapture log;
    const SO_ID missing("Trumpet");
    StaticEventsManager::PlaySoundEffect.Invoke(&missing);
    StaticEventsManager::PlaySoundEffect.Invoke(&missing);
    StaticEventsManager::PlaySoundEffect.Invoke(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "No sound asset plays \"Trumpet\""), 1);

    SO_AudioData unset("Bell", "Click", 1.0f, false);
    unset.PlaySound();
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, std::string(SO_AudioData::AUDIO_SOURCE_NULL_ERROR_MESSAGE) + "Bell"));
    EXPECT_DOUBLE_EQ(unset.AudioLength(), 0.0);
}

TEST(AudioManagerTest, TheMusicNeverPlaysOneTuneTwiceInARow) {
    struct Case {
        std::vector<std::string> tunes;
    };
    const Case cases[] = {
        {{"TuneA", "TuneB"}}, {{"TuneA", "TuneB", "TuneC"}}, {{"T1", "T2", "T3", "T4", "T5"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tunes.size());
        AudioRig rig(c.tunes);
        const std::vector<std::string> order = Rotations(rig, 300);
        // Start-up counts as having played the first: it is never the opening tune.
        EXPECT_NE(order.front(), c.tunes.front());
        std::set<std::string> heard;
        for (std::size_t i = 0; i < order.size(); ++i) {
            ASSERT_FALSE(order[i].empty()) << "silence at rotation " << i;
            heard.insert(order[i]);
            if (i > 0) {
                ASSERT_NE(order[i], order[i - 1]) << "rotation " << i;
            }
        }
        EXPECT_EQ(heard.size(), c.tunes.size());  // every tune comes round
        if (c.tunes.size() == 2) {
            EXPECT_EQ(order[0], "TuneB");
            EXPECT_EQ(order[1], "TuneA");
        }
    }
}

TEST(AudioManagerTest, TheNextTuneStartsOnceTheTuneHasPlayedItsLength) {
    AudioRig rig({"TuneA", "TuneB"});
    rig.clock.second = 5;
    StaticEventsManager::SetAudioState.Invoke(true);
    ASSERT_EQ(rig.Playing(), "TuneB");
    EXPECT_FLOAT_EQ(rig.manager->NextBgmStopTimer(), 5.0f + 70.0f);
    rig.TickThrough(74);
    EXPECT_EQ(rig.Playing(), "TuneB");
    rig.TickTo(75);
    EXPECT_EQ(rig.Playing(), "TuneA");
    EXPECT_FLOAT_EQ(rig.manager->NextBgmStopTimer(), 75.0f + 60.0f);
    // Asking for music that is already on changes nothing.
    StaticEventsManager::SetAudioState.Invoke(true);
    EXPECT_EQ(rig.Playing(), "TuneA");
    EXPECT_FLOAT_EQ(rig.manager->NextBgmStopTimer(), 135.0f);
}

TEST(AudioManagerTest, OneTuneLoopsOnAndNoTuneIsSilence) {
    AudioRig one({"TuneA"});
    StaticEventsManager::SetAudioState.Invoke(true);
    EXPECT_EQ(one.Playing(), "TuneA");
    const auto& device = static_cast<const Engine::NullAudioDevice&>(one.audio.Device());
    const std::size_t started = device.StartedCount();
    one.TickThrough(200);
    EXPECT_EQ(one.Playing(), "TuneA");
    EXPECT_EQ(device.StartedCount(), started + std::size_t(one.Count("Croak")));  // never restarted

    AudioRig none(std::vector<std::string>{});
    StaticEventsManager::SetAudioState.Invoke(true);
    none.TickThrough(30);
    EXPECT_EQ(none.Playing(), "");
    EXPECT_TRUE(none.manager->IsAudioOn());
}

TEST(AudioManagerTest, AFrogCallsEveryFewTensOfSecondsAfterTheFirstOnlySchedules) {
    AudioRig rig;
    StaticEventsManager::SetAudioState.Invoke(true);
    EXPECT_EQ(rig.Count("Croak"), 0);  // the first call only schedules
    std::vector<int> calls;
    std::set<int> gaps;
    for (int sec = 1; sec <= 6000; ++sec) {
        const float due = rig.manager->NextRandomFrogSoundTimer();
        const int before = rig.Count("Croak");
        rig.TickTo(sec);
        const bool called = rig.Count("Croak") > before;
        // A call comes exactly when it is due (and not for the timer's starting 0).
        ASSERT_EQ(called, due > 0.0f && due <= float(sec)) << sec;
        if (due <= float(sec)) {
            const float gap = rig.manager->NextRandomFrogSoundTimer() - float(sec);
            ASSERT_EQ(std::fmod(gap, float(AudioManager::FROG_SOUND_SECOND_MULTIPLY)), 0.0f);
            ASSERT_GE(gap, 0.0f);
            ASSERT_LE(gap, float((AudioManager::FROG_SOUND_TIME_MAX - 1) *
                                 AudioManager::FROG_SOUND_SECOND_MULTIPLY));
            gaps.insert(int(gap));
        }
        if (called) {
            calls.push_back(sec);
        }
    }
    // About one call every 85 seconds, at many different gaps.
    EXPECT_GT(calls.size(), 40u);
    EXPECT_LT(calls.size(), 120u);
    EXPECT_GT(gaps.size(), 10u);
}

TEST(AudioManagerTest, MusicOffStopsTheTuneAndTheFrogsAndOnAgainPicksAnotherTune) {
    AudioRig rig;
    StaticEventsManager::SetAudioState.Invoke(true);
    const std::string first = rig.Playing();
    StaticEventsManager::SetAudioState.Invoke(false);
    EXPECT_EQ(rig.Playing(), "");
    rig.TickThrough(2000);
    EXPECT_EQ(rig.Playing(), "");
    EXPECT_EQ(rig.Count("Croak"), 0);
    StaticEventsManager::SetAudioState.Invoke(true);
    EXPECT_FALSE(rig.Playing().empty());
    EXPECT_NE(rig.Playing(), first);
}

TEST(AudioManagerTest, VolumesSetTheMixersParametersAndThePlayingSoundsFollow) {
    AudioRig rig;
    StaticEventsManager::SetAudioState.Invoke(true);
    EXPECT_FLOAT_EQ(rig.MusicGain(), 1.0f);
    StaticEventsManager::OnVolumeSetting.Invoke("BGMVolume", -20.0f);
    EXPECT_FLOAT_EQ(*rig.audio.Mixer().GetFloat("BGMVolume"), -20.0f);
    EXPECT_NEAR(rig.MusicGain(), 0.1f, 1e-6f);
    // Minus infinity (a slider at 0) is the mixer's silent minimum.
    StaticEventsManager::OnVolumeSetting.Invoke("BGMVolume", -std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(*rig.audio.Mixer().GetFloat("BGMVolume"), Engine::AudioMixer::MIN_DECIBELS);
    EXPECT_FLOAT_EQ(rig.MusicGain(), 0.0f);

    LogCapture log;
    StaticEventsManager::OnVolumeSetting.Invoke("VoiceVolume", -6.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"VoiceVolume\""));
}

/// Audio on at second 20, the player away from second 20 until the clock, back in step with the
/// server, reads `back`; the ticks go on while away.
struct AwayCase {
    bool audioOnBefore;
    int back;
};

TEST(AudioManagerTest, AwayFromTheGameTheMusicAndFrogTimersStandStill) {
    for (const AwayCase c : {AwayCase{true, 20 + 3600}, AwayCase{true, 25}, AwayCase{false, 20 + 600}}) {
        SCOPED_TRACE(c.back);
        AudioRig rig;
        StaticEventsManager::SetAudioState.Invoke(true);
        rig.TickThrough(20);
        if (!c.audioOnBefore) {
            StaticEventsManager::SetAudioState.Invoke(false);
        }
        const std::string tune = rig.Playing();
        const int croaks = rig.Count("Croak");
        const float tuneEnds = rig.manager->NextBgmStopTimer();
        const float frogDue = rig.manager->NextRandomFrogSoundTimer();

        rig.clock.synced = false;
        StaticEventsManager::OnPlayerAFK.Invoke();
        EXPECT_FALSE(rig.manager->IsAudioOn());
        // Nothing happens while away, however many seconds tick.
        rig.TickThrough(c.back);
        EXPECT_EQ(rig.Count("Croak"), croaks);
        EXPECT_EQ(rig.Playing(), tune);

        // Back, but the clock still asks the server how long it was: the timers wait for it.
        StaticEventsManager::OnPlayerBackFromAFK.Invoke();
        rig.t.Frame();
        rig.t.Frame();
        EXPECT_FALSE(rig.manager->IsAudioOn());
        rig.clock.synced = true;
        rig.t.Frame();
        EXPECT_EQ(rig.manager->IsAudioOn(), c.audioOnBefore);
        const float awayFor = float(c.back - 20);
        EXPECT_FLOAT_EQ(rig.manager->NextBgmStopTimer(), tuneEnds + awayFor);
        EXPECT_FLOAT_EQ(rig.manager->NextRandomFrogSoundTimer(), frogDue > 0.0f ? frogDue + awayFor : 0.0f);

        // From the return on, time runs as before the player left.
        const int before = rig.Count("Croak");
        rig.TickThrough(int(std::ceil(rig.manager->NextBgmStopTimer())) - 1);
        EXPECT_EQ(rig.Playing(), tune);
        if (!c.audioOnBefore) {
            EXPECT_EQ(rig.Count("Croak"), before);  // a muted game stays muted
        }
    }
}

TEST(AudioManagerTest, GoingAwayTwiceBeforeTheReturnCountsFromTheFirst) {
    AudioRig rig;
    StaticEventsManager::SetAudioState.Invoke(true);
    rig.TickThrough(10);
    const float tuneEnds = rig.manager->NextBgmStopTimer();
    StaticEventsManager::OnPlayerAFK.Invoke();
    rig.clock.second = 40;
    StaticEventsManager::OnPlayerBackFromAFK.Invoke();
    StaticEventsManager::OnPlayerAFK.Invoke();  // gone again before the return took effect
    rig.t.Frame();
    rig.t.Frame();
    EXPECT_FALSE(rig.manager->IsAudioOn());
    rig.clock.second = 100;
    StaticEventsManager::OnPlayerBackFromAFK.Invoke();
    rig.t.Frame();
    rig.t.Frame();
    EXPECT_TRUE(rig.manager->IsAudioOn());
    EXPECT_FLOAT_EQ(rig.manager->NextBgmStopTimer(), tuneEnds + 90.0f);
}

}  // namespace
}  // namespace Mirewick
