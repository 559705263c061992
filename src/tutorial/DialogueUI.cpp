/*
 * Plays conversations as a small state machine driven by `TriggerDialogue`, taps and a typing
 * routine. `Begin` loads the first line, `SetDialoguePart` restarts `TypeLine` for each line, and
 * `DialogueEnd` moves on or closes the box and takes the next conversation from the queue. The tap
 * handler and the routine meet in `currentCharIdx`, `currentText` and `skipDialogue`: a tap only
 * raises the flag, and the routine does the writing.
 */
#include "tutorial/DialogueUI.h"

#include "core/StaticEventsManager.h"
#include "core/Tr.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiWidget.h"
#include "engine/ui/Utf8.h"

namespace Mirewick {

void DialogueUI::Initialize() {
    // Dropping the old subscriptions keeps a repeated call from joining twice; with two tap
    // handlers, one press on a complete line would go on and also rush the following line.
    _subscriptions.clear();
    _subscriptions.push_back(StaticEventsManager::TriggerDialogue.Subscribe(
        [this](const SO_DialogueData* dialogue, Callback onEnded) {
            SetDialogue(dialogue, std::move(onEnded));
        }));
    if (_refs.tapArea != nullptr) {
        _subscriptions.push_back(
            _refs.tapArea->PointerDown.Subscribe([this](const Engine::UiPointerEvent&) { OnTap(); }));
    }
}

void DialogueUI::OnDestroy() {
    _subscriptions.clear();
    _typing.Stop();
}

void DialogueUI::SetDialogue(const SO_DialogueData* dialogueData, std::function<void()> onDialogueEnded) {
    if (isDialogueRunning) {
        _waiting.push_back({dialogueData, std::move(onDialogueEnded)});
        return;
    }
    Begin(dialogueData, std::move(onDialogueEnded));
}

void DialogueUI::Begin(const SO_DialogueData* dialogueData, std::function<void()> onDialogueEnded) {
    // Nothing to say: the caller goes on at once instead of waiting on a box that never closes.
    if (dialogueData == nullptr || dialogueData->Dialogues.empty()) {
        Engine::Log::Warning("a dialogue without lines was asked for: it ends at once");
        if (onDialogueEnded) {
            onDialogueEnded();
        }
        return;
    }
    StaticEventsManager::PlaySoundEffect.Invoke(_refs.sfxOnPanelShow);
    currentDialogue = dialogueData;
    OnDialogueEnded = std::move(onDialogueEnded);
    currentDialogueIdx = 0;
    // The first line replaces the old text and picture before the box is shown.
    SetDialoguePart(currentDialogue->Dialogues.front());
    SetActive(true);
}

void DialogueUI::SetDialoguePart(const DialoguePart& dialogue) {
    // Split after translation, so `currentCharIdx` counts characters of the text the player sees.
    currentText = SplitCharacters(Tr(dialogue.DialogueText));
    if (_refs.speakerSprite != nullptr) {
        _refs.speakerSprite->SetSprite(Engine::Sprite(dialogue.SpeakerSprite, {256, 256}));
        const auto position = std::size_t(dialogue.SpeakerPosition);
        // Three places give the valid indexes 0 to 2; with any other value the picture stays where
        // the previous line put it.
        if (position < _refs.speakerPositions.size()) {
            _refs.speakerSprite->Layout().position = _refs.speakerPositions[position];
        }
    }
    shownText.clear();
    if (_refs.dialogueText != nullptr) {
        _refs.dialogueText->SetText("");
    }
    skipDialogue = false;
    // An empty line gives 0 >= 0 in `IsLineComplete`, so it counts as complete at once and the
    // next tap goes on.
    currentCharIdx = 0;
    // The old routine must end before the new one starts, since both would advance the same index
    // and append to the same text.
    _typing.Stop();
    _typing = StartRoutine(TypeLine());
}

Engine::Routine DialogueUI::TypeLine() {
    while (currentCharIdx < currentText.size()) {
        // The wait comes before each character: a line of 50 characters has 50 waits of 0.02 s,
        // nominally one second.
        co_await Engine::WaitSeconds{DIALOGUE_TEXT_SPEED};
        if (skipDialogue) {
            // The rest is added in one go after the wait in progress, which brings the index to
            // the end and lets the outer loop finish.
            for (; currentCharIdx < currentText.size(); ++currentCharIdx) {
                shownText += currentText[currentCharIdx];
            }
        } else {
            shownText += currentText[currentCharIdx++];
        }
        if (_refs.dialogueText != nullptr) {
            _refs.dialogueText->SetText(shownText);
        }
    }
}

void DialogueUI::OnTap() {
    if (!isDialogueRunning) {
        return;
    }
    if (IsLineComplete()) {
        DialogueEnd();
    } else {
        skipDialogue = true;
    }
}

void DialogueUI::DialogueEnd() {
    if (!isDialogueRunning || currentDialogue == nullptr) {
        return;
    }
    StaticEventsManager::PlaySoundEffect.Invoke(_refs.sfxOnClick);
    ++currentDialogueIdx;
    // With three lines the index runs 0, 1, 2; the third call raises it to 3, which fails this
    // test and closes the box.
    if (std::size_t(currentDialogueIdx) < currentDialogue->Dialogues.size()) {
        SetDialoguePart(currentDialogue->Dialogues[std::size_t(currentDialogueIdx)]);
        return;
    }
    _typing.Stop();
    // Must come before the callback: with `isDialogueRunning` false, a conversation the callback
    // asks for begins at once instead of being queued.
    SetActive(false);
    currentDialogue = nullptr;
    // Taken out first: the callback may start the next conversation.
    std::function<void()> onEnded = std::move(OnDialogueEnded);
    // A moved-from `std::function` has an unspecified value, so it is emptied explicitly.
    OnDialogueEnded = nullptr;
    if (onEnded) {
        onEnded();
    }
    // Tested again because the callback may have started a conversation; that one then plays ahead
    // of those queued.
    if (!isDialogueRunning && !_waiting.empty()) {
        Pending next = std::move(_waiting.front());
        // Removed from the queue before `Begin`, which can run a callback straight away for a
        // conversation without lines, and that callback may use the queue.
        _waiting.pop_front();
        Begin(next.dialogue, std::move(next.onEnded));
    }
}

void DialogueUI::SetActive(bool state) {
    StaticEventsManager::OnPanelActiveStateChange.Invoke(state);
    StaticEventsManager::ShowMainUIState.Invoke(!state);
    isDialogueRunning = state;
    if (_refs.ui != nullptr) {
        _refs.ui->SetActive(state);
    }
}

const std::string& DialogueUI::ShownText() const {
    return shownText;
}

std::vector<std::string> DialogueUI::SplitCharacters(const std::string& text) {
    std::vector<std::string> characters;
    // The pieces are copied into strings of their own so that the result does not depend on `text`
    // staying alive.
    for (std::string_view character : Engine::Utf8::Split(text)) {
        characters.emplace_back(character);
    }
    return characters;
}

}  // namespace Mirewick
