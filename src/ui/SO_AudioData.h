#pragma once

#include <string>

#include "core/SO_ID.h"
#include "engine/Channel.h"

namespace Engine {
class AudioClipLibrary;
class AudioSource;
struct AudioClip;
}  // namespace Engine

namespace Mirewick {

/// One sound of the game: the identity callers raise `PlaySoundEffect` with, the synthesised clip
/// it plays and how. Once the audio manager has given it a source it listens on `PlaySoundEffect`
/// and plays itself when its identity is raised; it leaves the channel when destroyed.
///
/// The clip is looked up by its ID when first needed, not when the asset is set up: the tunes
/// are made on first lookup, and a run plays only one or two of them.
class SO_AudioData {
public:
    static constexpr const char* AUDIO_SOURCE_NULL_ERROR_MESSAGE =
        "The sound has no audio source to play on: ";

    SO_AudioData() = default;
    SO_AudioData(std::string audioId, std::string clipId, float volume, bool isLoop)
        : AudioID(std::move(audioId)), ClipId(std::move(clipId)), Volume(volume), IsLoop(isLoop) {}
    // Copies are authored values only: the copy has no source and does not listen.
    SO_AudioData(const SO_AudioData& other)
        : AudioID(other.AudioID), ClipId(other.ClipId), Volume(other.Volume), IsLoop(other.IsLoop) {}
    SO_AudioData& operator=(const SO_AudioData&) = delete;

    SO_ID AudioID;
    /// The synthesised clip (`Engine::AudioSynth`'s IDs).
    std::string ClipId;
    /// 0 to 1.
    float Volume = 1.0f;
    bool IsLoop = false;

    /// Plays on `audioSource`, routed to the mixer group `audioMixer`, from now on, and listens on
    /// `PlaySoundEffect`. The clips come from `clips`. The source must outlive the asset's use.
    void SetAudioSource(Engine::AudioSource* audioSource, const std::string& audioMixer,
                        const Engine::AudioClipLibrary* clips);
    /// Plays when `audioID` names this sound.
    void PlayingSoundByID(const SO_ID* audioID);
    /// Plays on the asset's source (a shared one takes this asset's clip, volume and loop flag);
    /// without a source it logs `AUDIO_SOURCE_NULL_ERROR_MESSAGE` and plays nothing.
    void PlaySound();
    void StopSound();
    /// The clip's length in seconds; 0 when it has none.
    double AudioLength() const;

    Engine::AudioSource* AudioSource() const { return audioSource; }
    /// The clip, made now if it was not yet; null (and an error in the log) when there is none.
    const Engine::AudioClip* Clip() const;

private:
    Engine::AudioSource* audioSource = nullptr;
    std::string _mixerGroup;
    const Engine::AudioClipLibrary* _clips = nullptr;
    Engine::Subscription _onPlaySound;
};

}  // namespace Mirewick
