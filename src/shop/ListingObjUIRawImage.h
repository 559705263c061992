#pragma once

#include "shop/ListingObjUI.h"

namespace Mirewick {

/// A list entry that also shows a whole picture (a portrait, a preview) beside its icon.
/// The engine's images take whole pictures as sprites, so the picture is given as one.
class ListingObjUIRawImage : public ListingObjUI {
public:
    ListingObjUIRawImage() = default;
    ListingObjUIRawImage(Engine::UiText* txtTitle, Engine::UiImage* imgIcon, Engine::UiButton* btn,
                         Engine::UiImage* img)
        : ListingObjUI(txtTitle, imgIcon, btn), _img(img) {}

    void SetImage(const Engine::Sprite& imgTexture);
    Engine::UiImage* Image() const { return _img; }

private:
    Engine::UiImage* _img = nullptr;
};

}  // namespace Mirewick
