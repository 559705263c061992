#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/UiLayout.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiImage;
class UiSlider;
class UiText;
class UiPanel;
class UiStack;
}  // namespace Engine

namespace Mirewick {

/// Small builders for the interface pieces the assemblies make without a view class of their own
/// (loading screen, system prompts, the skip-time and construction prompts), in the game's one
/// look: cream panels, wooden frames, round friendly buttons.
class UiKit {
public:
    enum class ButtonStyle { Green, Blue, Red, Yellow, Grey };

    /// A text label, wrapped and centred, shrinking (to 60 % of its size) when it does not fit.
    static Engine::UiText& Text(Engine::SceneObject& parent, const std::string& name, const std::string& text,
                                float size, const Engine::UiLayout& layout, bool bold = false);
    /// A wide button with a caption.
    static Engine::UiButton& Button(Engine::SceneObject& parent, const std::string& name,
                                    const std::string& caption, ButtonStyle style,
                                    const Engine::UiLayout& layout);
    /// A round icon button (assets/ui/icon_*.svg).
    static Engine::UiButton& IconButton(Engine::SceneObject& parent, const std::string& name,
                                        const std::string& icon, const Engine::UiLayout& layout);

    /// A modal prompt: a full-screen dim that swallows presses and a panel laid out as one
    /// column: the title, the message (both shrink to fit), whatever rows the assembly adds, and
    /// the row of buttons at the bottom, so that nothing in it can cover anything else.
    struct Prompt {
        /// Named after the prompt, hidden.
        Engine::SceneObject* root = nullptr;
        /// The board: opening animations go here.
        Engine::SceneObject* panel = nullptr;
        /// The column on the board.
        Engine::SceneObject* content = nullptr;
        /// The row of buttons, last in the column.
        Engine::SceneObject* buttons = nullptr;
        Engine::UiText* title = nullptr;
        Engine::UiText* message = nullptr;
        /// The width of the column's rows.
        float width = 0.0f;
    };
    static constexpr Engine::Vec2 PROMPT_SIZE{860.0f, 620.0f};
    /// How far a board that shrinks to fit a short screen keeps from its edges: room for the
    /// close button on its corner.
    static constexpr float BOARD_FIT_MARGIN = 40.0f;
    /// Height of a prompt's title line; a title of two lines gets twice that.
    static constexpr float PROMPT_TITLE_HEIGHT = 90.0f;
    static constexpr Engine::Vec2 PROMPT_BUTTON_SIZE{320.0f, 120.0f};
    static Prompt MakePrompt(Engine::SceneObject& parent, const std::string& name, const std::string& title,
                             const std::string& message, int sortOrder, Engine::Vec2 size = PROMPT_SIZE,
                             int titleLines = 1);
    /// A row of the prompt's column, `height` tall, above the buttons: what it holds is laid
    /// out inside it.
    static Engine::SceneObject& PromptRow(const Prompt& prompt, const std::string& name, float height);
    /// The prompt's buttons share its bottom row, centred, left to right as the sides say.
    enum class PromptSide { Left, Right };
    static Engine::UiButton& PromptButton(const Prompt& prompt, const std::string& name,
                                          const std::string& caption, ButtonStyle style, PromptSide side,
                                          Engine::Vec2 size = PROMPT_BUTTON_SIZE);
    /// A prompt button that shows a price: the currency's picture (assets/ui/<icon>.svg) and
    /// the amount side by side, centred on it.
    struct PriceButton {
        Engine::UiButton* button = nullptr;
        Engine::UiImage* icon = nullptr;
        Engine::UiText* amount = nullptr;
    };
    static PriceButton PromptPriceButton(const Prompt& prompt, const std::string& name,
                                         const std::string& icon, ButtonStyle style, PromptSide side);
    /// The round close button on the prompt's top-right corner, reaching past it.
    static Engine::UiButton& PromptCloseButton(const Prompt& prompt, const std::string& name);

    /// How a panel plays its opening animation. The interface shell provides it (its tween) to
    /// the assemblies, so that the prompts core builds open like every other panel.
    struct OpeningAnimation {
        /// Adds the animation to `panel` and returns what plays it.
        std::function<std::function<void()>(Engine::SceneObject& panel)> attach;
    };

    /// A slider in the bars' look, filled from the left, added to `object`; its handle is set by
    /// the caller.
    static Engine::UiSlider& Slider(Engine::SceneObject& object, const Engine::UiLayout& layout);
    /// A bar that only shows progress (a construction or a visit), filled from the left, added to
    /// `object`.
    static Engine::UiSlider& ProgressBar(Engine::SceneObject& object, const Engine::UiLayout& layout);
};

}  // namespace Mirewick
