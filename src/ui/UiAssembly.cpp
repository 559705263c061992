#include "ui/UiAssembly.h"

#include "core/AssemblyContext.h"
#include "core/AssemblyRegistry.h"
#include "core/ContentDatabase.h"
#include "core/StartupSequence.h"
#include "core/StaticEventsManager.h"
#include "core/UiKit.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiWidget.h"
#include "ui/AudioContentSection.h"
#include "ui/AudioManager.h"
#include "ui/FloatingTextPool.h"
#include "ui/MainInterfaceView.h"
#include "ui/MainUIController.h"
#include "ui/NamingTown.h"
#include "ui/ParticleEffectSpawner.h"
#include "ui/PlayerStatusUI.h"
#include "ui/PromptViews.h"
#include "ui/SettingManager.h"
#include "ui/SettingsPanelView.h"
#include "ui/TweenAnimationPanel.h"
#include "ui/VideoPlayer.h"
#include "ui/WarningPrompt.h"

namespace Mirewick {

namespace {

constexpr int SORT_EFFECTS = 1000;

}  // namespace

void UiAssembly::BuildMainInterface(AssemblyContext& ctx) {
    auto& widgets = ctx.registry.ProvideKept(MainInterfaceView::Build(ctx.Canvas()));
    // A visible control always does something: the buttons of panels the game does not have yet
    // stay hidden until their assemblies show them with their panels (the settings window shows
    // its gear, the milestones' assembly Goals).
    for (Engine::UiButton* notYet : {widgets.openMilestoneButton, widgets.openSettingButton}) {
        notYet->Object().SetActive(false);
    }
    // Panels and prompts open with the shell's tween, those built in core included.
    ctx.registry.ProvideKept(UiKit::OpeningAnimation{&TweenAnimationPanel::AttachTo});
    ctx.startup.Register("_statusUI", [statusUI = widgets.StatusUI()] {
        // The counters join their channels before any value is published.
        for (PlayerStatusUI* status : statusUI) {
            status->Initialize();
        }
    });
    ctx.startup.RegisterInitialize("_mainUIControl",
                                   ctx.Managers().AddComponent<MainUIController>(widgets.root));
}

void UiAssembly::BuildAudioAndSettings(AssemblyContext& ctx) {
    const auto& content = ctx.content.Require<AudioContentSection>();
    AudioManager::References audio;
    audio.sfx = std::vector<SO_AudioData>(content.Sfx());
    audio.bgm = std::vector<SO_AudioData>(content.Bgm());
    audio.randomFrogSFX = ctx.Sound(content.RandomFrogSfx());
    Engine::SceneObject& audioObject = ctx.scene.CreateObject("AudioManager");
    audio.bgmAudioSource = &audioObject.CreateChild("BGMAudioSource").AddComponent<Engine::AudioSource>();
    auto& audioManager = ctx.registry.Provide(audioObject.AddComponent<AudioManager>(std::move(audio)));
    ctx.startup.RegisterInitialize("_audioManager", audioManager);

    const auto& widgets = ctx.registry.Require<MainInterfaceView::Widgets>();
    auto settings = SettingsPanelView::Build(ctx.Canvas(), widgets.openSettingButton);
    for (Engine::UiSlider* slider : {settings.bgmVolumeSlider, settings.sfxVolumeSlider}) {
        slider->SetRange(content.SliderMinValue(), content.SliderMaxValue());
    }
    settings.sfxOnOpenUI = ctx.Sound(Engine::AudioSynth::PANEL_OPEN);
    settings.sfxOnCloseUI = ctx.Sound(Engine::AudioSynth::PANEL_CLOSE);
    settings.sfxOnSliderDrag = ctx.Sound(Engine::AudioSynth::SLIDER_TICK);
    auto& settingManager =
        ctx.registry.Provide(ctx.Managers().AddComponent<SettingManager>(std::move(settings)));
    ctx.startup.RegisterInitialize("_settingManager", settingManager);
    widgets.openSettingButton->Object().SetActive(true);
    ctx.CloseOnBackKey("_closeSettingButton");
}

void UiAssembly::BuildNamingAndWarning(AssemblyContext& ctx) {
    Engine::SceneObject& canvas = ctx.Canvas();
    auto naming = PromptViews::BuildNamingTown(canvas);
    naming.sfxOnConfirmName = ctx.Sound(Engine::AudioSynth::REWARD_CHIME);
    ctx.startup.RegisterInitialize(
        "_namingTown", canvas.CreateChild("NamingTown").AddComponent<NamingTown>(std::move(naming)));
    auto warning = PromptViews::BuildWarningPrompt(canvas);
    warning.sfxOpenPanel = ctx.Sound(Engine::AudioSynth::PANEL_OPEN);
    warning.sfxClosePanel = ctx.Sound(Engine::AudioSynth::PANEL_CLOSE);
    // Queued by the opening tutorial at its end.
    auto& warningPrompt =
        canvas.CreateChild("WarningPromptController").AddComponent<WarningPrompt>(std::move(warning));
    ctx.registry.Provide(warningPrompt);
    ctx.RaiseOnScript("warning", [&warningPrompt] { warningPrompt.OpenWarningPromtAfterTutorial(); });
    ctx.RaiseOnScript("naming", [] { StaticEventsManager::NamingTown.Invoke(); });
    ctx.CloseOnBackKey("_closeNamingButton");
    ctx.CloseOnBackKey("_closeButton");
}

void UiAssembly::BuildEffects(AssemblyContext& ctx) {
    // Floating texts over the town and over the interface, particle bursts, the intro.
    auto& effects = ctx.Canvas().CreateChild("Effects");
    auto& effectsLayer = effects.AddComponent<Engine::UiWidget>(Engine::UiLayout::FullScreen());
    effectsLayer.SetBlocksPointer(false);
    // Above every panel and prompt: a refusal hidden behind the panel that caused it says nothing.
    effectsLayer.SetSortOrder(SORT_EFFECTS);
    Engine::SceneObject* controls = ctx.registry.Require<MainInterfaceView::Widgets>().root;
    auto& worldTexts = effects.CreateChild("FloatingTextPoolWorld").AddComponent<FloatingTextPool>();
    worldTexts.KeepClearOf(controls);
    worldTexts.ReplaceOverlapping(true);
    auto& screenTexts = effects.CreateChild("FloatingTextPoolScreen").AddComponent<FloatingTextPool>();
    screenTexts._positionState = FloatingTextObj::Position_State::Screen;
    screenTexts.KeepClearOf(controls);
    ctx.scene.CreateObject("ParticleEffectSpawner").AddComponent<ParticleEffectSpawner>();
    // The opening tutorial plays the intro on it.
    auto& video = ctx.registry.Provide(ctx.scene.CreateObject("VideoPlayer").AddComponent<VideoPlayer>());
    ctx.startup.RegisterInitialize("_videoPlayer", video);
}

}  // namespace Mirewick
