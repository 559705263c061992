/*
 * Puts a picture on the entry's extra image, if present.
 */
#include "shop/ListingObjUIRawImage.h"

#include "engine/ui/UiImage.h"

namespace Mirewick {

void ListingObjUIRawImage::SetImage(const Engine::Sprite& imgTexture) {
    if (_img) {
        _img->SetSprite(imgTexture);
    }
}

}  // namespace Mirewick
