#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace Engine {

/// The sound of one scene: a device, the mixer with its groups and volume parameters, and the
/// clips. The app makes one, sets it as the scene's service (`scene.SetService<AudioSystem>`)
/// and calls `Update(dt)` once per frame; `AudioSource` components play through it.
///
/// A voice plays at its own volume times its group's gain; when a mixer parameter changes, every
/// playing voice of the groups below it follows on the next update.
class AudioSystem {
public:
    /// With no device, a silent one.
    explicit AudioSystem(std::unique_ptr<AudioDevice> device = nullptr,
                         AudioMixer mixer = AudioMixer::Standard());
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The SDL_mixer device, or the silent one (with the reason logged) when there is no sound.
    static std::unique_ptr<AudioDevice> OpenDevice(bool wantSound);

    AudioMixer& Mixer() { return _mixer; }
    const AudioMixer& Mixer() const { return _mixer; }
    AudioDevice& Device() { return *_device; }
    AudioClipLibrary& Clips() { return _clips; }
    const AudioClipLibrary& Clips() const { return _clips; }

    /// Plays a clip on a group at a volume (0..1); 0 when it cannot play.
    VoiceId Play(const AudioClip& clip, const std::string& group, float volume, bool loop);
    /// Plays the clip with this ID once; 0 (and an error in the log) for an unknown ID.
    VoiceId PlayById(const std::string& clipId, const std::string& group = AudioMixer::EFFECTS_GROUP,
                     float volume = 1.0f);
    void Stop(VoiceId voice);
    void StopAll();
    bool IsPlaying(VoiceId voice) const;
    void SetVolume(VoiceId voice, float volume);
    /// The linear gain a voice plays at now; 0 when it does not play.
    float VoiceGain(VoiceId voice) const;

    /// Advances the device and applies changed mixer parameters.
    void Update(double dt);

    /// Expires when this system is destroyed, so that sources outliving it (a scene torn down
    /// after its audio) leave it alone.
    std::weak_ptr<const int> Lifetime() const { return _lifetime; }

private:
    struct Voice {
        std::string group;
        float volume = 1.0f;
    };
    float GainOf(const Voice& v) const;

    std::unique_ptr<AudioDevice> _device;
    AudioMixer _mixer;
    AudioClipLibrary _clips;
    std::map<VoiceId, Voice> _voices;
    std::uint64_t _appliedVersion = 0;
    std::shared_ptr<const int> _lifetime = std::make_shared<const int>(0);
};

}  // namespace Engine
