/*
 * Turns elapsed time into a frame number and repaints the picture only when that number changes.
 * Update advances the time until the clip's end, where the last picture is drawn before listeners
 * are told; skipping takes the same last steps at once.
 */
#include "engine/VideoPlayer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void VideoPlayer::SetClip(const VideoClip* clip) {
    // Rewinding also forgets the last frame number, so the new clip's first frame is not mistaken
    // for one already drawn.
    Stop();
    _clip = clip;
}

bool VideoPlayer::Play() {
    if (!_clip || !_clip->IsValid()) {
        return false;
    }
    if (_time >= _clip->length) {
        _time = 0.0;
        _lastFrame = -1;
    }
    _playing = true;
    DrawAt(_time);
    return true;
}

void VideoPlayer::Stop() {
    _playing = false;
    _time = 0.0;
    _lastFrame = -1;
}

void VideoPlayer::Skip() {
    if (!_clip || !_clip->IsValid()) {
        return;
    }
    _time = _clip->length;
    DrawAt(_time);
    Finish();
}

void VideoPlayer::Finish() {
    _playing = false;
    OnFinished.Invoke();
}

void VideoPlayer::DrawAt(double time) {
    if (!_clip || !_clip->IsValid()) {
        return;
    }
    // Half a second at 30 frames per second gives frame 15.
    const long long frame = std::min((long long)(time * _clip->frameRate),
                                     (long long)(std::ceil(_clip->length * _clip->frameRate)));
    // An empty target is repainted even for the same frame.
    if (frame == _lastFrame && !_target.IsEmpty()) {
        return;
    }
    _lastFrame = frame;
    if (_target.Width() != _clip->width || _target.Height() != _clip->height) {
        _target.Resize(_clip->width, _clip->height);
    }
    _clip->drawFrame(std::min(time, _clip->length), _target);
    _target.Touch();
    ++_framesDrawn;
}

void VideoPlayer::OnUpdate(float dt) {
    if (!_playing || !_clip) {
        return;
    }
    _time += dt;
    if (_time >= _clip->length) {
        _time = _clip->length;
        DrawAt(_time);
        Finish();
        return;
    }
    DrawAt(_time);
}

}  // namespace Engine
