#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/ObjectTemplate.h"
#include "engine/Sprite.h"
#include "world/IMapBuilderConstructor.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick {
class IRuntimeTimerController;
class SO_ID;
}  // namespace Mirewick

namespace Mirewick::World {

class ConstructorProgressionBar;

/// The construction site that stands on a building's cells while it is being built or upgraded:
/// a marker on every covered cell, a progress bar with a countdown, and on a tap the
/// construction panel with its speed-up button.
///
/// The site counts on the game clock's runtime seconds. Its finish date is turned into a runtime
/// second once, at the start, so the time the player was away and any jump of the clock are
/// already counted; the first tick past that second finishes it, however far the clock jumped.
/// It then reports `OnConstructionFinished` (the save layer shows the real building) and
/// destroys itself. Nothing of it is saved: the building record's finish date is the only
/// state, and a new site is made at every start-up while that date lies ahead.
///
/// Actions it hands out (the panel's close action, the speed-up, the skip-time prompt's
/// purchase) may outlive it — an ad reward can arrive after the site finished on its own — and
/// then do nothing.
class MapBuilderConstructor : public Engine::Component, public IMapBuilderConstructor {
public:
    /// The site's authored pieces.
    struct Authored {
        /// One cell's construction marker.
        Engine::ObjectTemplate constructionGridTemplate;
        const SO_ID* sfxOnShowObjectInfo = nullptr;
        const SO_ID* sfxOnSkipTimeButtonClicked = nullptr;
        ConstructorProgressionBar* constructionProgressionBar = nullptr;
    };

    MapBuilderConstructor() = default;
    explicit MapBuilderConstructor(Authored authored);

    /// Starts the site (see `IMapBuilderConstructor`). The icon is shown at the building art's
    /// size for the footprint: 128 px per cell across, 128 px per cell plus 96 px of roof up.
    void Initialize(const std::string& uniqueID, const SO_BuildingID* buildingID,
                    const std::string& buildingIcon, int buildingLevel, double fullConstructionTime,
                    std::int64_t finishConstructionDate, Engine::Vec2Int singlePosition,
                    const std::vector<Engine::Vec2Int>& gridsPos) override;

    /// The runtime tick: finishes once `runtimeSecond` is past the finish, else updates the bar.
    void UpdateFinishTime(int runtimeSecond);
    /// The skip-time purchase's result: construction now ends at `resultTime`, checked on the
    /// next tick.
    void SkipTimeAction(Engine::DateTime resultTime);

    Engine::Vec2Int GetSinglePosition() const { return singlePosition; }
    int GetVariantIndex() const { return 0; }
    bool IsActiveAndOperation() const { return true; }
    bool IsDeleted() const { return false; }

    MapObjectId GetObjectId() override { return MapObjectId::Under_Construction; }
    std::vector<Engine::Vec2Int> GetGridsPosition() override { return gridsPos; }
    /// Opens the construction panel on this site.
    void OnPlayerClick() override;
    void SetPanelInfo(PanelObjectInfo* /*panel*/) override {}
    bool IsFasilityBuilding() override { return false; }
    /// Destroys the site's object, markers and bar with it.
    void DeactiveSceneObject() override;

    // Read-outs.
    const std::string& UniqueID() const { return uniqueID; }
    const SO_BuildingID* BuildingID() const { return buildingID; }
    const Engine::Sprite& BuildingIcon() const { return buildingIcon; }
    Engine::DateTime FinishConstructionDate() const { return finishConstructionDate; }
    double FinishConstructionInRuntime() const { return finishConstructionInRuntime; }
    double FullConstructionTime() const { return fullConstructionTime; }
    bool IsPanelActive() const { return isPanelActive; }
    /// Initialised and not finished yet.
    bool IsCounting() const { return _counting; }
    const std::vector<Engine::SceneObject*>& ConstructionGrids() const { return constroctionGrids; }
    /// The cell the bar hangs under.
    Engine::Vec2Int BarAnchorCell() const { return _barAnchorCell; }

protected:
    void OnDestroy() override;

private:
    void Finish();
    /// Runtime second of a date-time by the clock's current time and second.
    double ToRuntimeSecond(Engine::DateTime date) const;
    void OpenSkipTimePrompt();
    /// Closes the panel if it shows this site.
    void CloseInformationPanel();
    /// Wraps an action so that it does nothing once this site is gone.
    template <class F>
    auto WhileAlive(F action);
    static std::optional<Engine::Vec2> CellWorldPosition(Engine::Vec2Int cell);
    static void PlaySound(const SO_ID* sfx);

    Engine::ObjectTemplate constructionGridTemplate;
    const SO_ID* _sfxOnShowObjectInfo = nullptr;
    const SO_ID* _sfxOnSkipTimeButtonClicked = nullptr;
    ConstructorProgressionBar* _constructionProgressionBar = nullptr;
    Engine::Sprite buildingIcon;
    std::string uniqueID;
    const SO_BuildingID* buildingID = nullptr;
    std::vector<Engine::SceneObject*> constroctionGrids;
    Engine::Vec2Int singlePosition{};
    std::vector<Engine::Vec2Int> gridsPos;
    Engine::DateTime finishConstructionDate;
    double finishConstructionInRuntime = 0.0;
    double fullConstructionTime = 0.0;
    IRuntimeTimerController* timerController = nullptr;
    bool isPanelActive = false;

    Engine::Vec2Int _barAnchorCell{};
    bool _counting = false;
    Engine::Subscription _runtimeTick;
    /// Expires with the site; handed-out actions check it.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Mirewick::World
