/*
 * Synthesizes the sound effects and the looping music in code, so no recordings are read. Render
 * picks a recipe by id; the recipe adds notes into a Track, whose Finish evens out the loudness
 * and gives the samples away as a clip. Effects are one-shots whose buffer grows as notes arrive,
 * while a tune has a fixed loop length and its tails wrap to the start. Noise and melodies draw
 * from seeded generators, so a clip comes out alike each time. AddAll renders the effects at once
 * and gives the library a function for each tune.
 */
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/audio/AudioClipLibrary.h"

namespace Engine {

namespace {

constexpr double TAU = 2.0 * std::numbers::pi;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

/// Attack, decay, sustain level and release of a note, in seconds.
struct Envelope {
    // The recipes fill these four by position, so their order is part of how they are used.
    double attack = 0.005;
    double decay = 0.05;
    // A fraction of the peak level, not a duration like the other three.
    double sustain = 0.7;
    double release = 0.05;

    // Level at time `t` of a note let go at `held`. The release multiplies whatever the first
    // stages give, so a note let go during its decay fades from where it stands. The fade is
    // squared: halfway through the release the factor is 0.25.
    double At(double t, double held) const {
        if (t < 0.0) {
            return 0.0;
        }
        double level;
        // With an attack or decay of zero the strict comparisons skip that stage, and with it the
        // division by zero.
        if (t < attack) {
            level = t / attack;
        } else if (t < attack + decay) {
            level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
        } else {
            level = sustain;
        }
        if (t > held) {
            const double r = (t - held) / std::max(release, 1e-4);
            level *= r >= 1.0 ? 0.0 : (1.0 - r) * (1.0 - r);
        }
        return level;
    }
    /// The envelope sampled at a rate, for long notes.
    std::vector<float> Sampled(double held, int rate) const {
        // The fraction of a sample is dropped, just as in the sample count that Tone works out
        // from the same length.
        std::vector<float> out(std::size_t(Length(held) * rate));
        for (std::size_t k = 0; k < out.size(); ++k) {
            out[k] = float(At(double(k) / rate, held));
        }
        return out;
    }
    double Length(double held) const { return held + release; }
};

/// A small deterministic random source (noise, melodies), the same on every run.
class Rng {
public:
    // A state of zero would stay zero through every shift and xor, so seed 0 is replaced by 1.
    explicit Rng(std::uint32_t seed) : _state(seed ? seed : 1u) {}
    std::uint32_t Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    // Uses the low 24 bits, so the result runs from 0 up to but not including 1.
    double Uniform() { return double(Next() & 0xFFFFFF) / double(0x1000000); }
    // A count of zero or less gives 0 and leaves the state alone; otherwise one number is drawn.
    int Below(int n) { return n > 0 ? int(Next() % std::uint32_t(n)) : 0; }

private:
    std::uint32_t _state;
};

/// Sine by table lookup, in cycles: synthesis needs tens of millions of them.
class SineTable {
public:
    static constexpr int SIZE = 4096;
    SineTable() {
        // Fills one entry more than SIZE, so that the last cell also has a right-hand neighbour to
        // interpolate towards.
        for (int i = 0; i <= SIZE; ++i) {
            _t[std::size_t(i)] = float(std::sin(TAU * double(i) / SIZE));
        }
    }
    /// sin(2π x)
    double operator()(double x) const {
        // Dropping the whole cycles also handles negative input: -0.25 becomes 0.75, which is
        // table position 3072.
        x -= std::floor(x);
        const double at = x * SIZE;
        const int i = int(at);
        const double f = at - double(i);
        return _t[std::size_t(i)] + (_t[std::size_t(i) + 1] - _t[std::size_t(i)]) * f;
    }

private:
    std::array<float, SIZE + 1> _t{};
};

/// A mono buffer that notes are added into. With a loop length, what rings past the end is
/// folded back onto the start.
class Track {
public:
    explicit Track(int rate, double loopSeconds = 0.0) : _rate(rate), _loop(std::size_t(loopSeconds * rate)) {
        if (_loop > 0) {
            _s.assign(_loop, 0.0f);
        }
    }
    int Rate() const { return _rate; }

    // Adds to what is already there, so notes may overlap and come in any order.
    void Add(std::size_t i, double v) {
        if (_loop > 0) {
            // With a loop of 1000 samples, index 2300 wraps twice and lands on 300.
            while (i >= _loop) {
                i -= _loop;
            }
            _s[i] += float(v);
            return;
        }
        if (i >= _s.size()) {
            // A one-shot grows to fit its latest sample, and the gap before it is filled with
            // silence.
            _s.resize(i + 1, 0.0f);
        }
        _s[i] += float(v);
    }

    /// One note: a wave gliding from `freq` to `freqEnd`, with vibrato, under an envelope.
    void Tone(double start, double held, double freq, double amp, Wave wave, const Envelope& env,
              double freqEnd = 0.0, double vibrato = 0.0, std::uint32_t seed = 7) {
        // The default of 0 means no glide.
        if (freqEnd <= 0.0) {
            freqEnd = freq;
        }
        const double length = env.Length(held);
        const std::size_t first = std::size_t(std::max(0.0, start) * _rate);
        const std::size_t count = std::size_t(length * _rate);
        double phase = 0.0;
        Rng rng(seed);
        double low = 0.0;
        // One-pole low-pass coefficients for the corner at both ends of the glide. The loop blends
        // between the two instead of calling exp for each sample. A corner of 6000 Hz at a rate of
        // 48000 gives 1 - exp(-0.785), about 0.54.
        const double noiseCoefficient = 1.0 - std::exp(-TAU * freq / _rate);
        const double noiseCoefficientEnd = 1.0 - std::exp(-TAU * freqEnd / _rate);
        const double dt = 1.0 / _rate;
        const double invLength = 1.0 / std::max(length, 1e-4);
        // Follows the whole note, release included, and is shared by both loops below.
        const std::vector<float> envelope = env.Sampled(held, _rate);
        const std::size_t n = std::min(count, envelope.size());
        // The comparison is exact on purpose: a slight glide or vibrato changes the angle from
        // sample to sample and needs the general loop.
        if (wave == Wave::Sine && freqEnd == freq && vibrato == 0.0) {
            // A steady sine: turn a unit vector by a fixed angle each sample.
            const double w = TAU * freq * dt;
            const double cw = std::cos(w);
            const double sw = std::sin(w);
            double c = 1.0;
            double sn = 0.0;
            for (std::size_t k = 0; k < n; ++k) {
                Add(first + k, sn * amp * envelope[k]);
                // The new cosine waits in a temporary because the next line still needs the old
                // one.
                const double nc = c * cw - sn * sw;
                sn = sn * cw + c * sw;
                c = nc;
                // Rounding slowly changes the vector's length, and the loudness with it, so every
                // 1024 samples it is scaled back to 1.
                if ((k & 1023) == 1023) {
                    const double norm = 1.0 / std::sqrt(c * c + sn * sn);
                    c *= norm;
                    sn *= norm;
                }
            }
            return;
        }
        for (std::size_t k = 0; k < n; ++k) {
            const double t = double(k) * dt;
            // The glide spans the release as well as the held part. A tone from 1900 to 1200 Hz,
            // held for 0.01 s with a release of 0.03 s, passes 1550 Hz at 0.02 s.
            const double g = std::min(1.0, t * invLength);
            const double f = freq + (freqEnd - freq) * g;
            // Vibrato is a share of the pitch: 0.006 swings it by 0.6% either way, 5.5 times a
            // second. It grows in over the first 0.3 s, so short notes hardly waver.
            const double fv =
                vibrato > 0.0 ? f * (1.0 + vibrato * _sin(5.5 * t) * std::min(1.0, t / 0.3)) : f;
            // The phase is summed step by step because the frequency changes; multiplying the
            // current frequency by the time would bend the pitch wrongly.
            phase += fv * dt;
            // The triangle formula needs a phase within one cycle, so whole cycles are dropped
            // here.
            if (phase >= 1.0) {
                phase -= std::floor(phase);
            }
            double v = 0.0;
            switch (wave) {
                case Wave::Sine:
                    v = _sin(phase);
                    break;
                case Wave::Triangle:
                    // Phase 0 gives -1, 0.5 gives 1 and 0.75 gives 0.
                    v = 1.0 - 4.0 * std::abs(phase - 0.5);
                    break;
                case Wave::Square:  // the first odd harmonics: round, not harsh
                    v = (_sin(phase) + _sin(3 * phase) / 3.0 + _sin(5 * phase) / 5.0) * 0.8;
                    break;
                case Wave::Saw:
                    // The first four harmonics of a sawtooth, each weakened by its number;
                    // stopping there keeps the tone soft.
                    v = (_sin(phase) + _sin(2 * phase) / 2.0 + _sin(3 * phase) / 3.0 +
                         _sin(4 * phase) / 4.0) *
                        0.6;
                    break;
                case Wave::Noise: {
                    // White noise through a one-pole low-pass whose corner follows the glide.
                    const double white = rng.Uniform() * 2.0 - 1.0;
                    const double a = noiseCoefficient + (noiseCoefficientEnd - noiseCoefficient) * g;
                    // `low` is the filter's memory and moves a share `a` of the way to the new
                    // white sample, so a smaller share gives a duller noise.
                    low += a * (white - low);
                    v = low * 1.6;
                    break;
                }
            }
            Add(first + k, v * amp * envelope[k]);
        }
    }

    /// A bell: a sine modulated by another at a non-integer ratio, fading out.
    void Bell(double start, double freq, double amp, double length) {
        const std::size_t first = std::size_t(start * _rate);
        const std::size_t count = std::size_t(length * _rate);
        // Fades are kept as a factor per sample, which spares an exp call each time. This one
        // reaches exp(-4), about 0.018, at the end of the note whatever its length.
        const double decayStep = std::exp(-4.0 / length / _rate);
        // The modulation depth falls at a fixed rate, from 2 to about 0.33 after 0.3 s, so the
        // bright strike mellows into a plain sine.
        const double indexStep = std::exp(-6.0 / _rate);
        double decay = 1.0;
        double index = 2.0;
        const double dt = 1.0 / _rate;
        for (std::size_t k = 0; k < count; ++k) {
            const double t = double(k) * dt;
            // The depth is in radians while the table counts in cycles, hence the division by TAU.
            const double v = _sin(freq * t + index / TAU * _sin(freq * 3.5 * t));
            // A 3 ms rise keeps the strike from clicking.
            const double attack = std::min(1.0, t * (1.0 / 0.003));
            Add(first + k, v * amp * decay * attack);
            decay *= decayStep;
            index *= indexStep;
        }
    }

    /// A plucked note (marimba-like): a fast-fading sine with a touch of its third harmonic.
    void Pluck(double start, double freq, double amp, double length) {
        const std::size_t first = std::size_t(start * _rate);
        const std::size_t count = std::size_t(length * _rate);
        // Both fades ignore `length`, which only sets where the note is cut off. After 0.5 s the
        // fundamental is at about 0.03 and the third harmonic at about 0.0001, so a much shorter
        // length would cut the note while it is still heard.
        const double slowStep = std::exp(-7.0 / _rate);
        const double fastStep = std::exp(-18.0 / _rate);
        double slow = 1.0;
        double fast = 1.0;
        const double dt = 1.0 / _rate;
        for (std::size_t k = 0; k < count; ++k) {
            const double t = double(k) * dt;
            const double attack = std::min(1.0, t * (1.0 / 0.004));
            const double v = _sin(freq * t) * slow + 0.25 * _sin(3.0 * freq * t) * fast;
            Add(first + k, v * amp * attack);
            slow *= slowStep;
            fast *= fastStep;
        }
    }

    /// Mixes to the common loudness (`trimDb` below it), within the peak ceiling.
    AudioClip Finish(std::string id, float trimDb = 0.0f) {
        // Stray DC from the noise filter would thump at the start and end.
        double mean = 0.0;
        // The mean has to be known before the next loop, which subtracts it and measures peak and
        // energy on the corrected samples.
        for (float v : _s) {
            mean += v;
        }
        mean = _s.empty() ? 0.0 : mean / double(_s.size());
        float top = 0.0f;
        double energy = 0.0;
        for (float& v : _s) {
            v = float(v - mean);
            top = std::max(top, std::abs(v));
            energy += double(v) * double(v);
        }
        const double rms = _s.empty() ? 0.0 : std::sqrt(energy / double(_s.size()));
        // A trim of -2 dB multiplies the target by about 0.79, and -4 dB by about 0.63.
        const double target = double(AudioSynth::TARGET_RMS) * std::pow(10.0, double(trimDb) / 20.0);
        // The smaller gain wins: if the loudness asks for 4 but the peak allows only 3, the clip
        // is scaled by 3 and stays quieter than the target. In that case a small trim may change
        // nothing. A silent or empty buffer gets 0, which avoids dividing by zero.
        const float k = top > 0.0f && rms > 0.0
                            ? float(std::min(target / rms, double(AudioSynth::PEAK_CEILING) / top))
                            : 0.0f;
        for (float& v : _s) {
            v *= k;
        }
        // A loop is left alone, because fades would put a dip at the seam on every round.
        if (_loop == 0) {
            // Short fades at both ends so a one-shot never starts or stops with a click.
            const std::size_t fade = std::min(_s.size() / 2, std::size_t(_rate / 500));
            for (std::size_t i = 0; i < fade; ++i) {
                const float g = float(i) / float(fade);
                _s[i] *= g;
                _s[_s.size() - 1 - i] *= g;
            }
        }
        AudioClip clip;
        clip.id = std::move(id);
        clip.sampleRate = _rate;
        // The buffer is moved out, so Finish has to be the last call on a Track.
        clip.samples = std::move(_s);
        return clip;
    }

private:
    int _rate;
    // Loop length in samples; 0 marks a one-shot.
    std::size_t _loop;
    std::vector<float> _s;
    SineTable _sin;
};

// Note 69 is 440 Hz and every 12 notes double the frequency, so 81 gives 880 Hz.
double Midi(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// --- Effects ---

AudioClip ButtonClick(int rate) {
    // A falling blip gives the click its pitch, and a much shorter burst of noise gives it a hard
    // edge.
    Track t(rate);
    t.Tone(0.0, 0.01, 1900.0, 0.8, Wave::Sine, {0.001, 0.02, 0.2, 0.03}, 1200.0);
    t.Tone(0.0, 0.004, 6000.0, 0.25, Wave::Noise, {0.0005, 0.004, 0.0, 0.01});
    return t.Finish(AudioSynth::BUTTON_CLICK);
}

AudioClip PebbleCollect(int rate) {
    Track t(rate);
    const Envelope env{0.002, 0.06, 0.4, 0.12};
    // Two notes, the second five semitones higher, with a bell an octave above the second and
    // starting along with it.
    t.Tone(0.0, 0.06, Midi(83), 0.6, Wave::Square, env);
    t.Tone(0.07, 0.12, Midi(88), 0.6, Wave::Square, env);
    t.Bell(0.07, Midi(100), 0.15, 0.3);
    return t.Finish(AudioSynth::PEBBLE_COLLECT);
}

AudioClip BuildHammer(int rate) {
    Track t(rate);
    for (int i = 0; i < 3; ++i) {
        const double at = i * 0.16;
        // Each strike has its own seed, so the three bursts of noise differ. The low falling sine
        // below is the thud under the knock.
        t.Tone(at, 0.01, 2500.0, 0.7, Wave::Noise, {0.001, 0.03, 0.1, 0.05}, 600.0, 0.0, 11u + unsigned(i));
        t.Tone(at, 0.02, 190.0, 0.9, Wave::Sine, {0.001, 0.05, 0.2, 0.06}, 90.0);
    }
    return t.Finish(AudioSynth::BUILD_HAMMER);
}

AudioClip ConstructionDone(int rate) {
    Track t(rate);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        // Notes start 0.09 s apart but last 0.28 s, so they pile up into a chord. The bells come
        // in at 0.36 s, one step after the last note.
        t.Tone(i * 0.09, 0.08, Midi(notes[i]), 0.5, Wave::Triangle, {0.004, 0.05, 0.6, 0.2});
    }
    t.Bell(0.36, Midi(84), 0.35, 0.7);
    t.Bell(0.36, Midi(91), 0.15, 0.6);
    return t.Finish(AudioSynth::CONSTRUCTION_DONE);
}

AudioClip FrogCroak(int rate) {
    Track t(rate);
    // Two throaty pulses ("rib-bit"): a buzzy tone, its loudness beating fast, its pitch falling.
    const double starts[] = {0.0, 0.2};
    const double lengths[] = {0.12, 0.16};
    for (int p = 0; p < 2; ++p) {
        // Written sample by sample because Tone has no way to make the loudness beat.
        const std::size_t first = std::size_t(starts[p] * rate);
        // The extra 0.03 s leaves room for the fade after each pulse.
        const std::size_t count = std::size_t((lengths[p] + 0.03) * rate);
        double phase = 0.0;
        for (std::size_t k = 0; k < count; ++k) {
            const double s = double(k) / rate;
            // The first pulse falls from 260 to 190 Hz over its length and the second from 230 to
            // 160 Hz.
            const double f = (p == 0 ? 260.0 : 230.0) - 70.0 * s / lengths[p];
            phase += f / rate;
            const double buzz =
                std::sin(TAU * phase) + 0.6 * std::sin(2 * TAU * phase) + 0.4 * std::sin(3 * TAU * phase);
            const double beat = 0.5 + 0.5 * std::sin(TAU * 38.0 * s);  // short: exact sines are cheap enough
            // Rises over 10 ms, holds until the pulse's length is reached, then falls in a
            // straight line for 30 ms.
            const double env = std::min(1.0, s / 0.01) *
                               (s < lengths[p] ? 1.0 : std::max(0.0, 1.0 - (s - lengths[p]) / 0.03));
            t.Add(first + k, buzz * beat * env * 0.5);
        }
    }
    return t.Finish(AudioSynth::FROG_CROAK);
}

AudioClip Splash(int rate) {
    Track t(rate);
    // The body of the splash is noise that grows duller, its corner sliding from 5000 down to 400
    // Hz.
    t.Tone(0.0, 0.15, 5000.0, 0.9, Wave::Noise, {0.003, 0.1, 0.5, 0.35}, 400.0, 0.0, 23u);
    Rng rng(5);
    for (int i = 0; i < 6; ++i) {
        // Six droplets at 0.05 to 0.45 s, starting between 500 and 1200 Hz and rising to 1.8 times
        // that. The time is drawn before the pitch, so swapping these two lines would change the
        // sound.
        const double at = 0.05 + rng.Uniform() * 0.4;
        const double f = 500.0 + rng.Uniform() * 700.0;
        t.Tone(at, 0.02, f, 0.25, Wave::Sine, {0.002, 0.03, 0.3, 0.04}, f * 1.8);
    }
    return t.Finish(AudioSynth::SPLASH);
}

AudioClip UpgradeFanfare(int rate) {
    Track t(rate);
    const Envelope brass{0.03, 0.1, 0.75, 0.18};
    const int lead[] = {67, 72, 76};
    for (int i = 0; i < 3; ++i) {
        // Three rising pickup notes 0.14 s apart lead to the long chord at 0.44 s.
        t.Tone(i * 0.14, 0.11, Midi(lead[i]), 0.45, Wave::Saw, brass, 0.0, 0.004);
    }
    for (int note : {72, 76, 79, 84}) {
        t.Tone(0.44, 0.6, Midi(note), 0.3, Wave::Saw, {0.04, 0.2, 0.6, 0.3}, 0.0, 0.006);
    }
    t.Bell(0.44, Midi(96), 0.12, 0.8);
    return t.Finish(AudioSynth::UPGRADE_FANFARE);
}

AudioClip ErrorBuzz(int rate) {
    Track t(rate);
    const Envelope env{0.005, 0.02, 0.8, 0.03};
    // This buzz ends at 0.14 s, release included, which leaves 0.03 s of silence before the lower
    // one.
    t.Tone(0.0, 0.11, 150.0, 0.7, Wave::Square, env, 140.0);
    t.Tone(0.17, 0.14, 120.0, 0.7, Wave::Square, env, 110.0);
    return t.Finish(AudioSynth::ERROR_BUZZ);
}

AudioClip PanelOpen(int rate) {
    Track t(rate);
    // Pitch and noise both rise here, while PanelClose lets both fall, so the two sounds mirror
    // each other.
    t.Tone(0.0, 0.1, 420.0, 0.6, Wave::Sine, {0.02, 0.05, 0.7, 0.08}, 900.0);
    t.Tone(0.0, 0.1, 1500.0, 0.25, Wave::Noise, {0.03, 0.05, 0.5, 0.08}, 4000.0, 0.0, 31u);
    return t.Finish(AudioSynth::PANEL_OPEN, -2.0f);
}

AudioClip PanelClose(int rate) {
    Track t(rate);
    t.Tone(0.0, 0.08, 900.0, 0.6, Wave::Sine, {0.01, 0.05, 0.7, 0.08}, 380.0);
    t.Tone(0.0, 0.08, 4000.0, 0.25, Wave::Noise, {0.01, 0.05, 0.5, 0.08}, 1200.0, 0.0, 37u);
    return t.Finish(AudioSynth::PANEL_CLOSE, -2.0f);
}

AudioClip RewardChime(int rate) {
    Track t(rate);
    const int notes[] = {88, 92, 95, 100};
    for (int i = 0; i < 4; ++i) {
        // Each bell rings for a full second, so all four still sound together after the last
        // strike.
        t.Bell(i * 0.11, Midi(notes[i]), 0.4, 1.0);
    }
    return t.Finish(AudioSynth::REWARD_CHIME);
}

AudioClip SliderTick(int rate) {
    Track t(rate);
    // Just 0.02 s long with its release.
    t.Tone(0.0, 0.005, 2400.0, 0.5, Wave::Sine, {0.001, 0.01, 0.2, 0.015});
    return t.Finish(AudioSynth::SLIDER_TICK, -4.0f);
}

// --- Music ---

/// A tune: chords per bar (scale degrees of a major key), a tempo and a metre.
struct Tune {
    const char* id;
    int key;  // MIDI note of the tonic
    double bpm;
    int beatsPerBar;
    std::vector<int> chords;  // one scale degree (0 = I) per bar
    std::uint32_t seed;
};

// Semitones come from the major scale, with degrees past 6 or below 0 moving to other octaves.
// Degree 7 is the tonic 12 notes up.
int DegreeToNote(int key, int degree) {
    static constexpr int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11};
    // Negative degrees round down: -1 gives octave -1 and step 6, one semitone below the tonic.
    // Plain division would round to octave 0 and leave a negative table index.
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int step = degree - octave * 7;
    return key + 12 * octave + MAJOR[step];
}

AudioClip RenderTune(const Tune& tune, int rate) {
    // At 92 beats a minute a beat lasts about 0.652 s, so eight bars of four beats make a loop of
    // roughly 20.9 s.
    const double beat = 60.0 / tune.bpm;
    const double bar = beat * tune.beatsPerBar;
    const double length = bar * double(tune.chords.size());
    // The loop length makes the tails of the last bar ring into the first.
    Track t(rate, length);
    // One generator serves the whole tune, so one more or one fewer draw changes the melody from
    // there on.
    Rng rng(tune.seed);

    // Rhythms of one bar, in beats.
    const std::vector<std::vector<double>> rhythms4 = {
        {1, 1, 1, 1}, {1.5, 0.5, 2}, {0.5, 0.5, 1, 2}, {2, 1, 1}, {1, 0.5, 0.5, 2}};
    const std::vector<std::vector<double>> rhythms3 = {{1, 1, 1}, {2, 1}, {1.5, 0.5, 1}, {1, 2}};
    // Rows have to add up to the bar's beats, or the melody would leave a gap or run into the next
    // bar. A metre other than 3 gets the four-beat rows.
    const auto& rhythms = tune.beatsPerBar == 3 ? rhythms3 : rhythms4;
    // Pentatonic degrees the melody walks on (1, 2, 3, 5, 6 of the scale).
    const int penta[] = {0, 1, 2, 4, 5, 7, 8, 9, 11, 12};
    int melodyIndex = 5;  // starts on the octave tonic

    for (std::size_t b = 0; b < tune.chords.size(); ++b) {
        const double at = double(b) * bar;
        const int root = tune.chords[b];
        const bool lastBar = b + 1 == tune.chords.size();

        // Bass: the root on the first beat, the fifth later in the bar.
        t.Tone(at, beat * 1.6, Midi(DegreeToNote(tune.key - 24, root)), 0.5, Wave::Triangle,
               {0.01, 0.2, 0.6, 0.25});
        t.Tone(at + beat * (tune.beatsPerBar == 3 ? 2 : 2), beat * 0.9,
               Midi(DegreeToNote(tune.key - 24, root + 4)), 0.35, Wave::Triangle, {0.01, 0.2, 0.5, 0.2});

        // A soft pad on the chord.
        for (int k = 0; k < 3; ++k) {
            // Root, third and fifth as steps of two scale degrees. The times scale with the bar:
            // held for 0.9 and released over 0.3, the pad overlaps the next bar by a fifth and
            // blends the chords.
            t.Tone(at, bar * 0.9, Midi(DegreeToNote(tune.key - 12, root + 2 * k)), 0.08, Wave::Sine,
                   {bar * 0.25, bar * 0.3, 0.7, bar * 0.3});
        }

        // Plucked chord tones on the off-beats.
        for (int k = 0; k < tune.beatsPerBar; ++k) {
            // Adding the bar number shifts the pattern: bar 0 starts on the root, bar 1 on the
            // third and bar 2 on the fifth.
            const int tone = root + 2 * ((k + int(b)) % 3);
            t.Pluck(at + beat * (k + 0.5), Midi(DegreeToNote(tune.key, tone)), 0.12, beat * 1.5);
        }

        // Melody: a chord tone on the downbeat, then steps along the pentatonic scale.
        const auto& rhythm = lastBar ? std::vector<double>{double(tune.beatsPerBar)}
                                     : rhythms[std::size_t(rng.Below(int(rhythms.size())))];
        // Position within the bar, in beats.
        double pos = 0.0;
        for (std::size_t n = 0; n < rhythm.size(); ++n) {
            int note;
            if (n == 0) {
                // The chord tone nearest the melody's last note.
                const int last = DegreeToNote(tune.key, 0) + penta[melodyIndex];
                int best = DegreeToNote(tune.key, root);
                // Tries the three chord tones in four octaves. The strict comparison keeps the
                // earlier candidate when two are equally near.
                for (int k = -1; k <= 2; ++k) {
                    for (int c = 0; c < 3; ++c) {
                        const int candidate = DegreeToNote(tune.key, root + 2 * c) + 12 * k;
                        if (std::abs(candidate - last) < std::abs(best - last)) {
                            best = candidate;
                        }
                    }
                }
                // The last bar holds one long note, 12 semitones above the key, whatever its chord
                // is.
                if (lastBar) {
                    best = DegreeToNote(tune.key, 7);
                }
                note = best;
                // Re-anchor the walk on the pentatonic degree closest to it.
                int closest = 0;
                for (int i = 0; i < 10; ++i) {
                    if (std::abs(DegreeToNote(tune.key, 0) + penta[i] - note) <
                        std::abs(DegreeToNote(tune.key, 0) + penta[closest] - note)) {
                        closest = i;
                    }
                }
                melodyIndex = closest;
            } else {
                // A draw of 0 is turned into 1, so the walk leans upwards, and the clamp keeps the
                // index inside the ten entries.
                const int step = rng.Below(5) - 2;  // -2..2, mostly small steps
                melodyIndex = std::clamp(melodyIndex + (step == 0 ? 1 : step), 2, 9);
                note = DegreeToNote(tune.key, 0) + penta[melodyIndex];
            }
            // Held for 85% of its written length; the release then carries it over to the next
            // note.
            const double held = rhythm[n] * beat * 0.85;
            t.Tone(at + pos * beat, held, Midi(note), 0.32, Wave::Sine, {0.03, 0.15, 0.7, 0.2}, 0.0, 0.006);
            // A faint copy an octave up, without vibrato, adds some brightness.
            t.Tone(at + pos * beat, held, Midi(note) * 2.0, 0.06, Wave::Sine, {0.03, 0.15, 0.6, 0.2});
            pos += rhythm[n];
        }
    }
    return t.Finish(tune.id);
}

// Finds a tune by its id and falls back to the first for an unknown one. The table is built on the
// first call and lives as long as the program, so the reference stays valid.
const Tune& TuneOf(std::string_view id) {
    static const Tune tunes[] = {
        // I vi IV V, twice, in C at an easy walking pace.
        {AudioSynth::MUSIC_MORNING_POND, 72, 92.0, 4, {0, 5, 3, 4, 0, 5, 3, 4}, 1234u},
        // A waltz in F: I IV I V, vi IV V I.
        {AudioSynth::MUSIC_LILY_WALTZ, 77, 126.0, 3, {0, 3, 0, 4, 5, 3, 4, 0, 0, 3, 0, 4, 5, 3, 4, 0}, 777u},
        // Slower, in G, starting on the relative minor.
        {AudioSynth::MUSIC_DUSK_REEDS, 67, 80.0, 4, {5, 3, 0, 4, 5, 3, 4, 0}, 4242u},
    };
    for (const Tune& t : tunes) {
        if (id == t.id) {
            return t;
        }
    }
    return tunes[0];
}

}  // namespace

// AddAll registers what this lists. An id that Render does not know would end up as a clip without
// samples.
std::vector<std::string> AudioSynth::EffectIds() {
    return {BUTTON_CLICK,    PEBBLE_COLLECT, BUILD_HAMMER, CONSTRUCTION_DONE, FROG_CROAK,   SPLASH,
            UPGRADE_FANFARE, ERROR_BUZZ,     PANEL_OPEN,   PANEL_CLOSE,       REWARD_CHIME, SLIDER_TICK};
}

std::vector<std::string> AudioSynth::MusicIds() {
    return {MUSIC_MORNING_POND, MUSIC_LILY_WALTZ, MUSIC_DUSK_REEDS};
}

AudioClip AudioSynth::Render(std::string_view id, int sampleRate) {
    // The clip carries the clamped rate, which can differ from the one asked for: 0 gives 8000.
    const int rate = std::clamp(sampleRate, 8000, 96000);
    if (id == BUTTON_CLICK)
        return ButtonClick(rate);
    if (id == PEBBLE_COLLECT)
        return PebbleCollect(rate);
    if (id == BUILD_HAMMER)
        return BuildHammer(rate);
    if (id == CONSTRUCTION_DONE)
        return ConstructionDone(rate);
    if (id == FROG_CROAK)
        return FrogCroak(rate);
    if (id == SPLASH)
        return Splash(rate);
    if (id == UPGRADE_FANFARE)
        return UpgradeFanfare(rate);
    if (id == ERROR_BUZZ)
        return ErrorBuzz(rate);
    if (id == PANEL_OPEN)
        return PanelOpen(rate);
    if (id == PANEL_CLOSE)
        return PanelClose(rate);
    if (id == REWARD_CHIME)
        return RewardChime(rate);
    if (id == SLIDER_TICK)
        return SliderTick(rate);
    // A new tune needs its id here as well as in MusicIds and the table in TuneOf.
    if (id == MUSIC_MORNING_POND || id == MUSIC_LILY_WALTZ || id == MUSIC_DUSK_REEDS) {
        return RenderTune(TuneOf(id), rate);
    }
    // An unknown id gives a clip with its id and rate but no samples, so callers can tell it by
    // the empty buffer.
    AudioClip empty;
    empty.id = std::string(id);
    empty.sampleRate = rate;
    return empty;
}

void AudioSynth::AddAll(AudioClipLibrary& library, int sampleRate) {
    for (const std::string& id : EffectIds()) {
        // An id the library already holds is left alone, so a clip added beforehand replaces the
        // synthesized one.
        if (!library.Contains(id)) {
            library.Add(Render(id, sampleRate));
        }
    }
    // Music is rendered at a capped rate, since a tune runs for over 20 s, but not above the
    // requested one.
    const int musicRate = std::min(sampleRate, MUSIC_SAMPLE_RATE);
    for (const std::string& id : MusicIds()) {
        if (!library.Contains(id)) {
            // The id and rate are captured by copy, so the function does not depend on this loop's
            // variables when it runs.
            library.AddDeferred(id, [id, musicRate] { return Render(id, musicRate); });
        }
    }
}

}  // namespace Engine
