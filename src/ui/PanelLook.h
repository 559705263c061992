#pragma once

#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/ui/UiLayout.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiImage;
class UiSlider;
class UiText;
class UiWidget;
}  // namespace Engine

namespace Mirewick {

class ListingObjUI;
class ListingObjUITimer;

/// The look the game's full-screen panels share (the shop, the backpack): ink-brown bold labels,
/// white ones outlined so they read on pictures, round icon buttons, and the town dimmed behind
/// a wooden board that pops open.
class PanelLook {
public:
    static constexpr Engine::Color INK{0.36f, 0.22f, 0.12f, 1.0f};
    static constexpr Engine::Color SOFT_INK{0.3f, 0.25f, 0.2f, 1.0f};
    static constexpr Engine::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Engine::Color CREAM{1.0f, 0.94f, 0.8f, 1.0f};
    static constexpr Engine::Color OUTLINE{0.2f, 0.12f, 0.06f, 0.9f};
    static constexpr Engine::Color DIM{0.05f, 0.08f, 0.1f, 0.55f};

    PanelLook() = delete;

    /// A picture stretched by its middle, its `border` pixels kept on every side.
    static Engine::Sprite Sliced(const std::string& path, Engine::Vec2Int size, int border);
    /// The wooden board panels and bars are drawn on.
    static Engine::Sprite BoardPicture();
    /// The square slot cards, frames and fields sit on.
    static Engine::Sprite SlotPicture();
    /// The face of a wide button: "green", "blue", "red", "yellow" or "grey" (pressed-out).
    static Engine::Sprite ButtonPicture(const std::string& colour);
    /// How far a label may shrink to fit its box, as a share of its size.
    static constexpr float SHRINK_FLOOR = 0.6f;
    /// A bold label; white text gets a dark outline. It shrinks (down to `SHRINK_FLOOR` of its
    /// size) when its text does not fit its box.
    static Engine::UiText& Label(Engine::SceneObject& parent, const std::string& name,
                                 const std::string& text, float size, const Engine::UiLayout& layout,
                                 Engine::Color color = INK);
    /// A round icon button (assets/ui/<icon>.svg).
    static Engine::UiButton& IconButton(Engine::SceneObject& parent, const std::string& name,
                                        const std::string& icon, const Engine::UiLayout& layout);

    /// The round close button on a board's top-right corner, reaching past it.
    static Engine::UiButton& CloseButton(Engine::SceneObject& board, const std::string& name,
                                         float size = 130.0f);
    /// Room a board's top row leaves on either side for its close button.
    static constexpr float CLOSE_ROOM = 130.0f;

    /// A board's content as one column inside its frame (`BOARD_PADDING` from its edges),
    /// headed by a title kept clear of the close button on the corner; what follows goes
    /// under it, `spacing` apart.
    static Engine::SceneObject& TitledColumn(Engine::SceneObject& board, float boardWidth,
                                             const std::string& name, const std::string& titleName,
                                             const std::string& title, float spacing = 16.0f);
    static constexpr float BOARD_PADDING = 40.0f;

    /// A picture that keeps its aspect and lets presses through.
    static Engine::UiImage& Picture(Engine::SceneObject& parent, const std::string& name,
                                    const Engine::Sprite& sprite, const Engine::UiLayout& layout);
    /// An invisible widget that only places its children and lets presses through.
    static Engine::UiWidget& Group(Engine::SceneObject& parent, const std::string& name,
                                   const Engine::UiLayout& layout);
    /// A wide button with a white caption on one of the button pictures ("green", "blue",
    /// "red", "yellow"); grey while it cannot be pressed.
    static Engine::UiButton& WideButton(Engine::SceneObject& parent, const std::string& name,
                                        const std::string& colour, const std::string& caption,
                                        const Engine::UiLayout& layout, float captionSize = 46.0f);
    /// A price tag: the currency picture (assets/ui/<currencyIcon>.svg) and the amount beside
    /// it, as wide as the amount needs up to `size` (the amount shrinks past that); hidden until
    /// something is priced.
    static ListingObjUI& PriceTag(Engine::SceneObject& parent, const std::string& name,
                                  const std::string& currencyIcon, Engine::Vec2 size, float textSize,
                                  Engine::Color color = INK);

    /// A progress bar from 0 to 1 on the shared track and fill pictures, shown as they are
    /// drawn; not for the player to drag, and taps go through it.
    static Engine::UiSlider& ProgressBar(Engine::SceneObject& parent, const std::string& name,
                                         const Engine::UiLayout& layout);
    /// A countdown: a bar that fills over the wait with the time left written on it.
    static ListingObjUITimer& TimerBar(Engine::SceneObject& parent, const std::string& name,
                                       const Engine::UiLayout& layout, float textSize);

    /// A panel's root and its board.
    struct Board {
        /// Named `rootName`, holds the dim, which takes every press that misses the board.
        Engine::SceneObject* root = nullptr;
        Engine::SceneObject* board = nullptr;
        /// Plays the board's opening animation.
        std::function<void()> openAnimation;
    };
    /// The town dimmed (drawn at `sortOrder`) under a new child `rootName` of `parent`, and on
    /// it a wooden board named `boardName` at `boardLayout`, with its opening animation.
    static Board DimmedBoard(Engine::SceneObject& parent, const std::string& rootName,
                             const std::string& boardName, const Engine::UiLayout& boardLayout,
                             int sortOrder);
};

}  // namespace Mirewick
