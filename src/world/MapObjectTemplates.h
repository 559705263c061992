#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/ObjectTemplate.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick {
class SO_BuildingStaticDatas;
class SO_DecorationGeneralData;
class SO_DecorationStaticData;
class SO_ID;
struct MapBuildingTemplateData;
struct MapDecorationTemplateData;
}  // namespace Mirewick

namespace Mirewick::World {

class MapBuilding;

/// The object templates of map buildings and decorations, made in code from what content says of
/// each variant (building class, footprint, pictures, visitor figures).
///
/// A building object is named after its variant and holds its `GridObject` (footprint from the
/// pivot cell towards +x and +y, with a marker per cell) and its building class; the picture is
/// a child "Picture" on the "Objects" sorting layer, so a level's offset and scale move only the
/// picture. Buildings get their picture from their level when placed; a decoration's picture is
/// fixed by its template, as are its visitor figures.
class MapObjectTemplates {
public:
    static constexpr const char* PICTURE_CHILD_NAME = "Picture";
    static constexpr const char* OBJECTS_SORTING_LAYER = "Objects";

    /// Sounds the objects play when their info panel opens (optional).
    struct Sounds {
        const SO_ID* sfxOnShowBuildingInfo = nullptr;
        const SO_ID* sfxOnShowDecorationInfo = nullptr;
    };

    static std::string BuildingTemplateName(const std::string& variantID);
    static std::string DecorationTemplateName(const std::string& variantID);

    /// Adds the named building class to `object`; null (and an error in the log) for a name that
    /// is not one of the building classes.
    static MapBuilding* AddBuildingClass(Engine::SceneObject& object, std::string_view className);

    /// None (and an error in the log) when the variant's class is unknown.
    static std::optional<Engine::ObjectTemplate> Building(const MapBuildingTemplateData& data,
                                                          const SO_ID* sfxOnShowObjectInfo = nullptr);
    /// `general` gives the picture; without it the decoration shows none.
    static Engine::ObjectTemplate Decoration(const MapDecorationTemplateData& data,
                                             const SO_DecorationGeneralData* general,
                                             const SO_ID* sfxOnShowObjectInfo = nullptr);

    /// Registers the template of every building and decoration variant that `registry` does not
    /// hold yet (a scene may put its own under a variant's name first), and the claim indicator
    /// each bank effect names. Answers how many building and decoration templates were added.
    static int Register(Engine::TemplateRegistry& registry, const SO_BuildingStaticDatas& buildings,
                        const SO_DecorationStaticData& decorations, const Sounds& sounds);
    static int Register(Engine::TemplateRegistry& registry, const SO_BuildingStaticDatas& buildings,
                        const SO_DecorationStaticData& decorations);
};

}  // namespace Mirewick::World
