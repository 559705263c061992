/*
 * Plays a clip over the whole screen and closes the panel once the clip's length has passed or the
 * player taps. OnCreate settles the video player and the panel; clips raised on PlayVideo are
 * followed only after Initialize. The handle in _playing ties the rest together: SetVideoToPlay
 * stores the running routine there, Skip stops it, and both endings close through SetActive.
 */
#include "ui/VideoPlayer.h"

#include "core/StaticEventsManager.h"
#include "core/Tr.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/VideoClip.h"
#include "engine/VideoPlayer.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPixelImage.h"
#include "engine/ui/UiText.h"

namespace Mirewick {

void VideoPlayer::OnCreate() {
    // The video player is settled before the panel, because BuildPanel takes the address of its
    // target texture.
    if (!_videoPlayer) {
        _videoPlayer = Object().GetComponent<Engine::VideoPlayer>();
        if (!_videoPlayer) {
            _videoPlayer = &Object().AddComponent<Engine::VideoPlayer>();
        }
    }
    if (!_ui) {
        BuildPanel();
    }
    if (auto* panel = _ui->GetComponent<Engine::UiWidget>()) {
        _tap = panel->PointerUp.Subscribe([this](const Engine::UiPointerEvent& e) {
            // A press released outside the panel does not skip.
            if (e.inside) {
                Skip();
            }
        });
    }
}

void VideoPlayer::BuildPanel() {
    Engine::SceneObject& panel = Object().CreateChild("_videoPanel");
    auto& backdrop = panel.AddComponent<Engine::UiImage>(Engine::Sprite{}, Engine::UiLayout::FullScreen());
    backdrop.SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    backdrop.SetSortOrder(PANEL_SORT_ORDER);
    auto& picture =
        panel.CreateChild("_videoImage").AddComponent<Engine::UiPixelImage>(Engine::UiLayout::Stretch());
    picture.SetImage(&_videoPlayer->TargetTexture());
    picture.SetFit(Engine::UiPixelImage::Fit::Cover);
    // The clip fills the screen; the hint reads over it.
    picture.SetOverlapsSiblings(true);
    auto& hint = panel.CreateChild("_skipHint")
                     .AddComponent<Engine::UiText>(
                         Tr("Tap to skip"), 40.0f,
                         Engine::UiLayout::At(Engine::UiAnchor::Bottom, {0.0f, -80.0f}, {600.0f, 60.0f}));
    hint.SetColor({1.0f, 1.0f, 1.0f, 0.7f});
    hint.SetOutline(3.0f);
    hint.SetShrinkToFit(26.0f);
    // Hidden until a clip plays; nothing is announced for it.
    panel.SetActive(false);
    _ui = &panel;
}

void VideoPlayer::Initialize() {
    _playVideo = StaticEventsManager::PlayVideo.Subscribe(
        [this](const Engine::VideoClip* clip) { SetVideoToPlay(clip); });
}

void VideoPlayer::SetVideoToPlay(const Engine::VideoClip* clip) {
    // A bad clip is turned away before anything is touched, so one already running plays on.
    if (!clip || !clip->IsValid()) {
        Engine::Log::Warning("No video to play");
        return;
    }
    // A clip still running would close the panel over the new one.
    _playing.Stop();
    _videoPlayer->ReleaseTargetTexture();
    _videoPlayer->SetClip(clip);
    SetActive(true);
    _playing = StartRoutine(OnVideoPlayed(clip));
}

Engine::Routine VideoPlayer::OnVideoPlayed(const Engine::VideoClip* clip) {
    co_await Engine::WaitEndOfFrame{};
    _videoPlayer->Play();
    // The wait follows the clip's stated length, not a signal from the player: a length of 12
    // closes the panel 12 seconds after Play. The clip is read here, after the first wait, so it
    // must still exist then.
    co_await Engine::WaitSeconds{clip->length};
    SetActive(false);
}

void VideoPlayer::Skip() {
    if (!_playing.IsRunning()) {
        return;
    }
    // Stopped first, so that the routine cannot close the panel a second time when its wait ends.
    _playing.Stop();
    _videoPlayer->Skip();
    SetActive(false);
}

void VideoPlayer::SetActive(bool state) {
    StaticEventsManager::OnPanelActiveStateChange.Invoke(state);
    if (_ui) {
        _ui->SetActive(state);
    }
}

}  // namespace Mirewick
