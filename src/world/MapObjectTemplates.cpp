/*
 * Turns authored building and decoration data into object templates and puts them in a registry
 * under names derived from variant IDs. Registration only checks the data and stores a build
 * function; the scene objects are made when that function runs. Each build creates a root with a
 * picture child and a grid footprint, adds the building or decoration component, and hands it
 * those parts through Assemble. Building classes are chosen by the class name in the data, through
 * one table that both the early check and the later build consult.
 */
#include "world/MapObjectTemplates.h"

#include <functional>
#include <utility>
#include <vector>

#include "buildings/BuildingBank.h"
#include "buildings/BuildingFoodcart.h"
#include "buildings/BuildingOpenTheater.h"
#include "buildings/BuildingTownHall.h"
#include "buildings/MapBuildingTemplateData.h"
#include "buildings/MapDecorationTemplateData.h"
#include "buildings/SO_BuildingGeneralData.h"
#include "buildings/SO_BuildingStaticDatas.h"
#include "buildings/SO_BuildingUniqueFunctionData_BankDeposit.h"
#include "buildings/SO_DecorationGeneralData.h"
#include "buildings/SO_DecorationStaticData.h"
#include "buildings/VisitorTemplateData.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "guests/BuildingGuestCenter.h"
#include "world/BuildingCafe.h"
#include "world/BuildingLibrary.h"
#include "world/BuildingLog.h"
#include "world/BuildingOnsen.h"
#include "world/BuildingResidentHouse.h"
#include "world/BuildingStone.h"
#include "world/GridObject.h"
#include "world/GridSnap.h"
#include "world/MapDecoration.h"
#include "world/SO_BuildingID.h"
#include "world/SO_DecorationID.h"
#include "world/VisitorTemplates.h"

namespace Mirewick::World {

namespace {

// Gives every building class the same function signature, so that one table can hold them all; the
// new component is returned as its MapBuilding base.
template <class T>
MapBuilding* Add(Engine::SceneObject& object) {
    return &object.AddComponent<T>();
}

using ClassFactory = MapBuilding* (*)(Engine::SceneObject&);

// Maps the class names used in content to the functions that add them. A new building class needs
// an entry here, since Building refuses a name that is absent. Names must match exactly, including
// case.
const std::vector<std::pair<std::string_view, ClassFactory>>& ClassFactories() {
    static const std::vector<std::pair<std::string_view, ClassFactory>> factories = {
        {"BuildingCafe", &Add<BuildingCafe>},
        {"BuildingLibrary", &Add<BuildingLibrary>},
        {"BuildingLog", &Add<BuildingLog>},
        {"BuildingOnsen", &Add<BuildingOnsen>},
        {"BuildingResidentHouse", &Add<BuildingResidentHouse>},
        {"BuildingStone", &Add<BuildingStone>},
        {"BuildingOpenTheater", &Add<BuildingOpenTheater>},
        {"BuildingTownHall", &Add<BuildingTownHall>},
        {"BuildingBank", &Add<BuildingBank>},
        {"BuildingFoodcart", &Add<BuildingFoodcart>},
        {"BuildingGuestCenter", &Add<::BuildingGuestCenter>},
    };
    return factories;
}

/// The root of a map object with its picture child and its footprint.
struct MapObjectParts {
    // MakeParts fills all three pointers. The picture sits on a child of the root, while the grid
    // component sits on the root itself.
    Engine::SceneObject* root;
    Engine::SpriteRenderer* picture;
    GridObject* grid;
};

MapObjectParts MakeParts(Engine::Scene& scene, Engine::SceneObject* parent, const std::string& name,
                         Engine::Vec2Int footprint) {
    Engine::SceneObject& root = scene.CreateObject(name, parent);
    auto& picture =
        root.CreateChild(MapObjectTemplates::PICTURE_CHILD_NAME).AddComponent<Engine::SpriteRenderer>();
    picture.SetSortingLayer(MapObjectTemplates::OBJECTS_SORTING_LAYER);
    // The picture has to exist first, because the grid component is constructed with its renderer.
    auto& grid = root.AddComponent<GridObject>(&picture);
    grid.CreateFootprint(footprint, GridSnap::PlacementMarkers());
    return {&root, &picture, &grid};
}

/// The audience figures of a theatre, one small frog per authored seat, in front of the stage.
std::vector<BuildingOpenTheater::OpenTheaterFrogSprite> MakeAudience(
    Engine::SceneObject& root, const std::vector<MapBuildingTemplateData::AudienceData>& audience) {
    std::vector<BuildingOpenTheater::OpenTheaterFrogSprite> levels;
    // Each authored level yields one entry in the same order, even when it has no seats. Levels
    // with 3 and 5 seats make 8 figures under the root and two entries holding 3 and 5 renderers.
    for (const MapBuildingTemplateData::AudienceData& level : audience) {
        BuildingOpenTheater::OpenTheaterFrogSprite seats;
        seats.LevelBuilding = level.LevelBuilding;
        for (const VisitorTemplateData& seat : level.FrogSprites) {
            // Every figure has the same object name, so the renderer pointers collected below are
            // what tells seats and levels apart.
            Engine::SceneObject& figure = root.CreateChild("Audience");
            figure.SetLocalPosition(seat.LocalPosition);
            auto& frog = figure.AddComponent<Engine::SpriteRenderer>(Engine::Sprite(
                seat.FrogSprite, {VisitorTemplates::FIGURE_PIXELS, VisitorTemplates::FIGURE_PIXELS}));
            frog.SetSortingLayer(MapObjectTemplates::OBJECTS_SORTING_LAYER);
            frog.SetOrderInLayer(VisitorTemplates::ORDER_IN_LAYER);
            seats.FrogSprites.push_back(&frog);
        }
        levels.push_back(std::move(seats));
    }
    return levels;
}

}  // namespace

// The prefix keeps a building and a decoration with the same variant ID apart in the registry:
// "oak" becomes "MapBuilding_oak" here and "MapDecoration_oak" below. Register looks templates up
// by these same names.
std::string MapObjectTemplates::BuildingTemplateName(const std::string& variantID) {
    return "MapBuilding_" + variantID;
}

std::string MapObjectTemplates::DecorationTemplateName(const std::string& variantID) {
    return "MapDecoration_" + variantID;
}

MapBuilding* MapObjectTemplates::AddBuildingClass(Engine::SceneObject& object, std::string_view className) {
    for (const auto& [name, factory] : ClassFactories()) {
        if (name == className) {
            return factory(object);
        }
    }
    // The object is left as it was, without a building component, and the caller has to handle the
    // null.
    Engine::Log::Error("Unknown building class: " + std::string(className));
    return nullptr;
}

std::optional<Engine::ObjectTemplate> MapObjectTemplates::Building(const MapBuildingTemplateData& data,
                                                                   const SO_ID* sfxOnShowObjectInfo) {
    if (!data.VariantID) {
        Engine::Log::Error("A building template has no variant");
        return std::nullopt;
    }
    // Checking the class name now makes bad content fail when the template is made, with the
    // variant in the log, instead of each time an object is built.
    bool known = false;
    for (const auto& entry : ClassFactories()) {
        known = known || entry.first == data.Template;
    }
    if (!known) {
        Engine::Log::Error("Unknown building class: " + data.Template + " (" + data.VariantID->ID + ")");
        return std::nullopt;
    }
    // The build function runs later and possibly many times, so it captures copies of these fields
    // and no reference to data. The variant and the sound are still captured as pointers and must
    // outlive the template.
    const SO_BuildingID* variant = data.VariantID;
    const std::string className = data.Template;
    const Engine::Vec2Int footprint = data.Footprint;
    const std::vector<MapBuildingTemplateData::AudienceData> audience = data.Audience;
    Engine::ObjectTemplate result;
    result.name = BuildingTemplateName(variant->ID);
    result.build = [variant, className, footprint, audience, sfxOnShowObjectInfo](
                       Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
        // The object carries the bare variant ID as its name; the prefixed name belongs to the
        // template alone.
        MapObjectParts parts = MakeParts(scene, parent, variant->ID, footprint);
        if (MapBuilding* building = AddBuildingClass(*parts.root, className)) {
            building->Assemble(variant, parts.picture, parts.grid, footprint, sfxOnShowObjectInfo);
            // Audience data authored for any other class is ignored.
            if (auto* theater = dynamic_cast<BuildingOpenTheater*>(building)) {
                theater->SetAudience(MakeAudience(*parts.root, audience));
            }
        }
        return *parts.root;
    };
    return result;
}

// Unlike Building, this always returns a template: a missing variant gives an empty ID after the
// prefix, and missing general data leaves a default sprite. Register skips entries without a
// variant before calling it.
Engine::ObjectTemplate MapObjectTemplates::Decoration(const MapDecorationTemplateData& data,
                                                      const SO_DecorationGeneralData* general,
                                                      const SO_ID* sfxOnShowObjectInfo) {
    const SO_DecorationID* variant = data.VariantID;
    const std::string name = variant ? variant->ID : std::string();
    constexpr int cell = int(Engine::Sprite::DEFAULT_PIXELS_PER_UNIT);
    Engine::Sprite picture;
    if (general) {
        // The headroom is added once, whatever the footprint's height: a 2 by 3 footprint gives a
        // picture 2 * cell wide and 3 * cell + PICTURE_HEADROOM_PIXELS tall.
        picture = Engine::Sprite(
            general->Icon,
            {data.Footprint.x * cell, data.Footprint.y * cell + MapDecoration::PICTURE_HEADROOM_PIXELS});
    }
    Engine::ObjectTemplate result;
    result.name = DecorationTemplateName(name);
    result.build = [data, variant, name, picture, sfxOnShowObjectInfo](
                       Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
        MapObjectParts parts = MakeParts(scene, parent, name, data.Footprint);
        parts.picture->SetSprite(picture);
        // Offset and scale go on the picture child, so adjusting the artwork does not move or
        // resize the root that holds the footprint.
        parts.picture->Object().SetLocalPosition(data.SpriteOffset);
        parts.picture->Object().SetLocalScale(data.SpriteScale);
        // Visitor figures are made anew in each build, so no two decorations share them.
        std::vector<VisitorTemplates*> visitors;
        for (const VisitorTemplateData& figure : data.FrogVisitorsTemplates) {
            visitors.push_back(&VisitorTemplates::Create(*parts.root, figure));
        }
        auto& decoration = parts.root->AddComponent<MapDecoration>();
        decoration.Assemble(variant, parts.picture, parts.grid, data.Footprint, std::move(visitors),
                            sfxOnShowObjectInfo);
        return *parts.root;
    };
    return result;
}

// Returns how many building and decoration templates were added. Names already registered are
// skipped, so the first entry for a variant wins and a repeated call adds only what is still
// absent.
int MapObjectTemplates::Register(Engine::TemplateRegistry& registry, const SO_BuildingStaticDatas& buildings,
                                 const SO_DecorationStaticData& decorations, const Sounds& sounds) {
    int added = 0;
    for (const MapBuildingTemplateData& data : buildings.BuildingTemplateTemplates) {
        if (!data.VariantID || registry.Contains(BuildingTemplateName(data.VariantID->ID))) {
            continue;
        }
        // An entry with an unknown class is logged by Building and left out of the count, and the
        // loop carries on with the rest.
        if (auto t = Building(data, sounds.sfxOnShowBuildingInfo)) {
            registry.Register(std::move(*t));
            ++added;
        }
    }
    for (const MapDecorationTemplateData& data : decorations.MapDecorationTemplates) {
        if (!data.VariantID || registry.Contains(DecorationTemplateName(data.VariantID->ID))) {
            continue;
        }
        registry.Register(Decoration(data, decorations.GetBuildingDataByID(data.VariantID->ID),
                                     sounds.sfxOnShowDecorationInfo));
        ++added;
    }
    // A bank's claim indicator is named by its effect; the scene makes a fresh one per bank.
    for (const SO_BuildingGeneralData* general : buildings.BuildingDatas) {
        // The cast gives null for a missing effect as well as for one of another kind, so only
        // bank deposits pass the test below.
        const auto* bank =
            general ? dynamic_cast<const SO_BuildingUniqueFunctionData_BankDeposit*>(general->UniqueEffect)
                    : nullptr;
        // Banks naming the same indicator share one template, and indicators are not included in
        // the returned count.
        if (bank && !bank->IncomeIndicator.empty() && !registry.Contains(bank->IncomeIndicator)) {
            registry.Register(BuildingBank::ClaimIndicatorTemplate(bank->IncomeIndicator));
        }
    }
    return added;
}

// Registers the same templates with default Sounds, for callers that have no info panel sounds to
// supply.
int MapObjectTemplates::Register(Engine::TemplateRegistry& registry, const SO_BuildingStaticDatas& buildings,
                                 const SO_DecorationStaticData& decorations) {
    return Register(registry, buildings, decorations, Sounds{});
}

}  // namespace Mirewick::World
