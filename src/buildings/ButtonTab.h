#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace Engine {
class UiButton;
class UiImage;
class UiText;
}  // namespace Engine

namespace Mirewick::World {

/// The button of one tab of the object info panel, which looks pressed in while its tab is the
/// one shown. Each of its three looks (border, icon, caption colour) changes only when its
/// transition is switched on, so a tab may keep a fixed icon while its border lights up.
class ButtonTab : public Engine::Component {
public:
    /// The authored pieces and looks; a transition without its widget changes nothing.
    struct Authored {
        bool isBorderTransition = false;
        Engine::UiImage* tabBorderImage = nullptr;
        Engine::Sprite tabBorderOn;
        Engine::Sprite tabBorderOff;
        bool isIconTransition = false;
        Engine::UiImage* iconImage = nullptr;
        Engine::Sprite iconOn;
        Engine::Sprite iconOff;
        bool isTextTransition = false;
        Engine::UiText* titleText = nullptr;
        Engine::Color textColorOn = Engine::Color::White();
        Engine::Color textColorOff = Engine::Color::White();
        Engine::UiButton* selfTabButton = nullptr;
    };

    ButtonTab() = default;
    explicit ButtonTab(const Authored& authored);

    /// Shows the button as the tab shown (true) or as one that can be picked.
    void SetActive(bool isOn);

    Engine::UiButton* TabButton() const { return _selfTabButton; }
    /// The last look given.
    bool IsOn() const { return _isOn; }

private:
    bool _isBorderTransition = false;
    Engine::UiImage* _tabBorderImage = nullptr;
    Engine::Sprite _tabBorderOn;
    Engine::Sprite _tabBorderOff;
    bool _isIconTransition = false;
    Engine::UiImage* _iconImage = nullptr;
    Engine::Sprite _iconOn;
    Engine::Sprite _iconOff;
    bool _isTextTransition = false;
    Engine::UiText* _titleText = nullptr;
    Engine::Color _textColorOn = Engine::Color::White();
    Engine::Color _textColorOff = Engine::Color::White();
    Engine::UiButton* _selfTabButton = nullptr;
    bool _isOn = false;
};

}  // namespace Mirewick::World
