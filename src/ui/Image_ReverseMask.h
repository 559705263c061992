#pragma once

#include "engine/ui/UiImage.h"

namespace Mirewick {

/// An image that draws only outside the mask around it: a full-screen dim under a mask cuts a
/// hole where the mask is (the tutorial's highlight). Presses go through the hole to what lies
/// beneath and are stopped everywhere else.
class Image_ReverseMask : public Engine::UiImage {
public:
    static constexpr const char* STENCIL_COMP_VARIABLE_ID = "_StencilComp";
    /// "Not equal": only where no mask has drawn.
    static constexpr int STENCIL_COMP_NOT_EQUAL = 6;

    using Engine::UiImage::UiImage;

    /// A copy of the image's material drawing outside the mask.
    const Engine::UiMaterial& MaterialForRendering() override;

    Engine::UiMaterial tempMaterial;
};

}  // namespace Mirewick
