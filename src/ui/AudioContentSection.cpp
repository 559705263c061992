/*
 * Reads the effects, the tunes, the random frog call and the slider range, then checks them
 * against the sounds that other content names. Load passes one list of seen identities through
 * both reads, which is how an ID is kept unique across effects and tunes. A faulty entry is left
 * out and reading goes on, so one run can report several mistakes. Validate works on the lists
 * Load has filled, so it has to run after it.
 */
#include "ui/AudioContentSection.h"

#include <algorithm>

#include "core/ContentLoadContext.h"
#include "core/ContentNode.h"
#include "engine/audio/AudioSynth.h"

namespace Mirewick {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Appends to `ids` as it goes, so the second call also sees the identities of the first. An entry
// reaches the result only if it passes the ID, clip and volume checks, which all run so that each
// can report its own error.
std::vector<SO_AudioData> AudioContentSection::ReadSounds(const ContentNode& root, const char* key,
                                                          const std::vector<std::string>& clips,
                                                          const char* clipKind,
                                                          std::vector<std::string>& ids) {
    std::vector<SO_AudioData> sounds;
    for (const ContentNode& entry : root.Array(key)) {
        if (!entry.ExpectObject()) {
            continue;
        }
        const std::optional<std::string> id = entry.String("AudioID");
        const std::optional<std::string> clip = entry.String("Clip");
        const double volume = entry.Number("Volume", 1.0);
        const bool loop = entry.Bool("IsLoop", false);
        entry.RejectUnknownFields();
        bool usable = id && clip;
        if (id && (id->empty() || Contains(ids, *id))) {
            entry.Field("AudioID").Error(id->empty() ? "a sound needs an ID"
                                                     : "the sound \"" + *id + "\" is authored twice");
            usable = false;
        }
        if (clip && !Contains(clips, *clip)) {
            entry.Field("Clip").Error("\"" + *clip + "\" is not one of the game's " + clipKind);
            usable = false;
        }
        // Written as a negated range so that a NaN, which fails every comparison, is refused too.
        if (!(volume >= 0.0 && volume <= 1.0)) {
            entry.Field("Volume").Error("Volume must lie from 0 to 1");
            usable = false;
        }
        // Recorded even when the entry is refused: a later entry with the same ID is still
        // reported as a duplicate.
        if (id) {
            ids.push_back(*id);
        }
        if (usable) {
            sounds.emplace_back(*id, *clip, float(volume), loop);
        }
    }
    return sounds;
}

void AudioContentSection::Load(const ContentNode& root, ContentLoadContext& /*context*/) {
    std::vector<std::string> ids;
    _sfx = ReadSounds(root, "SFX", Engine::AudioSynth::EffectIds(), "effects", ids);
    _bgm = ReadSounds(root, "BGM", Engine::AudioSynth::MusicIds(), "tunes", ids);

    if (const std::optional<std::string> frog = root.String("RandomFrogSFX")) {
        // Searches the effects that were accepted, so this has to follow the SFX read; a tune, or
        // an effect refused above, does not count.
        const bool isEffect = std::any_of(_sfx.begin(), _sfx.end(),
                                          [&](const SO_AudioData& s) { return s.AudioID.ID == *frog; });
        if (isEffect) {
            _randomFrogSfx = *frog;
        } else {
            root.Field("RandomFrogSFX").Error("\"" + *frog + "\" is not one of the effects in \"SFX\"");
        }
    }

    if (root.Has("VolumeSlider")) {
        const ContentNode slider = root.Field("VolumeSlider");
        if (slider.ExpectObject()) {
            const double min = slider.Number("MinValue", 0.0);
            const double max = slider.Number("MaxValue", 1.0);
            slider.RejectUnknownFields();
            // Checked as a pair, after defaults: a MinValue of 0.5 alone gives 0.5 to 1 and
            // passes, while 1 alone gives 1 to 1 and is refused. A refused pair leaves both
            // members as they were.
            if (!(min >= 0.0 && min < max && max <= 1.0)) {
                slider.Error(
                    "the slider runs from a MinValue of 0 or more up to a larger MaxValue of 1 or less");
            } else {
                _sliderMin = float(min);
                _sliderMax = float(max);
            }
        }
    }
    root.RejectUnknownFields();
}

void AudioContentSection::Validate(ContentLoadContext& context) {
    const auto authored = [this](const std::string& id) {
        const auto named = [&id](const SO_AudioData& s) { return s.AudioID.ID == id; };
        return std::any_of(_sfx.begin(), _sfx.end(), named) || std::any_of(_bgm.begin(), _bgm.end(), named);
    };
    // Either list satisfies a name, though the error is always placed under SFX.
    for (const auto& [id, sound] : context.Sounds()) {
        if (!authored(id)) {
            context.Errors().Add(FileName(), "/SFX",
                                 "no sound plays \"" + id + "\", which the content names");
        }
    }
}

}  // namespace Mirewick
