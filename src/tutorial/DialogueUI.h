#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "tutorial/SO_DialogueData.h"

namespace Engine {
class SceneObject;
class UiImage;
class UiText;
class UiWidget;
}  // namespace Engine

namespace Mirewick {

class SO_ID;

/// The dialogue box: plays a conversation line by line, each typed out one character at a time
/// beside its speaker's picture (left, middle or right). A tap while a line is typing completes
/// it; a tap on a complete line goes on to the next; after the last line the box closes and the
/// caller's callback runs, once.
///
/// Callers raise `TriggerDialogue` (joined in `Initialize`) with the conversation and the
/// callback. A conversation asked for while another one plays waits for it to end, so neither
/// callback is lost. While the box shows, the main interface hides and the player counts as
/// busy (a panel is open).
///
/// Typing steps through characters, not bytes: a letter written in several UTF-8 bytes appears
/// whole.
class DialogueUI : public Engine::Component {
public:
    static constexpr int LEFT_BUTTON_MOUSE_IDX = 0;
    /// Seconds per typed character.
    static constexpr float DIALOGUE_TEXT_SPEED = 0.02f;

    struct References {
        /// The box, shown and hidden as a whole.
        Engine::SceneObject* ui = nullptr;
        Engine::UiImage* speakerSprite = nullptr;
        Engine::UiText* dialogueText = nullptr;
        /// Takes the player's taps while the box shows (the whole screen).
        Engine::UiWidget* tapArea = nullptr;
        /// Where the speaker's picture stands, by `DialoguePart::Speaker_Position`.
        std::array<Engine::Vec2, 3> speakerPositions{};
        const SO_ID* sfxOnClick = nullptr;
        const SO_ID* sfxOnPanelShow = nullptr;
    };

    explicit DialogueUI(References refs) : _refs(std::move(refs)) {}

    /// Joins `TriggerDialogue` and the box's taps.
    void Initialize();
    /// Starts `dialogueData` (or queues it behind the conversation playing).
    void SetDialogue(const SO_DialogueData* dialogueData, std::function<void()> onDialogueEnded);
    /// Shows line `dialogue` of the current conversation and starts typing it.
    void SetDialoguePart(const DialoguePart& dialogue);
    /// Goes on to the next line, or closes the box after the last one and runs the callback.
    void DialogueEnd();
    void SetActive(bool state);
    /// A press on the box: completes the line being typed, or goes on.
    void OnTap();

    bool IsDialogueRunning() const { return isDialogueRunning; }
    /// True once every character of the current line shows.
    bool IsLineComplete() const { return currentCharIdx >= currentText.size(); }
    int CurrentDialogueIdx() const { return currentDialogueIdx; }
    const std::string& ShownText() const;

    /// The characters of a UTF-8 text, each as its bytes (a broken sequence byte by byte).
    static std::vector<std::string> SplitCharacters(const std::string& text);

protected:
    void OnDestroy() override;

private:
    struct Pending {
        const SO_DialogueData* dialogue;
        std::function<void()> onEnded;
    };

    Engine::Routine TypeLine();
    void Begin(const SO_DialogueData* dialogueData, std::function<void()> onDialogueEnded);

    References _refs;
    bool isDialogueRunning = false;
    const SO_DialogueData* currentDialogue = nullptr;
    std::function<void()> OnDialogueEnded;
    std::vector<std::string> currentText;
    bool skipDialogue = false;
    int currentDialogueIdx = 0;
    std::size_t currentCharIdx = 0;
    std::string shownText;
    std::deque<Pending> _waiting;
    Engine::RoutineHandle _typing;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Mirewick
