#pragma once

#include <string>

#include "engine/Component.h"

namespace Engine {
class SpriteRenderer;
}

namespace Mirewick::World {

/// The scaffolding picture of a construction site, chosen by the size of its footprint.
///
/// The art has one picture per footprint (`markers/construction_site_<W>x<H>.svg`, drawn like a
/// building: 128 px per cell, 96 px of scaffold above, bottom-left on the footprint's
/// bottom-left). On its first frame — the site has been started by then — it reads the site's
/// cells and markers and puts the picture over them, in place of the markers' floor; a footprint
/// without a picture of its own shows only the cell markers.
class ConstructionSitePicture : public Engine::Component {
public:
    static constexpr const char* PICTURE_FOLDER = "markers/construction_site_";

    explicit ConstructionSitePicture(Engine::SpriteRenderer* picture) : _picture(picture) {}

    /// The footprint sizes the art has a picture for.
    static bool HasPicture(int width, int height);

protected:
    void OnFirstFrame() override;

private:
    Engine::SpriteRenderer* _picture = nullptr;
};

}  // namespace Mirewick::World
