/*
 * Runs the naming panel: a channel opens it with the stored name in the field, and the confirm
 * button or a submit in the field leads to the same check of the typed text. A refused name keeps
 * the panel open with a message; an accepted one is announced and the panel closes. The stored
 * name changes only when SetWorldName arrives, not on confirming.
 */
#include "ui/NamingTown.h"

#include "core/StaticEventsManager.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextInput.h"
#include "engine/ui/Utf8.h"

namespace Mirewick {

namespace {

/// Well-formed UTF-8 without control characters (C0, DEL, C1).
bool IsPrintableUtf8(std::string_view text) {
    // Decodes one character per turn, so that the checks see code points and not just bytes. For
    // example, C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9, which passes.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x20 || lead == 0x7F) {
            return false;
        }
        std::size_t length = 1;
        std::uint32_t code = lead;
        if (lead >= 0x80) {
            // Leads C0 and C1 could only spell values below 0x80, and leads above F4 only values
            // past 0x10FFFF. They end in the refusal below, as does a stray continuation byte.
            if (lead >= 0xC2 && lead <= 0xDF) {
                length = 2;
                code = lead & 0x1F;
            } else if (lead >= 0xE0 && lead <= 0xEF) {
                length = 3;
                code = lead & 0x0F;
            } else if (lead >= 0xF0 && lead <= 0xF4) {
                length = 4;
                code = lead & 0x07;
            } else {
                return false;
            }
            // A sequence cut off at the end is refused before the loop below could read past the
            // text.
            if (i + length > text.size()) {
                return false;
            }
            for (std::size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80) {
                    return false;
                }
                code = (code << 6) | (next & 0x3F);
            }
            // A character must not come in a longer spelling than it needs: E0 80 AF decodes to
            // 0x2F, below 0x800, and is refused. C2 85 gives 0x85, a C1 control character.
            const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
            const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
            if (overlong || surrogate || code > 0x10FFFF || (code >= 0x80 && code <= 0x9F)) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

}  // namespace

void NamingTown::Initialize() {
    _channels.clear();
    _channels.push_back(StaticEventsManager::NamingTown.Subscribe([this] { SetActive(true); }));
    _channels.push_back(
        StaticEventsManager::SetWorldName.Subscribe([this](const std::string& name) { worldName = name; }));
}

void NamingTown::OnFirstFrame() {
    if (_refs.confirmButton != nullptr) {
        _buttons.push_back(_refs.confirmButton->OnClick.Subscribe([this] { OnConfirmName(); }));
    }
    if (_refs.closeButton != nullptr) {
        _buttons.push_back(_refs.closeButton->OnClick.Subscribe([this] { SetActive(false); }));
    }
    if (_refs.inputField != nullptr) {
        _refs.inputField->SetMaxLength(MAX_TOWN_NAME_LENGTH);
        _buttons.push_back(
            _refs.inputField->OnSubmit.Subscribe([this](const std::string&) { OnConfirmName(); }));
    }
}

void NamingTown::OnDestroy() {
    _channels.clear();
    _buttons.clear();
}

void NamingTown::SetActive(bool state) {
    if (state && _refs.inputField != nullptr) {
        _refs.inputField->SetTextWithoutNotify(worldName);
    }
    // A town without a name (the opening tutorial asks for it) cannot leave without one.
    if (state && _refs.closeButton != nullptr) {
        _refs.closeButton->Object().SetActive(!worldName.empty());
    }
    // Cleared on opening and closing alike, so an old refusal does not greet the next visit.
    if (_refs.refusalText != nullptr) {
        _refs.refusalText->Object().SetActive(false);
    }
    if (_refs.ui != nullptr) {
        _refs.ui->SetActive(state);
    }
    StaticEventsManager::OnPanelActiveStateChange.Invoke(state);
}

std::optional<std::string> NamingTown::RefusalOf(std::string_view name) {
    if (name.empty()) {
        return std::string(EMPTY_NAME_MESSAGE);
    }
    // Checked before the length, so that characters are counted in well-formed text only.
    if (!IsPrintableUtf8(name)) {
        return std::string(BAD_CHARACTER_MESSAGE);
    }
    if (Engine::Utf8::Length(name) > MAX_TOWN_NAME_LENGTH) {
        return std::string(LONG_NAME_MESSAGE);
    }
    return std::nullopt;
}

void NamingTown::OnConfirmName() {
    // A submit or click that arrives while the panel is hidden must not rename the town.
    if (_refs.ui != nullptr && !_refs.ui->IsActiveSelf()) {
        return;
    }
    const std::string name = _refs.inputField != nullptr ? _refs.inputField->Text() : std::string();
    if (std::optional<std::string> refusal = RefusalOf(name)) {
        ShowRefusal(*refusal);
        return;
    }
    StaticEventsManager::PlaySoundEffect.Invoke(_refs.sfxOnConfirmName);
    StaticEventsManager::OnChangeWorldName.Invoke(name);
    SetActive(false);
}

void NamingTown::ShowRefusal(const std::string& message) {
    if (_refs.refusalText != nullptr) {
        // RefusalOf returns the untranslated line; it is translated here, for display.
        _refs.refusalText->SetText(Tr(message));
        _refs.refusalText->Object().SetActive(true);
    }
}

}  // namespace Mirewick
