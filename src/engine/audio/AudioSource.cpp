/*
 * Starts and stops one voice on the scene's audio system and remembers which system that was. Play
 * stores the voice id with a weak reference to the system's lifetime, and later calls go through
 * PlayingSystem, so a stale id is not sent to another system. Voice 0 stands for no voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"
#include "engine/audio/AudioSystem.h"

namespace Engine {

AudioSystem* AudioSource::System() const {
    return GetScene().Service<AudioSystem>();
}

AudioSystem* AudioSource::PlayingSystem() const {
    if (_voice == 0 || _playedOn.expired()) {
        return nullptr;
    }
    AudioSystem* system = System();
    // The voice belongs to the system it started on, which may no longer be the scene's.
    return system && !system->Lifetime().owner_before(_playedOn) &&
                   !_playedOn.owner_before(system->Lifetime())
               ? system
               : nullptr;
}

void AudioSource::SetVolume(float volume) {
    // NaN and infinities become silence; clamp alone would let NaN through.
    _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (AudioSystem* system = PlayingSystem()) {
        system->SetVolume(_voice, _volume);
    }
}

void AudioSource::OnCreate() {
    if (_playOnCreate) {
        Play();
    }
}

bool AudioSource::Play() {
    AudioSystem* system = System();
    if (!system || !_clip) {
        return false;
    }
    // The previous voice is stopped first; overwriting its id would leave that sound with nothing
    // here to stop it.
    Stop();
    _voice = system->Play(*_clip, _group, _volume, _loop);
    _playedOn = system->Lifetime();
    return _voice != 0;
}

void AudioSource::Stop() {
    if (AudioSystem* system = PlayingSystem()) {
        system->Stop(_voice);
    }
    _voice = 0;
    _playedOn.reset();
}

bool AudioSource::IsPlaying() const {
    AudioSystem* system = PlayingSystem();
    return system && system->IsPlaying(_voice);
}

}  // namespace Engine
