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
/// Effects peak below full scale and the tunes are quieter still, so that effects stand out over
/// the music. A tune's last notes ring over into its first bar, so it loops without a click.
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
    static constexpr float EFFECT_PEAK = 0.85f;
    static constexpr float MUSIC_PEAK = 0.6f;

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
