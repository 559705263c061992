#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Sprite.h"
#include "persistence/PaymentCurrency.h"

namespace Engine {
class UiButton;
class UiImage;
class UiText;
}  // namespace Engine

namespace Mirewick {

/// One entry of a list or a price tag: a title, an icon and optionally a button. Entries are
/// reused by `ListingPoolUI`, so `ClearElement` puts one back exactly as a fresh entry: hidden,
/// icon shown, button listeners gone and the button usable again.
class ListingObjUI : public Engine::Component {
public:
    ListingObjUI() = default;
    ListingObjUI(Engine::UiText* txtTitle, Engine::UiImage* imgIcon, Engine::UiButton* btn = nullptr)
        : _txtTitle(txtTitle), _imgIcon(imgIcon), _btn(btn) {}

    bool IsActive() const { return isActive; }

    /// Shows or hides the entry.
    void SetActive(bool state);
    void SetTitle(const std::string& txt);
    /// With `setNative`, the icon takes the picture's own size.
    void SetIcon(const Engine::Sprite& sprite, bool setNative);
    /// Adds a listener to the entry's button (none without a button).
    void SetButtonAction(std::function<void()> onClickAction);
    /// The button stops reacting to taps.
    void SetLock();
    void ShowIconState(bool state);
    void ClearElement();

    /// A price on two tags: each entry's amount on the Pebbles tag when it is in Pebbles, on the
    /// ShinyPebbles tag otherwise, and that tag shown. Missing tags are skipped.
    static void ShowPrices(const std::vector<PaymentCurrency>& payments, ListingObjUI* pebblesTag,
                           ListingObjUI* shinyPebblesTag);

    Engine::UiText* Title() const { return _txtTitle; }
    Engine::UiImage* Icon() const { return _imgIcon; }
    Engine::UiButton* Button() const { return _btn; }

private:
    Engine::UiText* _txtTitle = nullptr;
    Engine::UiImage* _imgIcon = nullptr;
    Engine::UiButton* _btn = nullptr;
    bool isActive = false;

    std::vector<Engine::Subscription> _buttonActions;
};

}  // namespace Mirewick
