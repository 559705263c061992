#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace Engine {

/// Plays sounds through SDL_mixer: each clip becomes a mixer chunk in the device's format the
/// first time it plays (kept until the device closes), each voice takes a mixer channel.
/// With SDL's "dummy" audio driver it runs without a sound card and plays silently.
class SdlMixerAudioDevice : public AudioDevice {
public:
    static constexpr int CHANNELS = 32;

    /// Opens the audio device; null with the reason in `error`.
    static std::unique_ptr<SdlMixerAudioDevice> Open(std::string& error);
    ~SdlMixerAudioDevice() override;
    SdlMixerAudioDevice(const SdlMixerAudioDevice&) = delete;
    SdlMixerAudioDevice& operator=(const SdlMixerAudioDevice&) = delete;

    VoiceId Play(const AudioClip& clip, float gain, bool loop) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;
    void SetGain(VoiceId voice, float gain) override;
    std::string Describe() const override;

    int Frequency() const { return _frequency; }
    int OutputChannels() const { return _channels; }

private:
    SdlMixerAudioDevice() = default;
    struct Chunk {
        std::vector<std::int16_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    static int Volume(float gain);

    int _frequency = 44100;
    int _channels = 2;
    std::map<const AudioClip*, Chunk> _chunks;
    std::vector<VoiceId> _channelVoice = std::vector<VoiceId>(CHANNELS, 0);
    std::uint64_t _generation = 0;
};

}  // namespace Engine
