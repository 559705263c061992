#include "buildings/BuildingsAssembly.h"

#include "buildings/PanelObjectInfo.h"
#include "buildings/PanelObjectInfoView.h"
#include "core/AssemblyContext.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSynth.h"

namespace Mirewick {

void BuildingsAssembly::BuildObjectInfoPanel(AssemblyContext& ctx) {
    Engine::SceneObject& canvas = ctx.Canvas();
    auto objectInfo = World::PanelObjectInfoView::Build(canvas);
    objectInfo.sfxOnTabClicked = ctx.Sound(Engine::AudioSynth::BUTTON_CLICK);
    canvas.CreateChild("PanelObjectInfo").AddComponent<World::PanelObjectInfo>(std::move(objectInfo));
}

}  // namespace Mirewick
