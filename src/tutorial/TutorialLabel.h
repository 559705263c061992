#pragma once

#include <string>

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
    /// Empty: the part shows no label.
    std::string LabelText;
    Position_State PanelPosition = Position_State::Bottom;
};

}  // namespace Mirewick
