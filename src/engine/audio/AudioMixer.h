#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

/// Mixer groups (music, effects…) under one master, each with an exposed volume parameter in
/// decibels. A sound routed to a group plays at its own volume times the linear gains of its
/// group and every group above it.
///
/// Parameters are kept between `MIN_DECIBELS` and `MAX_DECIBELS`; at the minimum a group is
/// silent. So a volume slider at 0, which asks for minus infinity decibels, silences its group.
class AudioMixer {
public:
    static constexpr float MIN_DECIBELS = -80.0f;
    static constexpr float MAX_DECIBELS = 20.0f;

    static constexpr const char* MASTER_GROUP = "Master";
    static constexpr const char* MUSIC_GROUP = "BGM";
    static constexpr const char* EFFECTS_GROUP = "SFX";
    static constexpr const char* MASTER_VOLUME = "MasterVolume";
    static constexpr const char* MUSIC_VOLUME = "BGMVolume";
    static constexpr const char* EFFECTS_VOLUME = "SFXVolume";

    /// Linear gain of a level in decibels: 0 dB is 1, -20 dB is 0.1; the minimum and below give 0.
    static float DecibelsToGain(float decibels);
    /// The level of a linear gain, at least `MIN_DECIBELS`.
    static float GainToDecibels(float gain);

    /// An empty mixer.
    AudioMixer() = default;
    /// The game's mixer: "Master" ("MasterVolume") over "BGM" ("BGMVolume") and "SFX"
    /// ("SFXVolume"), all at 0 dB.
    static AudioMixer Standard();

    /// Adds a group under `parent` (empty: at the top) with its volume parameter. False when the
    /// name is taken, the parent is unknown or the parameter already belongs to a group.
    bool AddGroup(const std::string& name, const std::string& parent, const std::string& parameter,
                  float decibels = 0.0f);
    bool HasGroup(const std::string& name) const { return _groups.count(name) != 0; }

    /// Sets an exposed parameter, clamped to the mixer's range. False (and nothing changes)
    /// for an unknown parameter or a value that is not a number.
    bool SetFloat(const std::string& parameter, float decibels);
    std::optional<float> GetFloat(const std::string& parameter) const;
    std::vector<std::string> Parameters() const;

    /// The linear gain of a group, its ancestors included; 0 for an unknown group.
    float GroupGain(const std::string& group) const;
    /// Grows with every change of a parameter.
    std::uint64_t Version() const { return _version; }

private:
    struct Group {
        std::string parent;
        std::string parameter;
    };
    std::map<std::string, Group> _groups;
    std::map<std::string, float> _parameters;
    std::uint64_t _version = 0;
};

}  // namespace Engine
