/*
 * Keeps one decoration in step with the town: its scene object, the cells it occupies, its income
 * and its visitor figures. Assemble hands over the parts, the data, income and identity setters
 * fill in the rest, and SetupObject puts it on its cells and shows it. Clicks go out on a static
 * event, and SetPanelInfo fills whatever panel it is given. DeactiveSceneObject undoes the
 * placement, and SetDeleted adds the deleted mark, which SetLoadedIdentity clears.
 */
#include "world/MapDecoration.h"

#include "buildings/IdleIncomeIndicator.h"
#include "buildings/PanelObjectInfo.h"
#include "buildings/SO_DecorationGeneralData.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "core/Tr.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "world/GridObject.h"
#include "world/IBaseGround.h"
#include "world/IMapInGridSystem.h"
#include "world/SO_DecorationID.h"
#include "world/VisitorTemplates.h"

namespace Mirewick::World {

void MapDecoration::Assemble(const SO_DecorationID* variantID, Engine::SpriteRenderer* spriteRender,
                             GridObject* grid, Engine::Vec2Int footprint,
                             std::vector<VisitorTemplates*> visitors, const SO_ID* sfxOnShowObjectInfo) {
    _variantID = variantID;
    _spriteRender = spriteRender;
    _grid = grid;
    _footprint = footprint;
    visitorsTemplates = std::move(visitors);
    _sfxOnShowObjectInfo = sfxOnShowObjectInfo;
}

Engine::Vec2Int MapDecoration::MatrixPosition() const {
    return _grid ? _grid->MatrixPos() : Engine::Vec2Int{};
}

// The picture is sized from the footprint rather than read from the renderer: at 128 pixels per
// unit a 2 by 1 footprint gives 256 by 192, the last 64 being headroom. Until data is set it falls
// back to the renderer's sprite, or to an empty one.
Engine::Sprite MapDecoration::IconSprite() const {
    if (!decorationGeneralData) {
        return _spriteRender ? _spriteRender->GetSprite() : Engine::Sprite();
    }
    constexpr int cell = int(Engine::Sprite::DEFAULT_PIXELS_PER_UNIT);
    return Engine::Sprite(decorationGeneralData->Icon,
                          {_footprint.x * cell, _footprint.y * cell + PICTURE_HEADROOM_PIXELS});
}

// Placement comes first, because the cells recorded below are read back from the grid object.
// Positions without a cell are skipped.
void MapDecoration::SetupObject(Engine::Vec2Int matrixPos) {
    if (_grid) {
        _grid->PlacingObject(matrixPos);
    }
    // Edit mode drags the decoration itself and leaves its picture on the grid's layer; standing
    // on the map it sorts with the other map objects again.
    if (_spriteRender) {
        _spriteRender->SetSortingLayer(OBJECTS_SORTING_LAYER);
    }
    IMapInGridSystem* grid = StaticInterface::MapInGridSystem;
    for (Engine::Vec2Int pos : GetGridsPosition()) {
        if (IBaseGround* cell = grid ? grid->GetGridBaseByMatrix(pos) : nullptr) {
            cell->SetMapObject(this);
        }
    }
    Object().SetActive(true);
}

// Null data also clears the income flag, so the flag always follows the data set last.
void MapDecoration::SetDecorationData(const SO_DecorationGeneralData* data) {
    decorationGeneralData = data;
    _isFasilityBuilding = data && data->IncomeData.IsIdleIncomeActive;
}

// A null indicator detaches the income, and the routine is then never started.
void MapDecoration::SetFasilityIncome(IdleIncomeIndicator* indicator, Engine::Routine enumerator) {
    idleIncome = indicator;
    if (!indicator) {
        return;
    }
    const Engine::Vec3 position = Object().WorldPosition();
    indicator->SetPosition(&Object(), {position.x, position.y}, 0.0f);
    StartRoutine(std::move(enumerator));
}

void MapDecoration::SetUniqueID(const std::string& uniqueID) {
    worldUniqueID = uniqueID;
    isActiveInMap = true;
}

void MapDecoration::SetLoadedIdentity(const std::string& uniqueID) {
    SetUniqueID(uniqueID);
    isDeleted = false;
}

std::vector<Engine::Vec2Int> MapDecoration::GetGridsPosition() {
    return _grid ? _grid->GetGridsPosition() : std::vector<Engine::Vec2Int>{};
}

bool MapDecoration::IsFasilityBuilding() {
    return _isFasilityBuilding;
}

// `count` is the figure's index from zero. Both limits apply: with a capacity of 3 but two
// figures, only 0 and 1 pass.
void MapDecoration::OnFrogVisit(int count, bool isActive) {
    if (!idleIncome || count < 0 || count >= idleIncome->GetVisitorCapacity() ||
        std::size_t(count) >= visitorsTemplates.size()) {
        return;
    }
    visitorsTemplates[count]->SetActive(isActive);
}

std::vector<Engine::Sprite> MapDecoration::GetFrogsSprites() const {
    std::vector<Engine::Sprite> sprites;
    sprites.reserve(visitorsTemplates.size());
    for (const VisitorTemplates* figure : visitorsTemplates) {
        sprites.push_back(figure->FrogSprite());
    }
    return sprites;
}

void MapDecoration::OnPlayerClick() {
    StaticEventsManager::OnPlayerInputClickObject.Invoke(this);
}

void MapDecoration::SetPanelInfo(PanelObjectInfo* panel) {
    if (!panel) {
        return;
    }
    panel->SetModifyButton(this);
    panel->SetDestroyButton(this);
    panel->SetIcon(IconSprite());
    panel->SetTitle(_variantID ? Tr(_variantID->DecorationName) : std::string());
    panel->SetLevel(std::to_string(decorationGeneralData ? decorationGeneralData->AffectionPoint : 0));
    panel->SetValue(Tr(MapObjectIdName(GetObjectId())));
    panel->SetDescription(Tr(DECORATION_DESCRIPTION));
    // The flag comes from the data while the indicator is attached separately, and
    // DeactiveSceneObject drops the indicator but leaves the flag, so both are tested.
    if (_isFasilityBuilding && idleIncome) {
        idleIncome->SetInfoPanel(panel);
    }
    if (_sfxOnShowObjectInfo) {
        StaticEventsManager::PlaySoundEffect.Invoke(_sfxOnShowObjectInfo);
    }
}

void MapDecoration::DeactiveSceneObject() {
    // A decoration off the map must not go on calling frogs to where it stood; loading it again
    // gives it a fresh income.
    if (idleIncome) {
        idleIncome->DeactiveIdleIncome();
        // With the pointer gone, OnFrogVisit ignores visits that still arrive.
        idleIncome = nullptr;
    }
    isActiveInMap = false;
    Object().SetActive(false);
    if (_grid) {
        _grid->CancelPlacement();
    }
}

void MapDecoration::SetDeleted() {
    DeactiveSceneObject();
    // Deactivating alone leaves this mark as it was, so a decoration can be off the map without
    // counting as deleted.
    isDeleted = true;
}

}  // namespace Mirewick::World
