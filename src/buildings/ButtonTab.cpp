/*
 * Switches a tab button between its two looks by changing sprites and caption colour on widgets it
 * is handed and does not delete.
 */
#include "buildings/ButtonTab.h"

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace Mirewick::World {

// Copies the authored values but applies no look; the widgets keep what they show until the first
// SetActive.
ButtonTab::ButtonTab(const Authored& authored)
    : _isBorderTransition(authored.isBorderTransition),
      _tabBorderImage(authored.tabBorderImage),
      _tabBorderOn(authored.tabBorderOn),
      _tabBorderOff(authored.tabBorderOff),
      _isIconTransition(authored.isIconTransition),
      _iconImage(authored.iconImage),
      _iconOn(authored.iconOn),
      _iconOff(authored.iconOff),
      _isTextTransition(authored.isTextTransition),
      _titleText(authored.titleText),
      _textColorOn(authored.textColorOn),
      _textColorOff(authored.textColorOff),
      _selfTabButton(authored.selfTabButton) {}

// The state is stored before the checks, so IsOn follows the call even when no transition is
// switched on.
void ButtonTab::SetActive(bool isOn) {
    _isOn = isOn;
    if (_isBorderTransition && _tabBorderImage) {
        _tabBorderImage->SetSprite(isOn ? _tabBorderOn : _tabBorderOff);
    }
    if (_isIconTransition && _iconImage) {
        _iconImage->SetSprite(isOn ? _iconOn : _iconOff);
    }
    if (_isTextTransition && _titleText) {
        _titleText->SetColor(isOn ? _textColorOn : _textColorOff);
    }
}

}  // namespace Mirewick::World
