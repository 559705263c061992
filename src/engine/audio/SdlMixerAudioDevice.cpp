#include "engine/audio/SdlMixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace Engine {

namespace {
constexpr std::uint64_t CHANNEL_BITS = 8;
constexpr std::uint64_t CHANNEL_MASK = (1u << CHANNEL_BITS) - 1;
}  // namespace

namespace {

#if defined(__linux__)
// libasound prints every step of a failed device search to standard error itself ("ALSA lib
// confmisc.c:855: cannot find card '0'" and seven more lines on a machine without a sound card),
// bypassing the game's log. SDL loads libasound at run time, so it is not linked here either:
// the same library is opened once more just to hand it a quiet error handler. What went wrong
// still reaches the log once, as SDL's own error.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void QuietenAlsa() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) {
        return;  // no ALSA: nothing to quieten
    }
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&IgnoreAlsaMessage);
    }
    // Kept open: the handler must stay while SDL uses the library.
}
#else
void QuietenAlsa() {}
#endif

}  // namespace

std::unique_ptr<SdlMixerAudioDevice> SdlMixerAudioDevice::Open(std::string& error) {
    QuietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("Cannot start audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(AudioClip::DEFAULT_SAMPLE_RATE, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("Cannot open the audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerAudioDevice> device(new SdlMixerAudioDevice());
    Uint16 format = 0;
    if (Mix_QuerySpec(&device->_frequency, &format, &device->_channels) == 0 || format != AUDIO_S16SYS) {
        error = "The audio device does not take 16-bit samples";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(CHANNELS);
    return device;
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : _chunks) {
        Mix_FreeChunk(c.chunk);
    }
    _chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlMixerAudioDevice::Describe() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::string("SDL_mixer (") + (driver ? driver : "no driver") + ", " + std::to_string(_frequency) +
           " Hz)";
}

int SdlMixerAudioDevice::Volume(float gain) {
    if (!(gain > 0.0f)) {
        return 0;
    }
    return std::clamp(int(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

Mix_Chunk* SdlMixerAudioDevice::ChunkFor(const AudioClip& clip) {
    auto it = _chunks.find(&clip);
    if (it != _chunks.end()) {
        return it->second.chunk;
    }
    // Resample (linearly) to the device rate and copy to every output channel.
    const double ratio = double(clip.sampleRate) / double(_frequency);
    const std::size_t frames = std::size_t(double(clip.samples.size()) / ratio);
    Chunk c;
    c.pcm.resize(frames * std::size_t(_channels));
    for (std::size_t f = 0; f < frames; ++f) {
        const double at = double(f) * ratio;
        const std::size_t i = std::size_t(at);
        const double t = at - double(i);
        const float a = clip.samples[std::min(i, clip.samples.size() - 1)];
        const float b = clip.samples[std::min(i + 1, clip.samples.size() - 1)];
        const float v = std::clamp(float(a + (b - a) * t), -1.0f, 1.0f);
        const auto s = std::int16_t(std::lround(v * 32767.0f));
        for (int ch = 0; ch < _channels; ++ch) {
            c.pcm[f * std::size_t(_channels) + std::size_t(ch)] = s;
        }
    }
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()),
                                Uint32(c.pcm.size() * sizeof(std::int16_t)));
    if (!c.chunk) {
        return nullptr;
    }
    Mix_Chunk* chunk = c.chunk;
    _chunks.emplace(&clip, std::move(c));  // the vector's buffer moves with it unchanged
    return chunk;
}

VoiceId SdlMixerAudioDevice::Play(const AudioClip& clip, float gain, bool loop) {
    if (clip.IsEmpty()) {
        return 0;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) {
        return 0;
    }
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= CHANNELS) {
        return 0;
    }
    Mix_Volume(channel, Volume(gain));
    const VoiceId id = (++_generation << CHANNEL_BITS) | VoiceId(channel);
    _channelVoice[std::size_t(channel)] = id;
    return id;
}

void SdlMixerAudioDevice::Stop(VoiceId voice) {
    const int channel = int(voice & CHANNEL_MASK);
    if (voice != 0 && channel < CHANNELS && _channelVoice[std::size_t(channel)] == voice) {
        Mix_HaltChannel(channel);
        _channelVoice[std::size_t(channel)] = 0;
    }
}

void SdlMixerAudioDevice::StopAll() {
    Mix_HaltChannel(-1);
    std::fill(_channelVoice.begin(), _channelVoice.end(), 0);
}

bool SdlMixerAudioDevice::IsPlaying(VoiceId voice) const {
    const int channel = int(voice & CHANNEL_MASK);
    return voice != 0 && channel < CHANNELS && _channelVoice[std::size_t(channel)] == voice &&
           Mix_Playing(channel) != 0;
}

void SdlMixerAudioDevice::SetGain(VoiceId voice, float gain) {
    const int channel = int(voice & CHANNEL_MASK);
    if (voice != 0 && channel < CHANNELS && _channelVoice[std::size_t(channel)] == voice) {
        Mix_Volume(channel, Volume(gain));
    }
}

}  // namespace Engine
