/*
 * Plays one tutorial's stages on an overlay shared with the other controllers. A request for the
 * start goes through the interrupt queue, while another stage index starts at once; both end in
 * StartStage, which hands control to the stage. The stage calls back to place a label and a
 * highlight, and a click on the highlight runs the part's actions and then its follow-up, which
 * can move the tutorial on. The playing stage, the free-roaming flag and the target name decide
 * whether the late update keeps the highlight on its control. FinishTutorial hides the overlay,
 * saves the tutorial and completes the interrupt.
 */
#include "tutorial/TutorialController.h"

#include <algorithm>
#include <cmath>

#include "core/PlayerDataEvents.h"
#include "core/SO_ID.h"
#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "core/Tr.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "tutorial/TutorialActionTable.h"

namespace Mirewick {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Engine::Vec2;

/// The hand points with its fingertip, which sits this far into its picture.
constexpr Vec2 POINTER_TIP{0.22f, 0.14f};
// Also added to the hand's reach in PlaceHighlight, so a larger bob keeps the hand further from
// the right and bottom edges.
constexpr float POINTER_BOB_PIXELS = 14.0f;
constexpr float POINTER_BOB_SPEED = 5.0f;

// Both dimensions must reach the limit; a strip as wide as the screen but lower still counts as an
// ordinary highlight with a frame and a hand.
bool IsFullScreen(Vec2 size) {
    return size.x >= TutorialData::FULL_SCREEN_SIZE.x && size.y >= TutorialData::FULL_SCREEN_SIZE.y;
}

}  // namespace

TutorialController::TutorialController(const SO_ID* tutorialID, std::vector<TutorialData> tutorials,
                                       References refs)
    : _tutorialID(tutorialID), _tutorials(std::move(tutorials)), _refs(std::move(refs)) {}

std::string TutorialController::IDForLog() const {
    return _tutorialID ? _tutorialID->ID : std::string();
}

void TutorialController::OnDestroy() {
    // The click listener captures this controller, so it has to leave the shared button before the
    // controller goes away.
    _highlightClick.Leave();
    _playing = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Requests

void TutorialController::TriggerTutorial(int tutorialIdx) {
    // The start index is tested before the range check and never plays directly: the controller
    // queues itself, and the stage begins in StartInteruptAction. Later stages skip the queue,
    // since they continue a tutorial.
    if (tutorialIdx == START_TUTORIAL_IDX) {
        if (!StaticPlayerInteruptEvents::AddToQueue) {
            Engine::Log::Warning("no interrupt queue: the tutorial " + IDForLog() + " is not shown");
            return;
        }
        StaticPlayerInteruptEvents::AddToQueue(this);
        return;
    }
    if (tutorialIdx < 0 || tutorialIdx >= GetTutorialLength()) {
        Engine::Log::Error("The tutorial " + IDForLog() + " has no stage " + std::to_string(tutorialIdx));
        return;
    }
    // The overlay is activated before the stage starts, because the stage sets up its label and
    // highlight on it.
    SetActive(true);
    StartStage(tutorialIdx);
}

void TutorialController::StartInteruptAction() {
    // A tutorial already saved completes its interrupt without showing anything, so triggering it
    // again is harmless to the queue. If no save check is installed, the tutorial plays.
    if (World::PlayerDataEvents::IsTutorialSaved && World::PlayerDataEvents::IsTutorialSaved(_tutorialID)) {
        _isInteruptCompleted = true;
        return;
    }
    if (_tutorials.empty()) {
        // Nothing to show must not hold every later prompt back.
        Engine::Log::Error("The tutorial " + IDForLog() + " has no stages");
        _isInteruptCompleted = true;
        return;
    }
    SetActive(true);
    StartStage(START_TUTORIAL_IDX);
}

void TutorialController::StartStage(int tutorialIdx) {
    // Free roaming is switched off and the playing stage set before the stage runs:
    // SetHighlightButton places a target through OnLateUpdate, which returns early unless both
    // hold.
    _freeRoaming = false;
    TutorialData& stage = _tutorials[std::size_t(tutorialIdx)];
    _playing = &stage;
    stage.StartTutorial(*this);
}

int TutorialController::CurrentStageIdx() const {
    for (std::size_t i = 0; i < _tutorials.size(); ++i) {
        // The stage is identified by its address inside the vector, so the vector must not be
        // resized or reordered while a stage plays. With nothing playing the result is -1.
        if (_playing == &_tutorials[i]) {
            return int(i);
        }
    }
    return -1;
}

// Out-of-range indices give null, so callers can probe for a part that may not exist. The pointer
// refers into the stage's own list and is only good while that list is unchanged.
TutorialPartData* TutorialController::GetTutorialPartData(int idx, int partIdx) {
    if (idx < 0 || idx >= GetTutorialLength()) {
        return nullptr;
    }
    auto& parts = _tutorials[std::size_t(idx)].TutorialPart();
    if (partIdx < 0 || partIdx >= int(parts.size())) {
        return nullptr;
    }
    return &parts[std::size_t(partIdx)];
}

// ---------------------------------------------------------------------------------------------
// The overlay

void TutorialController::SetActive(bool state) {
    const Overlay& o = _refs.overlay;
    // SetFreeRoaming hides the background separately from the overlay's root, so activating has to
    // bring it back.
    if (state && o.background) {
        o.background->SetActive(true);
    }
    if (!state) {
        // Whatever was playing is over: a stage still in the middle of its actions stops.
        _playing = nullptr;
        _freeRoaming = true;
        _target.clear();
        _highlightClick.Leave();
    }
    // Listeners hear of the new state after this controller's own state is cleared but before the
    // overlay's root is shown or hidden.
    StaticEventsManager::OnPlayerUnderTutorialState.Invoke(state);
    if (o.ui) {
        o.ui->SetActive(state);
    }
}

bool TutorialController::IsOverlayShown() const {
    return _refs.overlay.ui && _refs.overlay.ui->IsActiveSelf();
}

void TutorialController::SetHighlightButton(const TutorialLabel& tutorialLabelData,
                                            const TutorialHighlightButton& highlightButtonData,
                                            TutorialActionList& OnInput) {
    const Overlay& o = _refs.overlay;
    // 1. The label.
    if (tutorialLabelData.LabelText.empty()) {
        LabelTutorialSetActive(false);
    } else {
        if (o.labelSpeaker) {
            o.labelSpeaker->SetSprite(Engine::Sprite(tutorialLabelData.SpeakerSprite, {256, 256}));
            // A label without a speaker picture hides the speaker widget, so the picture of an
            // earlier label doesn't stay.
            o.labelSpeaker->Object().SetActive(!tutorialLabelData.SpeakerSprite.empty());
        }
        if (o.labelText) {
            // The sentence is translated whole, then its places filled.
            o.labelText->SetText(TutorialData::FillPlaceholders(Tr(tutorialLabelData.LabelText),
                                                                tutorialLabelData.LabelValues));
        }
        if (o.labelTransform) {
            const auto position = std::size_t(tutorialLabelData.PanelPosition);
            UiLayout layout = o.labelTransform->Layout();
            // The position's enum value indexes the list of places; a value beyond its end falls
            // back to the zero position.
            layout.position = position < o.LabelPosition.size() ? o.LabelPosition[position] : Vec2{};
            o.labelTransform->SetLayout(layout);
        }
        // A label whose position is None is filled in but kept hidden.
        LabelTutorialSetActive(tutorialLabelData.PanelPosition != TutorialLabel::Position_State::None);
        PlaySound(_refs.sfxOnShowLabel);
    }

    // 2. One listener for both, in this order: the actions may already set the next part up.
    _highlightClick.Leave();
    // The earlier listener was dropped just above, so one tap doesn't run the actions of two
    // parts. The new one holds a pointer to the caller's action list, which must therefore outlive
    // the subscription.
    if (o.highlightButton) {
        const SO_ID* click = _refs.sfxOnPlayerClick;
        TutorialActionList* actions = &OnInput;
        _highlightClick = o.highlightButton->OnClick.Subscribe([this, actions, click] {
            RunActions(*actions);
            PlaySound(click);
        });
    }

    // 3. Size and place.
    _fullScreenHighlight = IsFullScreen(highlightButtonData.HighlightSize);
    // A full-screen highlight ignores any named target, so the late update won't shrink it onto a
    // control.
    _target = _fullScreenHighlight ? std::string() : highlightButtonData.TargetTransform;
    _targetSize = highlightButtonData.HighlightSize;
    if (o.tapHint) {
        o.tapHint->SetActive(_fullScreenHighlight);
    }
    if (_target.empty()) {
        PlaceHighlight(highlightButtonData.HighlightPosition, highlightButtonData.HighlightSize, true);
    } else {
        PlaceHighlight({}, {}, false);  // until the target is found, on this frame's layout
        // Runs the normal tracking once with no time passed, so the highlight doesn't wait for the
        // next late update and the hand's bob doesn't jump.
        OnLateUpdate(0.0f);
    }

    // 4. Show it. Shown afresh, so that the back key meets the highlight before any panel that
    // opened under it.
    if (o.highlightButton) {
        o.highlightButton->Object().SetActive(false);
        o.highlightButton->Object().SetActive(true);
    }
}

void TutorialController::CloseHighlightButton() {
    const Overlay& o = _refs.overlay;
    LabelTutorialSetActive(false);
    _highlightClick.Leave();
    _target.clear();
    _fullScreenHighlight = false;
    if (o.tapHint) {
        o.tapHint->SetActive(false);
    }
    // A zero size closes the hole and hides the hand. The full-screen flag was cleared first
    // because PlaceHighlight reads it.
    PlaceHighlight({}, {}, true);
}

void TutorialController::SetBlocker(bool state) {
    if (_refs.overlay.blocker) {
        _refs.overlay.blocker->SetColor(state ? _refs.overlay.darkColor : _refs.overlay.transparantColor);
    }
}

// The stage stays the current one and the overlay's root stays active, unlike SetActive(false);
// only the pieces that catch or guide taps are withdrawn. The next StartStage ends the roaming.
void TutorialController::SetFreeRoaming() {
    const Overlay& o = _refs.overlay;
    _freeRoaming = true;
    _target.clear();
    _highlightClick.Leave();
    if (o.highlightButton) {
        o.highlightButton->Object().SetActive(false);
    }
    if (o.background) {
        o.background->SetActive(false);
    }
    // The label may stay to say what to do, but no tap moves the tutorial on now.
    if (o.tapHint) {
        o.tapHint->SetActive(false);
    }
}

void TutorialController::LabelTutorialSetActive(bool state) {
    if (_refs.overlay.labelTransform) {
        _refs.overlay.labelTransform->Object().SetActive(state);
    }
}

void TutorialController::FinishTutorial() {
    // Hiding comes first, so the playing stage is cleared before the save callback runs; the
    // interrupt is marked complete last, after the save.
    SetActive(false);
    if (World::PlayerDataEvents::SavePlayerTutorialData) {
        World::PlayerDataEvents::SavePlayerTutorialData(_tutorialID);
    }
    _isInteruptCompleted = true;
}

void TutorialController::PlaceHighlight(Vec2 centre, Vec2 size, bool anchoredToMiddle) {
    const Overlay& o = _refs.overlay;
    const Vec2 middle{0.5f, 0.5f};
    // Authored positions are offsets from the screen's middle, while a target's rectangle is
    // measured from the top left corner, so the anchor must match the source of the centre.
    const UiLayout layout = anchoredToMiddle ? UiLayout::At(UiAnchor::Center, centre, size, middle)
                                             : UiLayout::At(UiAnchor::TopLeft, centre, size, middle);
    if (o.highlightButton) {
        o.highlightButton->SetLayout(layout);
        // Over the whole screen the highlight is only where the taps land: no frame.
        Engine::Color frame = o.highlightButton->GetColor();
        frame.a = _fullScreenHighlight ? 0.0f : 1.0f;
        o.highlightButton->SetColor(frame);
    }
    // The whole screen for a highlight leaves no hole: the dark blocker dims all of it.
    if (o.hole) {
        o.hole->SetLayout(_fullScreenHighlight ? UiLayout::At(UiAnchor::Center, {}, {}) : layout);
    }
    if (o.pointer) {
        // An empty highlight has nothing to point at, so the hand is hidden both for a closed
        // highlight and for a target that isn't on screen.
        const bool pointing = !_fullScreenHighlight && size.x > 0.0f && size.y > 0.0f;
        o.pointer->Object().SetActive(pointing);
        if (pointing) {
            const Vec2 pointerSize = o.pointer->Layout().size;
            UiLayout hand = layout;
            // The layout is copied from the highlight, so the hand's own size has to be put back
            // or it would stretch to the highlight's.
            hand.size = pointerSize;
            hand.pivot = POINTER_TIP;
            // The fingertip lands off the centre so that the hand covers less of the control: a
            // 200 by 100 highlight shifts it by 60 and 30.
            hand.position = centre + Vec2{size.x * 0.3f, size.y * 0.3f};
            // A control by the screen's edge keeps the whole hand in view, its bob included.
            if (const Engine::UiSystem* ui = GetScene().Service<Engine::UiSystem>()) {
                const Vec2 canvas = ui->CanvasSize();
                // The reach is what lies right of and below the fingertip. A hand 100 wide needs
                // 0.78 * 100 + 14 = 92, so on a canvas 1000 wide its tip goes no further than 908.
                const Vec2 reach{(1.0f - POINTER_TIP.x) * pointerSize.x + POINTER_BOB_PIXELS,
                                 (1.0f - POINTER_TIP.y) * pointerSize.y + POINTER_BOB_PIXELS};
                hand.position.x = std::min(hand.position.x, canvas.x - reach.x);
                hand.position.y = std::min(hand.position.y, canvas.y - reach.y);
            }
            // The resting place is kept apart from the layout, so that each frame's bob is added
            // to a fixed point and doesn't accumulate.
            _pointerBase = hand.position;
            o.pointer->SetLayout(hand);
        }
    }
}

Engine::UiWidget* TutorialController::FindTarget() const {
    const Engine::UiSystem* ui = GetScene().Service<Engine::UiSystem>();
    if (!ui || _target.empty()) {
        return nullptr;
    }
    Engine::UiWidget* widget = ui->Find(_target);
    // A widget that exists but is hidden counts as missing, so neither the highlight nor a
    // scripted press reaches it.
    return widget && widget->IsVisible() ? widget : nullptr;
}

void TutorialController::OnLateUpdate(float dt) {
    // The overlay is shared: only the controller playing on it moves its pieces.
    if (!_playing || _freeRoaming) {
        return;
    }
    _time += dt;
    const Overlay& o = _refs.overlay;
    if (!_target.empty()) {
        if (Engine::UiWidget* target = FindTarget()) {
            const Engine::Rect r = target->ReferenceRect();
            // The authored size is used only when both dimensions are positive; otherwise the
            // control's own size plus a margin on each side is taken. A control at x 100 and 80
            // wide is centred at 140 in either case.
            const Vec2 size = _targetSize.x > 0.0f && _targetSize.y > 0.0f
                                  ? _targetSize
                                  : Vec2{r.w + 2.0f * TARGET_MARGIN, r.h + 2.0f * TARGET_MARGIN};
            PlaceHighlight({r.x + r.w * 0.5f, r.y + r.h * 0.5f}, size, false);
        } else {
            // Not on screen (yet): nothing to press, the blocker covers it all.
            PlaceHighlight({}, {}, false);
        }
    }
    if (o.pointer && o.pointer->Object().IsActiveSelf()) {
        // The hand taps towards the highlight and back.
        const float bob = (0.5f + 0.5f * std::sin(_time * POINTER_BOB_SPEED)) * POINTER_BOB_PIXELS;
        // The sine is mapped to 0 to 14 pixels, so the hand moves only right and down from its
        // base, within the reach allowed for in PlaceHighlight.
        o.pointer->Layout().position = _pointerBase + Vec2{bob, bob};
    }
}

// ---------------------------------------------------------------------------------------------
// Actions

void TutorialController::RunActions(TutorialActionList& actions) {
    // The follow-up is taken first: an action may play this part again, which sets it anew.
    std::function<void()> then = actions.AfterActions;
    if (_refs.actions) {
        // Actions run in their authored order, and one whose name isn't bound doesn't stop those
        // after it or the follow-up.
        for (const TutorialAction& action : actions.Actions) {
            _refs.actions->Run(*this, action);
        }
    } else if (!actions.Actions.empty()) {
        Engine::Log::Error("The tutorial " + IDForLog() + " has no operations to call");
    }
    if (then) {
        then();
    }
}

void TutorialController::PressHighlightedControl() {
    Engine::UiWidget* target = FindTarget();
    auto* button = dynamic_cast<Engine::UiButton*>(target);
    // The cast also gives null for a missing or hidden target, so that case and a widget that
    // isn't a button share this error.
    if (!button) {
        Engine::Log::Error("The tutorial highlight stands on no button to press: " + _target);
        return;
    }
    button->Click();  // nothing when it cannot be pressed now
}

void TutorialController::SendProgress(const std::string& progression) const {
    // The callback is optional; without one, progress is dropped silently.
    if (_refs.sendProgress) {
        _refs.sendProgress(progression);
    }
}

void TutorialController::PlaySound(const SO_ID* sound) {
    if (sound) {
        StaticEventsManager::PlaySoundEffect.Invoke(sound);
    }
}

}  // namespace Mirewick
