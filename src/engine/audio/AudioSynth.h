#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

class AudioClipLibrary;

/// The game's sounds, synthesised in code: short interface and world effects and a few gentle
/// looping tunes, so the game ships no recorded audio. Every sound is the same on every run.
///
/// Every sound is mixed to one loudness: its RMS level is brought to `TARGET_RMS` (softer by a
/// small trim for the quiet interface ticks), unless that would lift its peak above
/// `PEAK_CEILING` (-3 dBFS), in which case the peak decides. Effects and tunes so sound about
/// equally loud at equal volume, and nothing clips when a few play together with the music. A
/// tune's last notes ring over into its first bar, so it loops without a click.
class AudioSynth {
public:
    // Effects.
    static constexpr const char* BUTTON_CLICK = "ButtonClick";
    static constexpr const char* PEBBLE_COLLECT = "PebbleCollect";
    static constexpr const char* BUILD_HAMMER = "BuildHammer";
    static constexpr const char* CONSTRUCTION_DONE = "ConstructionDone";
    static constexpr const char* FROG_CROAK = "FrogCroak";
    static constexpr const char* SPLASH = "Splash";
    static constexpr const char* UPGRADE_FANFARE = "UpgradeFanfare";
    static constexpr const char* ERROR_BUZZ = "ErrorBuzz";
    static constexpr const char* PANEL_OPEN = "PanelOpen";
    static constexpr const char* PANEL_CLOSE = "PanelClose";
    static constexpr const char* REWARD_CHIME = "RewardChime";
    static constexpr const char* SLIDER_TICK = "SliderTick";
    // Music.
    static constexpr const char* MUSIC_MORNING_POND = "Bgm_MorningPond";
    static constexpr const char* MUSIC_LILY_WALTZ = "Bgm_LilyWaltz";
    static constexpr const char* MUSIC_DUSK_REEDS = "Bgm_DuskReeds";

    /// The tunes are soft and low; half the usual rate keeps them light to make and to hold.
    static constexpr int MUSIC_SAMPLE_RATE = 22050;
    /// -18 dBFS RMS: the level every sound is mixed to.
    static constexpr float TARGET_RMS = 0.12589f;
    /// -3 dBFS: no sample of any sound goes beyond it.
    static constexpr float PEAK_CEILING = 0.70795f;
    static constexpr float EFFECT_PEAK = PEAK_CEILING;
    static constexpr float MUSIC_PEAK = PEAK_CEILING;

    static std::vector<std::string> EffectIds();
    static std::vector<std::string> MusicIds();
    /// Renders one sound; an empty clip for an unknown ID.
    static AudioClip Render(std::string_view id, int sampleRate = AudioClip::DEFAULT_SAMPLE_RATE);
    /// Adds every effect and tune to the library (those not there yet); tunes at no more than
    /// `MUSIC_SAMPLE_RATE`. The effects are made now, so the first tap plays without a wait; the
    /// tunes are made when first looked up: each takes tens of milliseconds and megabytes, and a
    /// run plays one or two of them.
    static void AddAll(AudioClipLibrary& library, int sampleRate = AudioClip::DEFAULT_SAMPLE_RATE);
};

}  // namespace Engine
