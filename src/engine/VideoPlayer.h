#pragma once

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/PixelImage.h"
#include "engine/VideoClip.h"

namespace Engine {

/// Plays a `VideoClip` into a picture (its target texture), redrawing it at the clip's frame
/// rate as game time passes. A widget shows the picture on screen (`UiPixelImage`).
/// `Skip` jumps to the end as if the clip had played out.
class VideoPlayer : public Component {
public:
    const VideoClip* Clip() const { return _clip; }
    /// Sets the clip to play (stopping any playing one).
    void SetClip(const VideoClip* clip);

    /// Starts (or resumes) the clip and draws its current frame at once; false without a valid clip.
    bool Play();
    void Pause() { _playing = false; }
    /// Stops and rewinds.
    void Stop();
    /// Ends the clip now: the last frame is shown and `OnFinished` is raised.
    void Skip();

    bool IsPlaying() const { return _playing; }
    /// Seconds into the clip.
    double Time() const { return _time; }
    long long FramesDrawn() const { return _framesDrawn; }

    PixelImage& TargetTexture() { return _target; }
    const PixelImage& TargetTexture() const { return _target; }
    /// Drops the picture (the screen shows nothing until the next frame is drawn).
    void ReleaseTargetTexture() { _target.Release(); }

    /// Raised when the clip reaches its end (or is skipped).
    CallbackList<> OnFinished;

protected:
    void OnUpdate(float dt) override;
    void OnDisable() override { _playing = false; }

private:
    void DrawAt(double time);
    void Finish();

    const VideoClip* _clip = nullptr;
    PixelImage _target;
    double _time = 0.0;
    long long _lastFrame = -1;
    long long _framesDrawn = 0;
    bool _playing = false;
};

}  // namespace Engine
