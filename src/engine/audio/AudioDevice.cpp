/*
 * Simulates playback by adding up frame times per voice, without producing sound. A voice that is
 * not looping is dropped once its time reaches the clip's length.
 */
#include "engine/audio/AudioDevice.h"

namespace Engine {

VoiceId NullAudioDevice::Play(const AudioClip& clip, float gain, bool loop) {
    if (clip.IsEmpty()) {
        return 0;
    }
    // Counting up first makes the first ID 1, leaving 0 to mean no voice.
    const VoiceId id = ++_next;
    _voices[id] = {&clip, gain, loop, 0.0};
    ++_started;
    return id;
}

void NullAudioDevice::SetGain(VoiceId voice, float gain) {
    auto it = _voices.find(voice);
    if (it != _voices.end()) {
        it->second.gain = gain;
    }
}

void NullAudioDevice::Update(double dt) {
    for (auto it = _voices.begin(); it != _voices.end();) {
        it->second.elapsed += dt;
        // A one-second clip updated in steps of 0.4 ends on the third.
        if (!it->second.loop && it->second.elapsed >= it->second.clip->Length()) {
            it = _voices.erase(it);
        } else {
            ++it;
        }
    }
}

const NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

}  // namespace Engine
