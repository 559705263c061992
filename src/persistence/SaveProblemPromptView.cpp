#include "persistence/SaveProblemPromptView.h"

#include "core/Tr.h"
#include "core/UiKit.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiText.h"
#include "persistence/SaveProblemPrompt.h"

namespace Mirewick {

SaveProblemPrompt& SaveProblemPromptView::Build(Engine::SceneObject& canvas, int sortOrder) {
    auto prompt = UiKit::MakePrompt(canvas, "_saveProblemPrompt", Tr(SaveProblemPrompt::TITLE),
                                    SaveProblemPrompt::MessageFor(""), sortOrder);
    Engine::UiText* message = prompt.message;
    message->SetFontSize(40.0f);  // the system's reason makes this message longer than most
    auto& close = UiKit::PromptButton(prompt, "_closeSaveProblemButton", Tr("OK"), UiKit::ButtonStyle::Green,
                                      UiKit::PromptSide::Left);
    // On an object of its own that stays active: it watches the store while the panel is hidden.
    return canvas.CreateChild("SaveProblemPrompt")
        .AddComponent<SaveProblemPrompt>(prompt.root, message, &close);
}

}  // namespace Mirewick
