#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace Mirewick {

/// The one look the game's panels share: the inks of their words, the dim laid over the town
/// behind a panel, and nine-sliced pictures (boards, buttons, bars) that keep their borders at
/// any size.
class PanelLook {
public:
    /// Titles and words on the cream boards.
    static constexpr Engine::Color INK{0.36f, 0.22f, 0.12f, 1.0f};
    /// Longer, lighter text on the boards.
    static constexpr Engine::Color SOFT_INK{0.3f, 0.25f, 0.2f, 1.0f};
    /// Captions on coloured buttons and tabs.
    static constexpr Engine::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Engine::Color CREAM{1.0f, 0.94f, 0.8f, 1.0f};
    /// The outline that keeps white and cream captions readable.
    static constexpr Engine::Color OUTLINE{0.2f, 0.12f, 0.06f, 0.9f};
    /// Over the town behind an open panel.
    static constexpr Engine::Color DIM{0.05f, 0.08f, 0.1f, 0.55f};

    PanelLook() = delete;

    /// A picture nine-sliced with the same border on all four sides.
    static Engine::Sprite Sliced(const std::string& path, Engine::Vec2Int size, int border);
};

}  // namespace Mirewick
