#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/UiLayout.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiSlider;
class UiText;
class UiPanel;
}  // namespace Engine

namespace Mirewick {

/// Small builders for the interface pieces the assemblies make without a view class of their own
/// (loading screen, system prompts, the skip-time and construction prompts), in the game's one
/// look: cream panels, wooden frames, round friendly buttons.
class UiKit {
public:
    enum class ButtonStyle { Green, Blue, Red, Yellow, Grey };

    /// A text label.
    static Engine::UiText& Text(Engine::SceneObject& parent, const std::string& name, const std::string& text,
                                float size, const Engine::UiLayout& layout, bool bold = false);
    /// A wide button with a caption.
    static Engine::UiButton& Button(Engine::SceneObject& parent, const std::string& name,
                                    const std::string& caption, ButtonStyle style,
                                    const Engine::UiLayout& layout);
    /// A round icon button (assets/ui/icon_*.svg).
    static Engine::UiButton& IconButton(Engine::SceneObject& parent, const std::string& name,
                                        const std::string& icon, const Engine::UiLayout& layout);

    /// A modal prompt: a full-screen dim that swallows presses, a panel with a title and a
    /// message. Returns the prompt's root (hidden) and its panel for the buttons.
    struct Prompt {
        Engine::SceneObject* root = nullptr;
        Engine::SceneObject* panel = nullptr;
    };
    static Prompt MakePrompt(Engine::SceneObject& parent, const std::string& name, const std::string& title,
                             const std::string& message, int sortOrder);
    /// A prompt's two buttons share the bottom edge of its panel, one on each side.
    enum class PromptSide { Left, Right };
    static Engine::UiButton& PromptButton(const Prompt& prompt, const std::string& name,
                                          const std::string& caption, ButtonStyle style, PromptSide side);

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
