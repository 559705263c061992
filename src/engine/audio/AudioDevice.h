#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/audio/AudioClip.h"

namespace Engine {

/// One playing sound on a device; 0 is no voice.
using VoiceId = std::uint64_t;

/// Where sounds come out: a sound card through SDL_mixer, or nowhere (headless runs, tests).
/// Gains are linear; the device mixes its voices and clips what goes past full scale.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// Starts a clip; 0 when it cannot (no free voice, an empty clip). The clip must outlive
    /// the voice.
    virtual VoiceId Play(const AudioClip& clip, float gain, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    /// Called once per frame with the frame time.
    virtual void Update(double) {}
    virtual std::string Describe() const = 0;
};

/// A device that plays nothing but keeps time: a voice lasts as long as its clip would (for
/// ever when looping), measured in the frame times given to `Update`.
class NullAudioDevice : public AudioDevice {
public:
    struct Voice {
        const AudioClip* clip = nullptr;
        float gain = 0.0f;
        bool loop = false;
        double elapsed = 0.0;
    };

    VoiceId Play(const AudioClip& clip, float gain, bool loop) override;
    void Stop(VoiceId voice) override { _voices.erase(voice); }
    void StopAll() override { _voices.clear(); }
    bool IsPlaying(VoiceId voice) const override { return _voices.count(voice) != 0; }
    void SetGain(VoiceId voice, float gain) override;
    void Update(double dt) override;
    std::string Describe() const override { return "null"; }

    /// The voice, while it plays; null after.
    const Voice* Find(VoiceId voice) const;
    /// Every playing voice.
    const std::map<VoiceId, Voice>& Voices() const { return _voices; }
    std::size_t PlayingCount() const { return _voices.size(); }
    std::size_t StartedCount() const { return _started; }

private:
    std::map<VoiceId, Voice> _voices;
    VoiceId _next = 0;
    std::size_t _started = 0;
};

}  // namespace Engine
