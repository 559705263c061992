#pragma once

namespace Engine {
class SceneObject;
}  // namespace Engine

namespace Mirewick {

class SaveProblemPrompt;

/// Builds the prompt that tells the player a save failed, in the look of the other system
/// prompts: the panel "_saveProblemPrompt" with its message and the "_closeSaveProblemButton",
/// driven by a `SaveProblemPrompt` on an always-active child of `canvas`.
class SaveProblemPromptView {
public:
    SaveProblemPromptView() = delete;
    static SaveProblemPrompt& Build(Engine::SceneObject& canvas, int sortOrder);
};

}  // namespace Mirewick
