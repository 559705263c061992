#include "tutorial/TutorialAssembly.h"

#include "core/AssemblyContext.h"
#include "core/ContentDatabase.h"
#include "core/StartupSequence.h"
#include "core/StaticEventsManager.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSynth.h"
#include "tutorial/DialogueUI.h"
#include "tutorial/DialogueUIView.h"
#include "tutorial/DialoguesContentSection.h"
#include "tutorial/SO_DialogueData.h"

namespace Mirewick {

void TutorialAssembly::BuildDialogue(AssemblyContext& ctx) {
    Engine::SceneObject& canvas = ctx.Canvas();
    auto dialogue = DialogueUIView::Build(canvas);
    dialogue.sfxOnClick = ctx.Sound(Engine::AudioSynth::BUTTON_CLICK);
    dialogue.sfxOnPanelShow = ctx.Sound(Engine::AudioSynth::PANEL_OPEN);
    ctx.startup.RegisterInitialize(
        "_dialogueUI", canvas.CreateChild("DialogueUI").AddComponent<DialogueUI>(std::move(dialogue)));
    // Each authored conversation, as the tutorial raises it.
    for (const auto& conversation : ctx.content.Require<DialoguesContentSection>().All()) {
        const SO_DialogueData* data = conversation.get();
        ctx.RaiseOnScript("dialogue-" + data->ID,
                          [data] { StaticEventsManager::TriggerDialogue.Invoke(data, nullptr); });
    }
}

}  // namespace Mirewick
