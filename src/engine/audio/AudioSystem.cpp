/*
 * Keeps the group and volume behind each voice the device has started, so that its gain can be
 * worked out again whenever either the volume or the mixer changes. Play adds a record under the
 * id the device returns; Stop, StopAll and Update remove records, and SetVolume does nothing for
 * an id without one. Update has to run regularly, as it drops finished voices and hands mixer
 * changes on to the device.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/audio/SdlMixerAudioDevice.h"

namespace Engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device, AudioMixer mixer)
    : _device(device ? std::move(device) : std::make_unique<NullAudioDevice>()), _mixer(std::move(mixer)) {
    _appliedVersion = _mixer.Version();
}

AudioSystem::~AudioSystem() {
    _device->StopAll();
}

std::unique_ptr<AudioDevice> AudioSystem::OpenDevice(bool wantSound) {
    if (wantSound) {
        std::string error;
        if (auto device = SdlMixerAudioDevice::Open(error)) {
            Log::Info("Audio: " + device->Describe());
            return device;
        }
        Log::Warning("Audio: no sound device (" + error + "); the game runs silent");
    }
    return std::make_unique<NullAudioDevice>();
}

float AudioSystem::GainOf(const Voice& v) const {
    // For example, a voice at volume 0.5 in a group whose gain is 0.8 plays at 0.4.
    return v.volume * _mixer.GroupGain(v.group);
}

VoiceId AudioSystem::Play(const AudioClip& clip, const std::string& group, float volume, bool loop) {
    if (!_mixer.HasGroup(group)) {
        Log::Error("Audio mixer group not found: " + group);
        return 0;
    }
    // A NaN would pass through std::clamp unchanged, so any non-finite volume becomes 0 first.
    Voice v{group, std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f};
    const VoiceId id = _device->Play(clip, GainOf(v), loop);
    // An id of 0 means the device did not start the clip, so nothing is recorded for it.
    if (id != 0) {
        _voices[id] = std::move(v);
    }
    return id;
}

VoiceId AudioSystem::PlayById(const std::string& clipId, const std::string& group, float volume) {
    const AudioClip* clip = _clips.Find(clipId);
    return clip ? Play(*clip, group, volume, false) : 0;
}

void AudioSystem::Stop(VoiceId voice) {
    _device->Stop(voice);
    _voices.erase(voice);
}

void AudioSystem::StopAll() {
    _device->StopAll();
    _voices.clear();
}

bool AudioSystem::IsPlaying(VoiceId voice) const {
    return voice != 0 && _device->IsPlaying(voice);
}

void AudioSystem::SetVolume(VoiceId voice, float volume) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) {
        return;
    }
    it->second.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    _device->SetGain(voice, GainOf(it->second));
}

float AudioSystem::VoiceGain(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it != _voices.end() && IsPlaying(voice) ? GainOf(it->second) : 0.0f;
}

void AudioSystem::Update(double dt) {
    _device->Update(dt);
    // Finished voices go first, so the gain pass below reaches only voices that were still
    // playing.
    for (auto it = _voices.begin(); it != _voices.end();) {
        if (!_device->IsPlaying(it->first)) {
            it = _voices.erase(it);
        } else {
            ++it;
        }
    }
    if (_appliedVersion != _mixer.Version()) {
        _appliedVersion = _mixer.Version();
        for (const auto& [id, v] : _voices) {
            _device->SetGain(id, GainOf(v));
        }
    }
}

}  // namespace Engine
