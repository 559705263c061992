#pragma once

#include <string>
#include <vector>

namespace Engine {

/// A sound in memory: mono samples between -1 and 1 at a sample rate. The game's sounds are
/// synthesised into clips at start-up (see `AudioSynth`); a device converts them to its own
/// format when it first plays them.
struct AudioClip {
    static constexpr int DEFAULT_SAMPLE_RATE = 44100;

    std::string id;
    int sampleRate = DEFAULT_SAMPLE_RATE;
    std::vector<float> samples;

    /// Length in seconds.
    double Length() const { return sampleRate > 0 ? double(samples.size()) / double(sampleRate) : 0.0; }
    bool IsEmpty() const { return samples.empty() || sampleRate <= 0; }
    /// Largest absolute sample.
    float Peak() const;
    /// Root mean square level.
    float Rms() const;
};

}  // namespace Engine
