#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/IInteruptCase.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "tutorial/TutorialData.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiImage;
class UiText;
class UiWidget;
}  // namespace Engine

namespace Mirewick {

class SO_ID;
class TutorialActionTable;

/// One tutorial: its stages, played over the game on the tutorial overlay (a blocker that dims
/// the town with a hole around the control to press, the highlight frame in that hole, and a
/// speech label with the speaker's picture).
///
/// Stage 0 comes to the player through the interrupt queue, like every prompt that arrives
/// unasked, and holds the queue until the tutorial is finished; later stages are started at once
/// by the scenario that sees the game reach their point. A part's authored actions run through
/// the action table when it is passed; one of them, `FinishTutorial`, stores the tutorial as done
/// (and only then is it done: a tutorial left in the middle starts over from its first part the
/// next time it is asked for).
///
/// The overlay's widgets are shared by every controller (one tutorial runs at a time); the
/// highlight follows its target control every frame, so a panel that is still popping open or a
/// button that moves with the object being placed stays framed.
class TutorialController : public Engine::Component, public IInteruptCase {
public:
    static constexpr int START_TUTORIAL_IDX = 0;
    /// Space around a target control when the part gives no size of its own.
    static constexpr float TARGET_MARGIN = 24.0f;

    /// The overlay's widgets (built by `TutorialOverlayView`).
    struct Overlay {
        /// The overlay's root, shown while a tutorial runs (and while it roams free).
        Engine::SceneObject* ui = nullptr;
        /// Holds the blocker and the highlight; hidden while the player roams free.
        Engine::SceneObject* background = nullptr;
        /// Covers the screen outside the hole and stops the presses there.
        Engine::UiImage* blocker = nullptr;
        /// The mask that cuts the hole in the blocker, kept on the highlight.
        Engine::UiWidget* hole = nullptr;
        /// The highlight frame; tapping it passes a waiting part.
        Engine::UiButton* highlightButton = nullptr;
        /// A hand pointing at the highlight; may be null.
        Engine::UiImage* pointer = nullptr;
        Engine::UiWidget* labelTransform = nullptr;
        Engine::UiText* labelText = nullptr;
        Engine::UiImage* labelSpeaker = nullptr;
        /// "Tap to continue", shown while a tap anywhere passes the part; may be null.
        Engine::SceneObject* tapHint = nullptr;
        /// Where the label stands (from the middle of the screen), by `TutorialLabel::Position_State`.
        std::array<Engine::Vec2, 3> LabelPosition{};
        Engine::Color darkColor{0.0f, 0.0f, 0.0f, 0.7f};
        Engine::Color transparantColor{0.0f, 0.0f, 0.0f, 0.0f};
    };

    struct References {
        Overlay overlay;
        const SO_ID* sfxOnPlayerClick = nullptr;
        const SO_ID* sfxOnShowLabel = nullptr;
        /// What authored actions call; a part's actions do nothing without it.
        const TutorialActionTable* actions = nullptr;
        /// Sends the analytics value of a passed part ("Tutorial_Progress"); may be empty.
        std::function<void(const std::string& progression)> sendProgress;
    };

    TutorialController(const SO_ID* tutorialID, std::vector<TutorialData> tutorials, References refs);

    const SO_ID* TutorialID() const { return _tutorialID; }

    Priority_Level PriorityLevel() const override { return Priority_Level::Tutorial; }
    bool IsInteruptCompleted() const override { return _isInteruptCompleted; }
    void SetIsInteruptCompleted(bool completed) override { _isInteruptCompleted = completed; }
    /// The queue's turn for stage 0: nothing (and the queue goes on) when the tutorial is done.
    void StartInteruptAction() override;

    /// Shows or hides the overlay and tells the game a tutorial is (no longer) running.
    void SetActive(bool state);
    /// Stage 0 through the interrupt queue, any other stage at once.
    void TriggerTutorial(int tutorialIdx);
    void SetHighlightButton(const TutorialLabel& tutorialLabelData,
                            const TutorialHighlightButton& highlightButtonData, TutorialActionList& OnInput);
    void CloseHighlightButton();
    /// Dark blocker (true) or the light one.
    void SetBlocker(bool state);
    int GetTutorialLength() const { return int(_tutorials.size()); }
    /// Null when there is no such stage or part.
    TutorialPartData* GetTutorialPartData(int idx, int partIdx);
    /// Hides the highlight and the blocker; the overlay (and its label) stays.
    void SetFreeRoaming();
    void LabelTutorialSetActive(bool state);
    /// The tutorial is done: the overlay goes, the record is stored, the queue goes on.
    void FinishTutorial();

    /// Runs a part's authored actions, then its follow-up.
    void RunActions(TutorialActionList& actions);
    /// Presses the control the highlight stands on, as a tap on it would.
    void PressHighlightedControl();
    void SendProgress(const std::string& progression) const;

    /// Whether `stage` is the one this controller is playing now.
    bool IsPlaying(const TutorialData& stage) const { return _playing == &stage; }
    /// Index of the stage playing or roaming free; -1 when none.
    int CurrentStageIdx() const;
    /// The current stage has passed its last part (or none plays).
    bool IsFreeRoaming() const { return _freeRoaming; }
    bool IsOverlayShown() const;
    /// The name of the control the highlight follows; empty for none.
    const std::string& HighlightTarget() const { return _target; }

protected:
    void OnLateUpdate(float dt) override;
    void OnDestroy() override;

private:
    void StartStage(int tutorialIdx);
    void PlaceHighlight(Engine::Vec2 centre, Engine::Vec2 size, bool anchoredToMiddle);
    Engine::UiWidget* FindTarget() const;
    static void PlaySound(const SO_ID* sound);
    /// The tutorial's ID for log lines; empty when it has none.
    std::string IDForLog() const;

    const SO_ID* _tutorialID;
    bool _isInteruptCompleted = true;
    std::vector<TutorialData> _tutorials;
    References _refs;

    TutorialData* _playing = nullptr;
    bool _freeRoaming = true;
    /// The highlight's target control and its authored size.
    std::string _target;
    Engine::Vec2 _targetSize{};
    bool _fullScreenHighlight = false;
    Engine::Vec2 _pointerBase{};
    float _time = 0.0f;
    Engine::Subscription _highlightClick;
};

}  // namespace Mirewick
