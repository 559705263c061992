#pragma once

#include "engine/ObjectTemplate.h"

namespace Engine {
class Scene;
}

namespace Mirewick {
class SO_ID;
}

namespace Mirewick::World {

/// The town's construction site as an object template, registered under the name the map
/// object builder instantiates (`IMapBuilderConstructor::TEMPLATE_NAME`).
///
/// The tree: "MapBuilderConstructor" carries the `MapBuilderConstructor` and the scaffolding
/// picture on the "Grid" layer; each covered cell gets a "ConstructionGrid" marker (a dirt patch
/// over the grass); "ConstructorProgressionBar" hangs under the footprint's lower-left cell on
/// the "Objects" layer: a 2.62-unit frame centred under a two-cell footprint, its fill, and
/// below them the countdown — two digits and a letter per unit, a colon between.
class MapBuilderConstructorTemplate {
public:
    /// Sounds of the site, from the audio data.
    struct Settings {
        const SO_ID* sfxOnShowObjectInfo = nullptr;
        const SO_ID* sfxOnSkipTimeButtonClicked = nullptr;
    };

    MapBuilderConstructorTemplate() = delete;

    static Engine::ObjectTemplate Make(const Settings& settings);
    static Engine::ObjectTemplate Make();
    /// One cell's marker.
    static Engine::ObjectTemplate ConstructionGridTemplate();
    /// Adds the site to the scene's template registry (replacing an earlier one).
    static void Register(Engine::Scene& scene, const Settings& settings);
    static void Register(Engine::Scene& scene);
};

}  // namespace Mirewick::World
