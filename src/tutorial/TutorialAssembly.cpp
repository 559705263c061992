#include "tutorial/TutorialAssembly.h"

#include "core/AssemblyContext.h"
#include "core/StartupSequence.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSynth.h"
#include "tutorial/DialogueUI.h"
#include "tutorial/DialogueUIView.h"

namespace Mirewick {

void TutorialAssembly::BuildDialogue(AssemblyContext& ctx) {
    Engine::SceneObject& canvas = ctx.Canvas();
    auto dialogue = DialogueUIView::Build(canvas);
    dialogue.sfxOnClick = ctx.Sound(Engine::AudioSynth::BUTTON_CLICK);
    dialogue.sfxOnPanelShow = ctx.Sound(Engine::AudioSynth::PANEL_OPEN);
    ctx.startup.RegisterInitialize(
        "_dialogueUI", canvas.CreateChild("DialogueUI").AddComponent<DialogueUI>(std::move(dialogue)));
}

}  // namespace Mirewick
