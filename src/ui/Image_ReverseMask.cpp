/*
 * Copies the image's material into a member and changes its stencil comparison there, leaving the
 * original untouched.
 */
#include "ui/Image_ReverseMask.h"

namespace Mirewick {

const Engine::UiMaterial& Image_ReverseMask::MaterialForRendering() {
    tempMaterial = Engine::UiImage::MaterialForRendering();
    tempMaterial.SetInt(STENCIL_COMP_VARIABLE_ID, STENCIL_COMP_NOT_EQUAL);
    return tempMaterial;
}

}  // namespace Mirewick
