#pragma once

#include <string>
#include <vector>

#include "core/ContentSection.h"
#include "ui/SO_AudioData.h"

namespace Mirewick {

/// "audio.json": the game's sounds and the range of the settings window's volume sliders.
///
///     { "SFX": [ { "AudioID": "ButtonClick", "Clip": "ButtonClick", "Volume": 1, "IsLoop": false } ],
///       "BGM": [ { "AudioID": "Bgm_MorningPond", "Clip": "Bgm_MorningPond", "Volume": 1,
///                  "IsLoop": true } ],
///       "RandomFrogSFX": "FrogCroak",
///       "VolumeSlider": { "MinValue": 0, "MaxValue": 1 } }
///
/// `SFX` are the effects, each played on its own source; `BGM` the tunes the music rotates
/// through. A clip names one of the synthesised sounds: an effect for `SFX`, a tune for `BGM`.
/// `AudioID`s are unique over both lists, `Volume` lies from 0 to 1 and `RandomFrogSFX` names
/// an effect, and every sound another file names is authored here. The slider range lies within 0 to 1 with
/// room between its ends: no slider lifts a sound above the level it is mixed to.
class AudioContentSection : public ContentSection {
public:
    std::string FileName() const override { return "audio.json"; }
    void Load(const ContentNode& root, ContentLoadContext& context) override;
    /// Every sound the other files name is one of these.
    void Validate(ContentLoadContext& context) override;

    const std::vector<SO_AudioData>& Sfx() const { return _sfx; }
    const std::vector<SO_AudioData>& Bgm() const { return _bgm; }
    const std::string& RandomFrogSfx() const { return _randomFrogSfx; }
    float SliderMinValue() const { return _sliderMin; }
    float SliderMaxValue() const { return _sliderMax; }

private:
    std::vector<SO_AudioData> ReadSounds(const ContentNode& root, const char* key,
                                         const std::vector<std::string>& clips, const char* clipKind,
                                         std::vector<std::string>& ids);

    std::vector<SO_AudioData> _sfx;
    std::vector<SO_AudioData> _bgm;
    std::string _randomFrogSfx;
    float _sliderMin = 0.0f;
    float _sliderMax = 1.0f;
};

}  // namespace Mirewick
