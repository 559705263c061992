/*
 * Lets a sound play itself when its identity is raised on a shared channel. SetAudioSource must
 * come first, as it subscribes and stores the source, mixer group and clip library that PlaySound
 * then uses.
 */
#include "ui/SO_AudioData.h"

#include "core/StaticEventsManager.h"
#include "engine/Log.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"

namespace Mirewick {

void SO_AudioData::SetAudioSource(Engine::AudioSource* source, const std::string& audioMixer,
                                  const Engine::AudioClipLibrary* clips) {
    // The callback captures this object's address, so the asset that was given the source must
    // stay in place; a copy made by a growing container would not listen.
    _onPlaySound =
        StaticEventsManager::PlaySoundEffect.Subscribe([this](const SO_ID* id) { PlayingSoundByID(id); });
    audioSource = source;
    _mixerGroup = audioMixer;
    _clips = clips;
    if (audioSource != nullptr) {
        audioSource->SetPlayOnCreate(false);
        audioSource->SetVolume(Volume);
        audioSource->SetLoop(IsLoop);
        audioSource->SetOutputGroup(_mixerGroup);
    }
}

void SO_AudioData::PlayingSoundByID(const SO_ID* audioID) {
    if (AudioID.CompareID(audioID)) {
        PlaySound();
    }
}

const Engine::AudioClip* SO_AudioData::Clip() const {
    return _clips != nullptr ? _clips->Find(ClipId) : nullptr;
}

void SO_AudioData::PlaySound() {
    if (audioSource == nullptr) {
        Engine::Log::Error(std::string(AUDIO_SOURCE_NULL_ERROR_MESSAGE) + AudioID.ID);
        return;
    }
    // A shared source (the music's) plays whichever asset asked last.
    audioSource->SetClip(Clip());
    // Set again on each play, because another asset sharing the source may have left its own
    // values there.
    audioSource->SetVolume(Volume);
    audioSource->SetLoop(IsLoop);
    audioSource->SetOutputGroup(_mixerGroup);
    audioSource->Play();
}

void SO_AudioData::StopSound() {
    if (audioSource != nullptr) {
        audioSource->Stop();
    }
}

double SO_AudioData::AudioLength() const {
    const Engine::AudioClip* clip = Clip();
    return clip != nullptr ? clip->Length() : 0.0;
}

}  // namespace Mirewick
