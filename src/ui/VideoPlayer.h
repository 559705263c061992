#pragma once

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace Engine {
class SceneObject;
class VideoPlayer;
struct VideoClip;
}  // namespace Engine

namespace Mirewick {

/// The full-screen video panel: plays the clips raised on `PlayVideo` (the intro) over
/// everything, then closes. A tap on the panel skips the rest of the clip.
///
/// With no `_ui` or `_videoPlayer` set when it is created, it builds its own: a black
/// full-screen panel "_videoPanel" under its object, showing the picture of an engine video
/// player on its object, with a "Tap to skip" hint.
class VideoPlayer : public Engine::Component {
public:
    static constexpr int PANEL_SORT_ORDER = 900;

    Engine::SceneObject* _ui = nullptr;
    Engine::VideoPlayer* _videoPlayer = nullptr;

    /// Follows `PlayVideo`.
    void Initialize();
    void SetVideoToPlay(const Engine::VideoClip* clip);
    /// Raises `OnPanelActiveStateChange` and shows or hides the panel.
    void SetActive(bool state);
    Engine::Routine OnVideoPlayed(const Engine::VideoClip* clip);
    /// Ends the clip now and closes the panel (nothing when no clip plays).
    void Skip();
    bool IsPlaying() const { return _playing.IsRunning(); }

protected:
    void OnCreate() override;

private:
    void BuildPanel();

    Engine::Subscription _playVideo;
    Engine::Subscription _tap;
    Engine::RoutineHandle _playing;
};

}  // namespace Mirewick
