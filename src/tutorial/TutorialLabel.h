#pragma once

#include <string>
#include <vector>

namespace Mirewick {

/// The speech label of a tutorial part: who speaks and what they say, above or below the
/// highlighted control.
struct TutorialLabel {
    enum class Position_State {
        /// The label stays hidden (its text is still filled in).
        None = 0,
        Bottom = 1,
        Top = 2,
    };

    /// A picture path under assets/ (the speaker's portrait).
    std::string SpeakerSprite;
    /// In English, as authored (the player reads it in their language); empty: the part shows no
    /// label. It may hold numbered places "{0}" for `LabelValues`.
    std::string LabelText;
    /// What the game fills into the text's places when it shows it (the town's name).
    std::vector<std::string> LabelValues;
    Position_State PanelPosition = Position_State::Bottom;
};

}  // namespace Mirewick
