/*
 * Turns volume settings in decibels into the linear gain of a mixer group. Groups and parameters
 * sit in two maps: a group names its parameter and its parent, and GroupGain walks from a group to
 * the top, multiplying in one gain per level. A parent has to be added before its children.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float AudioMixer::DecibelsToGain(float decibels) {
    if (std::isnan(decibels) || decibels <= MIN_DECIBELS) {
        return 0.0f;
    }
    return std::pow(10.0f, std::min(decibels, MAX_DECIBELS) / 20.0f);
}

float AudioMixer::GainToDecibels(float gain) {
    // Written as a negation so that NaN lands here too, along with zero and negative gains, which
    // have no finite logarithm.
    if (!(gain > 0.0f)) {
        return MIN_DECIBELS;
    }
    return std::clamp(20.0f * std::log10(gain), MIN_DECIBELS, MAX_DECIBELS);
}

AudioMixer AudioMixer::Standard() {
    AudioMixer m;
    m.AddGroup(MASTER_GROUP, "", MASTER_VOLUME);
    m.AddGroup(MUSIC_GROUP, MASTER_GROUP, MUSIC_VOLUME);
    m.AddGroup(EFFECTS_GROUP, MASTER_GROUP, EFFECTS_VOLUME);
    return m;
}

bool AudioMixer::AddGroup(const std::string& name, const std::string& parent, const std::string& parameter,
                          float decibels) {
    // These checks come before the first write, so a refused call leaves both maps and the version
    // as they were.
    if (name.empty() || HasGroup(name) || (!parent.empty() && !HasGroup(parent)) ||
        _parameters.count(parameter) != 0 || parameter.empty()) {
        return false;
    }
    _groups[name] = {parent, parameter};
    _parameters[parameter] = std::isnan(decibels) ? 0.0f : std::clamp(decibels, MIN_DECIBELS, MAX_DECIBELS);
    ++_version;
    return true;
}

bool AudioMixer::SetFloat(const std::string& parameter, float decibels) {
    auto it = _parameters.find(parameter);
    if (it == _parameters.end() || std::isnan(decibels)) {
        return false;
    }
    const float v = std::clamp(decibels, MIN_DECIBELS, MAX_DECIBELS);
    // Setting the value it already has, even after clamping (30 when it stands at 20), succeeds
    // without raising the version.
    if (it->second != v) {
        it->second = v;
        ++_version;
    }
    return true;
}

std::optional<float> AudioMixer::GetFloat(const std::string& parameter) const {
    auto it = _parameters.find(parameter);
    if (it == _parameters.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::vector<std::string> AudioMixer::Parameters() const {
    std::vector<std::string> out;
    for (const auto& [name, value] : _parameters) {
        out.push_back(name);
    }
    return out;
}

float AudioMixer::GroupGain(const std::string& group) const {
    float gain = 1.0f;
    std::string name = group;
    for (int depth = 0; !name.empty() && depth < 64; ++depth) {
        auto it = _groups.find(name);
        if (it == _groups.end()) {
            return 0.0f;
        }
        // Levels multiply: a group at -20 dB under a master at -20 dB gives 0.1 * 0.1 = 0.01.
        gain *= DecibelsToGain(_parameters.at(it->second.parameter));
        name = it->second.parent;
    }
    return gain;
}

}  // namespace Engine
