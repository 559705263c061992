/*
 * Builds the parts of the scene that belong to no single game feature: the start-up object, the
 * managers, the object pool, the loading screen and the exit and connection prompts. Objects are
 * created on the shared canvas or managers object and wired to each other by reference, while the
 * registry and the startup sequence make some of them available to other code. `JoinBackKey` works
 * on the finished scene: it finds buttons by name, so it has to run after the objects it should
 * find have been created.
 */
#include "core/CoreAssembly.h"

#include <set>
#include <string>
#include <vector>

#include "core/AssemblyContext.h"
#include "core/AssemblyRegistry.h"
#include "core/BackKeyClosable.h"
#include "core/ConnectionProblemPrompt.h"
#include "core/ExitGameListener.h"
#include "core/LoadingController.h"
#include "core/ObjPoolingManager.h"
#include "core/PlayerInteruptCaseController.h"
#include "core/SceneSetup.h"
#include "core/StartupSequence.h"
#include "core/Tr.h"
#include "core/UiKit.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSynth.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace Mirewick {

namespace {

// Sort orders of the system layers, over every panel of the game.
constexpr int SORT_EXIT_PROMPT = 800;
constexpr int SORT_LOADING = 900;
// The highest of the three, so a connection problem that arises during loading is shown over the
// loading screen.
constexpr int SORT_CONNECTION = 950;

}  // namespace

void CoreAssembly::BuildStartUp(AssemblyContext& ctx) {
    auto& root = ctx.scene.CreateObject("SceneSetup");
    ctx.registry.Provide(root.AddComponent<World::SceneSetup>(ctx.startup));

    Engine::SceneObject& managers = ctx.Managers();
    managers.AddComponent<Engine::Physics2D>();
    // The physics and interrupt components are only attached to the managers object; unlike the
    // scene setup and the pool, they are not put in the registry here.
    managers.AddComponent<PlayerInteruptCaseController>();
    // The scene's one object pool; the subsystems that pool objects add their templates to it.
    ctx.registry.Provide(managers.AddComponent<ObjPoolingManager>(std::vector<ObjPoolingTemplate>{},
                                                                  &ctx.scene.CreateObject("PooledObjects")));
}

void CoreAssembly::BuildPrompts(AssemblyContext& ctx) {
    using Engine::UiAnchor;
    using Engine::UiLayout;
    Engine::SceneObject& canvas = ctx.Canvas();

    // Loading screen: the splash with the game's name.
    auto& loadingObject = canvas.CreateChild("_uiLoading");
    auto& splash = loadingObject.AddComponent<Engine::UiImage>(
        Engine::Sprite("ui/loading_splash.svg", {1080, 1920}), UiLayout::FullScreen());
    splash.SetSortOrder(SORT_LOADING);
    auto& title = UiKit::Text(loadingObject, "_loadingTitle", "Mirewick", 150.0f,
                              UiLayout::At(UiAnchor::Top, {0, 520}, {1000, 200}), true);
    title.SetColor({1.0f, 0.97f, 0.88f, 1});
    title.SetOutline(6.0f, {0.2f, 0.25f, 0.35f, 0.9f});
    auto& subtitle = UiKit::Text(loadingObject, "_loadingText", Tr("Waking the frogs…"), 56.0f,
                                 UiLayout::At(UiAnchor::Top, {0, 730}, {1000, 90}));
    subtitle.SetColor({1.0f, 0.95f, 0.85f, 1});
    subtitle.SetOutline(3.0f, {0.2f, 0.25f, 0.35f, 0.8f});
    // The screen is built hidden. In this function it is shown only by the "loading" script hook
    // below; otherwise that is left to the controller, which receives the object.
    loadingObject.SetActive(false);
    // The controller sits on the canvas and not on the loading object itself, so it does not
    // belong to the object that is switched on and off.
    canvas.AddComponent<LoadingController>(&loadingObject);

    // The exit prompt on the back key.
    auto exitPrompt =
        UiKit::MakePrompt(canvas, "_exitPrompt", Tr("Leave the pond?"),
                          Tr("Your town is saved and the frogs will wait for you."), SORT_EXIT_PROMPT);
    auto& confirm = UiKit::PromptButton(exitPrompt, "_confirmExitButton", Tr("Quit"), UiKit::ButtonStyle::Red,
                                        UiKit::PromptSide::Left);
    auto& cancel = UiKit::PromptButton(exitPrompt, "_cancelExitButton", Tr("Stay"), UiKit::ButtonStyle::Green,
                                       UiKit::PromptSide::Right);
    auto& exitObject = canvas.CreateChild("ExitGameListener");
    auto& exitListener = exitObject.AddComponent<World::ExitGameListener>(
        exitPrompt.root, ctx.Sound(Engine::AudioSynth::PANEL_OPEN),
        ctx.Sound(Engine::AudioSynth::PANEL_CLOSE));
    exitListener.SetButtons(&confirm, {&cancel});
    // The opening animation is optional: when nothing has provided one to the registry, the prompt
    // is simply left without it. Whoever provides it must do so before this function runs, as the
    // lookup happens only once.
    if (const auto* opening = ctx.registry.Find<UiKit::OpeningAnimation>()) {
        exitListener.SetOpeningAnimation(opening->attach(*exitPrompt.panel));
    }
    // The quit callback is copied into the lambda, which may be called long after this function
    // has returned, so it does not depend on `ctx` still being there. The connection prompt below
    // does the same.
    exitListener.SetQuitApplication([quit = ctx.quitApplication] { quit(0); });
    ctx.startup.RegisterInitialize("_exitGameListener", exitListener);
    // This is the object name given to the Stay button above, so the two strings must be changed
    // together. `JoinBackKey` matches objects by name, and the back key thus stays in the game
    // rather than quitting.
    ctx.CloseOnBackKey("_cancelExitButton");
    // The listener is no widget: it lives with the managers.
    exitObject.SetParent(&ctx.Managers(), false);

    // The connection prompt, shown by the clock while the time service cannot be reached.
    auto connection =
        UiKit::MakePrompt(canvas, "_connectionPrompt", Tr("No connection"),
                          Tr("The pond clock cannot reach its server. Trying again…"), SORT_CONNECTION);
    auto& retry = UiKit::PromptButton(connection, "_retryButton", Tr("Retry"), UiKit::ButtonStyle::Blue,
                                      UiKit::PromptSide::Left);
    auto& quit = UiKit::PromptButton(connection, "_quitButton", Tr("Quit"), UiKit::ButtonStyle::Red,
                                     UiKit::PromptSide::Right);
    auto& prompt = canvas.AddComponent<ConnectionProblemPrompt>(connection.root, &retry, &quit);
    prompt.SetQuitApplication([quit = ctx.quitApplication] { quit(0); });
    // The hook keeps a reference to the component, not a copy, so the canvas must still hold the
    // prompt whenever the hook is raised.
    ctx.RaiseOnScript("connection-problem", [&prompt] { prompt.SetActivePrompt(true); });
    // A plain pointer is taken so that the lambda can hold it by value; the scene object it points
    // to must outlive the hook.
    auto* loading = &loadingObject;
    ctx.RaiseOnScript("loading", [loading] { loading->SetActive(true); });
}

// Walks the whole scene with an explicit stack instead of recursion, starting from the roots. The
// visiting order does not follow the scene order, since the last object pushed is taken first.
void CoreAssembly::JoinBackKey(AssemblyContext& ctx) {
    const std::set<std::string>& closers = ctx.BackKeyClosers();
    std::vector<Engine::SceneObject*> pending;
    for (const auto& root : ctx.scene.Roots()) {
        pending.push_back(root.get());
    }
    while (!pending.empty()) {
        Engine::SceneObject* o = pending.back();
        pending.pop_back();
        // Each object with a listed name is considered, so two buttons sharing a name both join. A
        // listed object without a button component is passed over silently, as is a listed name
        // that no object carries.
        if (closers.count(o->Name())) {
            if (auto* button = o->GetComponent<Engine::UiButton>()) {
                BackKeyClosable::OnButton(*button);
            }
        }
        // Children are pushed whether or not their parent matched, so a closing button is found at
        // any depth.
        for (const auto& child : o->Children()) {
            pending.push_back(child.get());
        }
    }
}

}  // namespace Mirewick
