#include <gtest/gtest.h>

#include <string>

#include "app/GameApp.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiWidget.h"
#include "ui/InTownRunSupport.h"

namespace Mirewick {
namespace {

/// Whatever panel or prompt a refusal comes from, its floating text draws over it: the layer of
/// the effects sorts above every other layer of the assembled interface.
TEST(EffectsOnTopInTown, FloatingTextsDrawAboveEveryPanelAndPrompt) {
    InTownRunSupport::InTownRun run("effects_on_top_in_town");
    GameApp app(run.settings);
    ASSERT_TRUE(app.Start());
    const Engine::SceneObject* canvas = app.GetScene().Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    const Engine::UiWidget* effects = nullptr;
    int layers = 0;
    for (const auto& child : canvas->Children()) {
        if (child->Name() == "Effects") {
            effects = Engine::UiWidget::Of(*child);
        }
    }
    ASSERT_NE(effects, nullptr);
    for (const auto& child : canvas->Children()) {
        const Engine::UiWidget* layer = Engine::UiWidget::Of(*child);
        if (layer == nullptr || layer == effects) {
            continue;
        }
        ++layers;
        EXPECT_LT(layer->SortOrder(), effects->SortOrder()) << child->Name();
    }
    EXPECT_GT(layers, 10) << "the panels and prompts were looked at";
}

}  // namespace
}  // namespace Mirewick
