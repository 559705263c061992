/*
 * Measures a clip's loudness from its samples; without samples both measures are 0.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

namespace Engine {

float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

float AudioClip::Rms() const {
    if (samples.empty()) {
        return 0.0f;
    }
    double sum = 0.0;
    for (float s : samples) {
        sum += double(s) * double(s);
    }
    // Samples 0.6 and -0.8 give sqrt(1.0 / 2), about 0.71.
    return float(std::sqrt(sum / double(samples.size())));
}

}  // namespace Engine
