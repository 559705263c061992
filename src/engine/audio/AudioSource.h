#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace Engine {

struct AudioClip;
class AudioSystem;

/// Plays one clip at a time on a mixer group, through the scene's `AudioSystem`. Playing again
/// restarts the clip. The sound stops when the source is disabled, its object hidden or
/// destroyed. Without an audio system in the scene it plays nothing.
class AudioSource : public Component {
public:
    AudioSource() = default;

    const AudioClip* Clip() const { return _clip; }
    void SetClip(const AudioClip* clip) { _clip = clip; }
    float Volume() const { return _volume; }
    /// 0..1; applied at once to a playing sound.
    void SetVolume(float volume);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    /// Starts playing as soon as the source is created (off by default).
    bool PlayOnCreate() const { return _playOnCreate; }
    void SetPlayOnCreate(bool play) { _playOnCreate = play; }
    const std::string& OutputGroup() const { return _group; }
    void SetOutputGroup(std::string group) { _group = std::move(group); }

    /// False when there is no clip or no audio system, or the device refused.
    bool Play();
    void Stop();
    bool IsPlaying() const;

protected:
    void OnCreate() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    AudioSystem* System() const;
    /// The scene's audio system, if the current voice plays on it and it is still alive.
    AudioSystem* PlayingSystem() const;

    const AudioClip* _clip = nullptr;
    float _volume = 1.0f;
    bool _loop = false;
    bool _playOnCreate = false;
    std::string _group = AudioMixer::EFFECTS_GROUP;
    VoiceId _voice = 0;
    std::weak_ptr<const int> _playedOn;  // lifetime of the system the voice plays on
};

}  // namespace Engine
