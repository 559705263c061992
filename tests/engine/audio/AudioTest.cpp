/*
 * Checks the way of a sound from clip to device: AudioMixer turns decibels into gains along its
 * groups, AudioSystem starts voices at those gains, AudioSource does so as a scene component, and
 * AudioSynth renders the clips themselves. The system and source tests run on a NullAudioDevice,
 * whose voices and counts they inspect, and playing time passes only through Update. Two tests
 * open SDL_mixer instead, on SDL's dummy and ALSA drivers. Loudness and loop seams are measured on
 * the rendered samples.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlMixerAudioDevice.h"

using namespace Engine;

namespace {
AudioClip Clip(const std::string& id, double seconds) {
    AudioClip c;
    c.id = id;
    // At 1000 samples per second a length in seconds is easy to read as a count: 0.5 s is 500
    // samples.
    c.sampleRate = 1000;
    c.samples.assign(std::size_t(seconds * 1000), 0.5f);
    return c;
}
}  // namespace

// --- Decibels and groups ---

TEST(AudioMixerTest, DecibelsToLinearGain) {
    struct Case {
        float decibels;
        float gain;
    };
    // The gain is 10 to the power of decibels / 20, so -20 dB is 0.1 and -6.0206 dB is one half.
    // The ends are held: -80 dB and below is silence, and 40 dB gives the 10 of +20 dB rather than
    // 100.
    const Case cases[] = {
        {0.0f, 1.0f},    {-20.0f, 0.1f}, {-40.0f, 0.01f}, {-6.0206f, 0.5f},
        {6.0206f, 2.0f}, {-80.0f, 0.0f}, {-200.0f, 0.0f}, {-std::numeric_limits<float>::infinity(), 0.0f},
        {40.0f, 10.0f},  // above the mixer's ceiling of +20 dB
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.decibels), c.gain, 1e-4f) << c.decibels << " dB";
    }
    // NaN fails every comparison and would slip through a plain clamp, so it has a result of its
    // own: silence.
    EXPECT_FLOAT_EQ(AudioMixer::DecibelsToGain(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_NEAR(AudioMixer::GainToDecibels(0.1f), -20.0f, 1e-4f);
    // The logarithm of 0 is minus infinity; the lowest level is returned instead, so the value can
    // be stored and set again.
    EXPECT_FLOAT_EQ(AudioMixer::GainToDecibels(0.0f), AudioMixer::MIN_DECIBELS);
}

TEST(AudioMixerTest, GroupGainsMultiplyDownFromTheMaster) {
    AudioMixer m = AudioMixer::Standard();
    EXPECT_TRUE(m.SetFloat("MasterVolume", -6.0206f));
    // -13.9794 dB is a gain of 0.2. Under a master at 0.5 the group ends at 0.1, while BGM, left
    // alone, has just the master's 0.5.
    EXPECT_TRUE(m.SetFloat("SFXVolume", -13.9794f));
    EXPECT_NEAR(m.GroupGain("SFX"), 0.1f, 1e-4f);
    EXPECT_NEAR(m.GroupGain("BGM"), 0.5f, 1e-4f);
    EXPECT_NEAR(m.GroupGain("Master"), 0.5f, 1e-4f);
    // An unknown group has no gain instead of full gain, so a misspelt name is silent rather than
    // loud.
    EXPECT_FLOAT_EQ(m.GroupGain("Voices"), 0.0f);
}

TEST(AudioMixerTest, ParametersAreClampedAndBadOnesRefused) {
    AudioMixer m = AudioMixer::Standard();
    // Minus infinity is accepted and held at the floor, unlike the NaN below, which is refused and
    // leaves the old value in place.
    EXPECT_TRUE(m.SetFloat("BGMVolume", -std::numeric_limits<float>::infinity()));  // slider at 0
    EXPECT_FLOAT_EQ(*m.GetFloat("BGMVolume"), AudioMixer::MIN_DECIBELS);
    EXPECT_FLOAT_EQ(m.GroupGain("BGM"), 0.0f);
    EXPECT_TRUE(m.SetFloat("BGMVolume", 50.0f));
    EXPECT_FLOAT_EQ(*m.GetFloat("BGMVolume"), AudioMixer::MAX_DECIBELS);

    // Taken after the last accepted change: calls that are refused must not move the version.
    const auto version = m.Version();
    EXPECT_FALSE(m.SetFloat("BGMVolume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(m.SetFloat("MusicVolume", 0.0f));
    EXPECT_EQ(m.Version(), version);
    EXPECT_FALSE(m.GetFloat("MusicVolume").has_value());
    // Each refusal has its own cause: the group exists already, the parent does not exist, and the
    // parameter already belongs to another group.
    EXPECT_FALSE(m.AddGroup("SFX", "Master", "Other"));
    EXPECT_FALSE(m.AddGroup("Voices", "Nowhere", "VoiceVolume"));
    EXPECT_FALSE(m.AddGroup("Voices", "Master", "SFXVolume"));
}

// --- The system and its voices ---

class AudioSystemTest : public ::testing::Test {
protected:
    // Only a view of the device. The AudioSystem owns it, so the pointer is good as long as audio
    // is, and it has to be taken before the unique_ptr is moved away.
    NullAudioDevice* device = nullptr;
    std::unique_ptr<AudioSystem> audio;
    void SetUp() override {
        auto d = std::make_unique<NullAudioDevice>();
        device = d.get();
        audio = std::make_unique<AudioSystem>(std::move(d));
        audio->Clips().Add(Clip("Click", 0.5));
    }
};

TEST_F(AudioSystemTest, PlaysAClipByIdAtItsGroupsGain) {
    audio->Mixer().SetFloat("SFXVolume", -20.0f);
    const VoiceId v = audio->PlayById("Click", AudioMixer::EFFECTS_GROUP, 0.5f);
    ASSERT_NE(v, 0u);
    // The group's -20 dB is a gain of 0.1, and the voice's own volume of 0.5 halves it to 0.05.
    EXPECT_NEAR(device->Find(v)->gain, 0.05f, 1e-5f);
}

TEST_F(AudioSystemTest, PlayingVoicesFollowVolumeChanges) {
    // Without a group named the clip plays as an effect, which the change of SFXVolume below
    // shows.
    const VoiceId sfx = audio->PlayById("Click");
    const VoiceId bgm = audio->Play(*audio->Clips().Find("Click"), AudioMixer::MUSIC_GROUP, 1.0f, true);
    audio->Mixer().SetFloat("SFXVolume", -20.0f);
    // A mixer change reaches voices that are already playing at the next Update, not inside
    // SetFloat.
    audio->Update(0.01);
    EXPECT_NEAR(device->Find(sfx)->gain, 0.1f, 1e-5f);
    EXPECT_NEAR(device->Find(bgm)->gain, 1.0f, 1e-5f);
    audio->Mixer().SetFloat("MasterVolume", -20.0f);
    audio->Update(0.01);
    // Master and group are both at 0.1 now, so the effect is at 0.01, while the music, at 0 dB in
    // its group, follows the master alone.
    EXPECT_NEAR(device->Find(sfx)->gain, 0.01f, 1e-6f);
    EXPECT_NEAR(device->Find(bgm)->gain, 0.1f, 1e-5f);
    // A voice's own volume takes effect at once, without an Update: 0.1 from the master times 0.5.
    audio->SetVolume(bgm, 0.5f);
    EXPECT_NEAR(device->Find(bgm)->gain, 0.05f, 1e-5f);
}

TEST_F(AudioSystemTest, OneShotsEndAfterTheirClipAndLoopsDoNot) {
    const VoiceId once = audio->PlayById("Click");
    const VoiceId loop = audio->Play(*audio->Clips().Find("Click"), AudioMixer::MUSIC_GROUP, 1.0f, true);
    // Twenty steps of 0.02 s make 0.4 s, short of the clip's 0.5 s. The second twenty reach 0.8 s,
    // past its end, which only the looping voice survives.
    for (int i = 0; i < 20; ++i) {
        audio->Update(0.02);
    }
    EXPECT_TRUE(audio->IsPlaying(once));
    for (int i = 0; i < 20; ++i) {
        audio->Update(0.02);
    }
    EXPECT_FALSE(audio->IsPlaying(once));
    EXPECT_FLOAT_EQ(audio->VoiceGain(once), 0.0f);
    EXPECT_TRUE(audio->IsPlaying(loop));
}

TEST_F(AudioSystemTest, UnknownClipsAndGroupsPlayNothingAndSaySo) {
    LogCapture log;
    EXPECT_EQ(audio->PlayById("Fanfare"), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Audio clip not found: Fanfare"));
    EXPECT_EQ(audio->PlayById("Click", "Voices"), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Audio mixer group not found: Voices"));
    // The request has to fail before it gets to the device, so not even a silent voice was
    // started.
    EXPECT_EQ(device->StartedCount(), 0u);
}

TEST(AudioClipLibraryTest, LooksUpByIdAndRefusesDuplicates) {
    AudioClipLibrary lib;
    const AudioClip* a = lib.Add(Clip("Splash", 0.2));
    ASSERT_NE(a, nullptr);
    LogCapture log;
    // A duplicate is refused and does not replace the first clip, since others may already hold a
    // pointer to it.
    EXPECT_EQ(lib.Add(Clip("Splash", 0.4)), nullptr);
    EXPECT_EQ(lib.Add(Clip("", 0.4)), nullptr);
    EXPECT_EQ(lib.Find("Splash"), a);
    EXPECT_NEAR(lib.Find("Splash")->Length(), 0.2, 1e-9);
    // Enough additions to make a growing array move its elements. Sources keep bare pointers to
    // clips, so the address has to stay the same.
    for (int i = 0; i < 50; ++i) {
        lib.Add(Clip("Filler" + std::to_string(i), 0.01));
    }
    EXPECT_EQ(lib.Find("Splash"), a);  // clips do not move as the library grows
    EXPECT_EQ(lib.Find("splash"), nullptr);
}

// --- Sources ---

class AudioSourceTest : public ::testing::Test {
protected:
    Scene scene;
    NullAudioDevice* device = nullptr;
    std::unique_ptr<AudioSystem> audio;
    const AudioClip* clip = nullptr;
    void SetUp() override {
        auto d = std::make_unique<NullAudioDevice>();
        device = d.get();
        audio = std::make_unique<AudioSystem>(std::move(d));
        clip = audio->Clips().Add(Clip("Music", 2.0));
        scene.SetService<AudioSystem>(audio.get());
    }
};

TEST_F(AudioSourceTest, PlaysOnItsGroupAndStopsWhenHidden) {
    SceneObject& o = scene.CreateObject("Bgm");
    auto& source = o.AddComponent<AudioSource>();
    source.SetClip(clip);
    source.SetOutputGroup(AudioMixer::MUSIC_GROUP);
    source.SetVolume(0.8f);
    source.SetLoop(true);
    EXPECT_FALSE(source.IsPlaying());  // does not play on creation unless asked
    ASSERT_TRUE(source.Play());
    EXPECT_TRUE(source.IsPlaying());
    audio->Mixer().SetFloat("BGMVolume", -20.0f);
    // A step of zero seconds applies the new volume without moving the clip forward.
    audio->Update(0.0);
    // The first voice of a fresh device has the id 1. Its gain is the source's 0.8 times the 0.1
    // of the music group.
    EXPECT_NEAR(device->Find(1)->gain, 0.08f, 1e-5f);
    o.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(device->PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, PlayingAgainRestartsAndPlayOnCreateStartsAtOnce) {
    auto& source = scene.CreateObject("Sfx").AddComponent<AudioSource>();
    source.SetClip(clip);
    source.Play();
    source.Play();
    // Two starts but one voice playing: the second Play stopped the first voice instead of laying
    // another over it.
    EXPECT_EQ(device->PlayingCount(), 1u);
    EXPECT_EQ(device->StartedCount(), 2u);

    SceneObject& later = scene.CreateObject("Later");
    // The object is inactive while its source is set up, so activation finds both the clip and the
    // flag in place and can start to play.
    later.SetActive(false);
    auto& auto_ = later.AddComponent<AudioSource>();
    auto_.SetClip(clip);
    auto_.SetPlayOnCreate(true);
    later.SetActive(true);
    EXPECT_TRUE(auto_.IsPlaying());
}

TEST(AudioSourceNoSystemTest, PlaysNothingWithoutAnAudioSystem) {
    Scene scene;
    AudioClip c = Clip("Click", 0.1);
    auto& source = scene.CreateObject("Sfx").AddComponent<AudioSource>();
    // The clip is there, so the missing AudioSystem service is the only reason for Play to return
    // false.
    source.SetClip(&c);
    EXPECT_FALSE(source.Play());
    EXPECT_FALSE(source.IsPlaying());
}

// --- Synthesis ---

TEST(AudioSynthTest, EverySoundIsAudibleBoundedAndTheSameEachTime) {
    const int rate = 11025;
    for (const auto& ids : {AudioSynth::EffectIds(), AudioSynth::MusicIds()}) {
        for (const std::string& id : ids) {
            SCOPED_TRACE(id);
            const AudioClip clip = AudioSynth::Render(id, rate);
            EXPECT_EQ(clip.id, id);
            EXPECT_EQ(clip.sampleRate, rate);
            ASSERT_FALSE(clip.IsEmpty());
            bool finite = true;
            // Gathered into one flag, so that a bad clip fails once and not once for each sample.
            for (float s : clip.samples) {
                finite = finite && std::isfinite(s);
            }
            EXPECT_TRUE(finite);
            EXPECT_LE(clip.Peak(), 1.0f);
            // Audible by loudness (RMS), which the mix aims at; a dense buzz peaks low at it.
            EXPECT_GT(clip.Peak(), 0.2f);
            EXPECT_GT(clip.Rms(), 0.05f);
            // A second rendering has to match sample for sample, so whatever noise a sound uses
            // must come out the same each time.
            EXPECT_EQ(AudioSynth::Render(id, rate).samples, clip.samples);
        }
    }
}

TEST(AudioSynthTest, EffectsAreShortAndTunesLongerThanTheirLoudestEffect) {
    for (const std::string& id : AudioSynth::EffectIds()) {
        const AudioClip clip = AudioSynth::Render(id, 11025);
        EXPECT_LT(clip.Length(), 2.0) << id;
        // The small allowance is for rounding in float when a clip is scaled to its peak.
        EXPECT_LE(clip.Peak(), AudioSynth::EFFECT_PEAK + 1e-4f) << id;
    }
    for (const std::string& id : AudioSynth::MusicIds()) {
        const AudioClip clip = AudioSynth::Render(id, 11025);
        EXPECT_GT(clip.Length(), 10.0) << id;
        EXPECT_LT(clip.Length(), 40.0) << id;
        EXPECT_LE(clip.Peak(), AudioSynth::MUSIC_PEAK + 1e-4f) << id;
    }
}

TEST(AudioSynthTest, TunesLoopWithoutAJumpAtTheSeam) {
    for (const std::string& id : AudioSynth::MusicIds()) {
        const AudioClip clip = AudioSynth::Render(id, 11025);
        float largestStep = 0.0f;
        for (std::size_t i = 1; i < clip.samples.size(); ++i) {
            largestStep = std::max(largestStep, std::abs(clip.samples[i] - clip.samples[i - 1]));
        }
        // In a loop the first sample follows the last. A step there no larger than the largest one
        // inside the tune is not heard as a click of its own.
        const float seam = std::abs(clip.samples.front() - clip.samples.back());
        EXPECT_LE(seam, largestStep) << id;
    }
}

TEST(AudioSynthTest, UnknownSoundsAreEmptyAndTheLibraryGetsEverySound) {
    EXPECT_TRUE(AudioSynth::Render("Kazoo").IsEmpty());
    AudioClipLibrary lib;
    // The rate given here is kept for the tunes made later, which is why the waltz is compared
    // with a rendering at the same 11025.
    AudioSynth::AddAll(lib, 11025);
    EXPECT_EQ(lib.Size(), AudioSynth::EffectIds().size() + AudioSynth::MusicIds().size());
    EXPECT_NE(lib.Find(AudioSynth::FROG_CROAK), nullptr);
    // Effects are ready at once; a tune is made when it is first wanted, and the same as rendered.
    EXPECT_TRUE(lib.IsMade(AudioSynth::FROG_CROAK));
    EXPECT_TRUE(lib.Contains(AudioSynth::MUSIC_LILY_WALTZ));
    EXPECT_FALSE(lib.IsMade(AudioSynth::MUSIC_LILY_WALTZ));
    const AudioClip* waltz = lib.Find(AudioSynth::MUSIC_LILY_WALTZ);
    ASSERT_NE(waltz, nullptr);
    EXPECT_TRUE(lib.IsMade(AudioSynth::MUSIC_LILY_WALTZ));
    EXPECT_EQ(waltz->samples, AudioSynth::Render(AudioSynth::MUSIC_LILY_WALTZ, 11025).samples);
    // A deferred clip is counted from the moment it is added, so making it does not change the
    // size.
    EXPECT_EQ(lib.Size(), AudioSynth::EffectIds().size() + AudioSynth::MusicIds().size());
}

TEST(AudioClipLibraryTest, DeferredClipsAreMadeOnceOnFirstLookupAndStayPut) {
    AudioClipLibrary lib;
    int made = 0;
    // The maker counts its calls and returns a clip with a different ID, to show that the library
    // runs it once and goes by the ID it was given.
    EXPECT_TRUE(lib.AddDeferred("Hum", [&made] {
        ++made;
        AudioClip clip;
        clip.id = "SomethingElse";
        clip.samples = {0.1f, -0.1f};
        return clip;
    }));
    EXPECT_FALSE(lib.AddDeferred("Hum", [] { return AudioClip{}; }));  // taken
    AudioClip taken;
    taken.id = "Hum";
    // The ID is taken as soon as the deferred clip is added, even though no clip exists yet, and
    // this holds for Add as well as for AddDeferred.
    EXPECT_EQ(lib.Add(taken), nullptr);
    EXPECT_EQ(lib.Ids(), (std::vector<std::string>{"Hum"}));
    // Neither the refusals nor listing the IDs may make the clip; only Find does.
    EXPECT_EQ(made, 0);

    const AudioClip* first = lib.Find("Hum");
    const AudioClip* again = lib.Find("Hum");
    EXPECT_EQ(made, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->id, "Hum");  // kept under the ID it was added as
    EXPECT_EQ(lib.Size(), 1u);
}

// --- SDL_mixer on the dummy driver ---

TEST(SdlMixerAudioDeviceTest, PlaysSilentlyOnTheDummyDriver) {
    // SDL reads this variable when it opens its audio, so it has to be set before Open.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto device = SdlMixerAudioDevice::Open(error);
    // A machine on which even the dummy driver does not open skips the test with the reason and
    // does not fail it.
    if (!device) {
        GTEST_SKIP() << error;
    }
    const AudioClip clip = AudioSynth::Render(AudioSynth::BUTTON_CLICK, 22050);
    const VoiceId v = device->Play(clip, 0.5f, true);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(device->IsPlaying(v));
    const VoiceId w = device->Play(clip, 2.0f, false);  // gains above 1 are held at full volume
    EXPECT_NE(w, v);
    device->Stop(v);
    EXPECT_FALSE(device->IsPlaying(v));
    device->Stop(v);  // twice is harmless
    device->StopAll();
    EXPECT_FALSE(device->IsPlaying(w));
    AudioClip empty;
    EXPECT_EQ(device->Play(empty, 1.0f, false), 0u);
}

// On a machine without a sound card, the ALSA driver fails in one logged line: libasound's own
// search messages do not reach standard error. With a card, it opens; either way nothing of
// libasound is printed.
TEST(SdlMixerAudioDeviceTest, AlsaPrintsNothingOfItsOwn) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    // Afterwards the pointer is only tested for null, to know whether to restore the variable or
    // remove it.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    std::fflush(stderr);
    // An array and not a pointer to a literal, because mkstemp writes the name it chose over the X
    // characters.
    char path[] = "/tmp/mirewick-alsa-XXXXXX";
    const int capture = mkstemp(path);
    ASSERT_GE(capture, 0);
    const int original = dup(STDERR_FILENO);
    // The descriptor itself is redirected, since a C library writes to stderr directly and
    // replacing a C++ stream would not catch it. The flush before keeps older buffered text out of
    // the file.
    dup2(capture, STDERR_FILENO);
    // The device below lives in a block of its own, so anything printed while it closes is also
    // captured before standard error is put back.
    std::string error;
    { auto device = SdlMixerAudioDevice::Open(error); }
    std::fflush(stderr);
    // Standard error is restored before any check, so that a failure message reaches the terminal
    // and not the file.
    dup2(original, STDERR_FILENO);
    close(original);
    close(capture);
    std::ifstream in(path);
    // The extra parentheses around the first iterator keep the line from being read as the
    // declaration of a function.
    const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path);
    if (before) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
}

// Every clip, measured as a player hears it: effects and tunes at about the same loudness (RMS)
// and no sample above -3 dBFS, so one tap is not three times louder than the music and a few
// sounds together with a tune do not clip.
TEST(AudioSynthTest, EveryClipIsMixedToTheCommonLoudnessUnderTheCeiling) {
    auto decibels = [](double v) { return 20.0 * std::log10(v); };
    const double target = decibels(AudioSynth::TARGET_RMS);
    // Mean RMS level in dBFS of a group of clips, checking each on the way.
    auto measure = [&](const std::vector<std::string>& ids) {
        double sum = 0.0;
        for (const std::string& id : ids) {
            const AudioClip clip = AudioSynth::Render(id);
            EXPECT_FALSE(clip.IsEmpty()) << id;
            double energy = 0.0;
            float peak = 0.0f;
            for (const float v : clip.samples) {
                energy += double(v) * double(v);
                peak = std::max(peak, std::abs(v));
            }
            // RMS is the square root of the mean of the squared samples. The divisor is at least 1
            // because an empty clip only fails the EXPECT above and the loop goes on, where 0 / 0
            // would give NaN.
            const double rms =
                decibels(std::sqrt(energy / double(std::max<std::size_t>(clip.samples.size(), 1))));
            // -3 dBFS is a peak of about 0.708 of full scale.
            EXPECT_LE(decibels(peak), -3.0 + 1e-3) << id << " peaks at " << decibels(peak) << " dBFS";
            // The quiet interface ticks sit a few dB under the rest; none is louder than the target.
            EXPECT_LE(rms, target + 0.1) << id;
            EXPECT_GE(rms, target - 6.0) << id << " is " << rms << " dBFS RMS";
            // The levels are averaged in decibels, so one loud clip does not outweigh the rest as
            // it would in a mean of energies.
            sum += rms;
        }
        return ids.empty() ? 0.0 : sum / double(ids.size());
    };
    const double effects = measure(AudioSynth::EffectIds());
    const double music = measure(AudioSynth::MusicIds());
    // The two means may differ by 3 dB, which is a factor of about 1.4 in amplitude.
    EXPECT_NEAR(effects, music, 3.0) << "effects " << effects << " dBFS RMS against music " << music;
}
