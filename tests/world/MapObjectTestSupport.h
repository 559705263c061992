#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "buildings/CraftingController.h"
#include "buildings/IdleIncomeIndicator.h"
#include "buildings/PanelObjectInfo.h"
#include "buildings/SO_BuildingGeneralData.h"
#include "buildings/SO_BuildingStaticDatas.h"
#include "buildings/SO_DecorationGeneralData.h"
#include "buildings/SO_DecorationStaticData.h"
#include "core/StaticInterface.h"
#include "engine/DateTime.h"
#include "engine/SceneObject.h"
#include "persistence/SO_PlayerItemData.h"
#include "time/IRuntimeTimerController.h"
#include "world/SO_BuildingID.h"
#include "world/SO_DecorationID.h"

namespace MapObjectTest {

using Engine::DateTime;
using Engine::Vec2Int;

inline const DateTime NOW = *DateTime::FromParts(2024, 6, 1, 12, 0, 0);

/// The game clock at a fixed time and runtime second, registered while it lives.
class FakeClock : public Mirewick::IRuntimeTimerController {
public:
    // The two times are independent: moving `now` leaves `runtime` at 100, so a test that lets
    // time pass sets both if the code it drives reads both.
    DateTime now = NOW;
    std::int32_t runtime = 100;

    FakeClock() { Mirewick::StaticInterface::RuntimeTimerController = this; }
    ~FakeClock() override {
        // Clears the slot only while it still holds this clock. If clock B was made after clock A,
        // destroying A leaves B registered; destroying B first leaves no clock, as the constructor
        // doesn't remember the one it replaced.
        if (Mirewick::StaticInterface::RuntimeTimerController == this) {
            Mirewick::StaticInterface::RuntimeTimerController = nullptr;
        }
    }
    bool IsInitializeData() const override { return true; }
    bool IsTimeSyncron() const override { return true; }
    DateTime CurrentTime_DateTime() const override { return now; }
    std::int32_t CurrentRuntime_Second() const override { return runtime; }
    std::int32_t MaxIdleTimeInSecond() const override { return 8 * 3600; }
    // Follows `now`, so the time since the last login stays zero even after a test moves the
    // clock.
    DateTime LastPlayerLoginBefore() const override { return now; }
};

/// An income indicator whose slots, income and collection the test decides.
class FakeIncomeIndicator : public Mirewick::World::IdleIncomeIndicator {
public:
    int capacity = 3;
    std::vector<bool> slots;
    float income = 0.0f;
    bool collectable = false;
    int collected = 0;
    int deactivated = 0;
    int panelsFilled = 0;
    Engine::SceneObject* parent = nullptr;
    Engine::Vec2 position{};
    float rotation = 0.0f;

    // Counts successful collections only. `income` and `collectable` stay as they are, so a second
    // call succeeds again until the test turns `collectable` off.
    bool CollectIdleIncome() override {
        if (!collectable) {
            return false;
        }
        ++collected;
        return true;
    }
    void SetInfoPanel(Mirewick::World::PanelObjectInfo*) override { ++panelsFilled; }
    void SetPosition(Engine::SceneObject* prt, Engine::Vec2 worldPos, float rot) override {
        parent = prt;
        position = worldPos;
        rotation = rot;
    }
    std::vector<bool> GetCurrentVisitorsSlotState() override { return slots; }
    int GetVisitorCapacity() override { return capacity; }
    float GetIncomeNotClaimedYet() override { return income; }
    void DeactiveIdleIncome() override { ++deactivated; }
};

/// A crafting controller in a state the test decides; it notes what the building asked of it.
class FakeCrafting : public Mirewick::World::CraftingController {
public:
    // Shared by test and controller so that it can outlive the controller: `destroyed` is set in
    // the destructor and can only be read through a log that is still there. It must not be null.
    struct Log {
        int deactivated = 0;
        int started = 0;
        bool destroyed = false;
        Engine::Vec2 indicatorPos{};
        Mirewick::Callback onStart;
    };

    explicit FakeCrafting(std::shared_ptr<Log> log) : _log(std::move(log)) {}
    ~FakeCrafting() override { _log->destroyed = true; }

    bool processing = false;
    std::optional<Mirewick::PlayerItemTransmissionData> item;
    double finishRuntime = 0.0;

    // Keeps the first callback, so a test can call `onStart` itself to play the beginning of a
    // craft; the other two are dropped.
    void SetCraftingEventCallbacks(Mirewick::Callback onStart, Mirewick::Callback,
                                   Mirewick::Callback) override {
        _log->onStart = std::move(onStart);
    }
    // A plain function that returns an empty routine, so the start and the position are logged at
    // the call itself and not over later frames.
    Engine::Routine StartInitialize(Engine::SceneObject*, Engine::Vec2 pos, float) override {
        ++_log->started;
        _log->indicatorPos = pos;
        return {};
    }
    void DeactiveCraftingController() override { ++_log->deactivated; }
    bool IsProcess() const override { return processing; }
    std::optional<Mirewick::PlayerItemTransmissionData> CurrentItemOnCraft() const override { return item; }
    double CurrentCraftingFinishInRuntime() const override { return finishRuntime; }

private:
    std::shared_ptr<Log> _log;
};

/// Notes every setter an object calls while it fills the panel.
class FakePanel : public Mirewick::World::PanelObjectInfo {
public:
    Engine::Sprite icon;
    std::string title;
    std::string level;
    std::string value;
    // Held as void* so that buildings and decorations share one field. Compare it with a
    // MapBuilding* or MapDecoration*, as a pointer to a base of theirs may hold another address.
    void* modify = nullptr;
    void* upgrade = nullptr;
    void* destroy = nullptr;
    Mirewick::World::CraftingController* crafting = nullptr;
    // Never reset, and filling the panel again doesn't clear the other fields either, so a fresh
    // panel is needed to see what one fill leaves out.
    bool craftingTabOpened = false;

    void SetIcon(const Engine::Sprite& s) override { icon = s; }
    void SetTitle(const std::string& t) override { title = t; }
    void SetLevel(const std::string& l) override { level = l; }
    void SetValue(const std::string& v) override { value = v; }
    void SetModifyButton(Mirewick::World::MapBuilding* b) override { modify = b; }
    void SetModifyButton(Mirewick::World::MapDecoration* o) override { modify = o; }
    void SetUpgradeButton(Mirewick::World::MapBuilding* b) override { upgrade = b; }
    void SetDestroyButton(Mirewick::World::MapBuilding* b) override { destroy = b; }
    void SetDestroyButton(Mirewick::World::MapDecoration* o) override { destroy = o; }
    void SetCraftingUI(Mirewick::World::CraftingController* c) override { crafting = c; }
    void OpenCraftingPanel() override { craftingTabOpened = true; }
};

/// A small catalogue: a 2 × 2 café with three levels (it crafts tea from level 2), a 1 × 1
/// stone works with one level, and a 1 × 1 toadstool decoration with two visitor figures.
struct Content {
    // The tables below hold the addresses of these members, so a Content must outlive whatever
    // reads them and must not be copied: the copy's tables would point into the original.
    Mirewick::SO_BuildingID cafe{"Cafe", "Lily Cafe"};
    Mirewick::SO_BuildingID stone{"Stone", "Stone Works"};
    Mirewick::SO_DecorationID mushroom{"Mushroom", "Toadstool"};
    Mirewick::SO_BuildingID decorationDestination{"Decoration_Visit", "Decorations"};
    Mirewick::SO_PlayerItemData tea;
    Mirewick::SO_PlayerItemData bread;
    Mirewick::SO_BuildingGeneralData cafeData;
    Mirewick::SO_BuildingGeneralData stoneData;
    Mirewick::SO_DecorationGeneralData mushroomData;
    Mirewick::SO_BuildingStaticDatas buildings;
    Mirewick::SO_DecorationStaticData decorations;

    static constexpr double CAFE_LEVEL_1_TIME = 60.0;
    static constexpr double CAFE_LEVEL_2_TIME = 300.0;
    static constexpr std::int32_t CAFE_LEVEL_2_PRICE = 800;

    Content() {
        using Mirewick::PaymentCurrency;
        tea.Item_ID = "Tea";
        bread.Item_ID = "Bread";
        // Levels differ in number, time, price and icon alone. Offsets, rotation and the three
        // visitors, at x 0, 0.3 and 0.6, are the same for each level.
        auto level = [](int lvl, double time, std::int32_t price, const std::string& icon) {
            Mirewick::SO_BuildingDataPerLevel data;
            data.Level = lvl;
            data.ConstructionTime = time;
            data.Prices = {PaymentCurrency{PaymentCurrency::Currency_ID::Pebbles, price}};
            data.BuildingIcon = icon;
            data.SpriteOffset = {0.5f, 0.875f, 0.0f};
            data.IncomeIndicatorPositionOffset = {0.5f, 2.0f, 0.0f};
            data.IncomeIndicatorRotation = 10.0f;
            data.CraftingIndicatorPositionOffset = {1.0f, 2.5f, 0.0f};
            for (int i = 0; i < 3; ++i) {
                data.FrogVisitorsTemplates.push_back(
                    {"frogs/frog_visitor.svg", {0.3f * float(i), -0.25f, 0.0f}});
            }
            return data;
        };
        cafeData.VariantID = &cafe;
        cafeData.DataPerLevels = {level(1, CAFE_LEVEL_1_TIME, 1500, "buildings/Cafe_1.svg"),
                                  level(2, CAFE_LEVEL_2_TIME, CAFE_LEVEL_2_PRICE, "buildings/Cafe_2.svg"),
                                  level(3, 900.0, 2000, "buildings/Cafe_3.svg")};
        Mirewick::CraftingBuildingData brewTea;
        brewTea.ItemCollected = {&tea, 1};
        // Index 1 is level 2. This has to follow the assignment of DataPerLevels, which replaces
        // the whole list. Level 1 gets no recipe.
        cafeData.DataPerLevels[1].CraftingDatas = {brewTea};
        Mirewick::CraftingBuildingData bakeBread;
        bakeBread.ItemCollected = {&bread, 2};
        // Bread goes in front, so tea moves from index 0 at level 2 to index 1 at level 3: a
        // recipe index doesn't carry over between levels.
        cafeData.DataPerLevels[2].CraftingDatas = {bakeBread, brewTea};

        stoneData.VariantID = &stone;
        stoneData.DataPerLevels = {level(1, 30.0, 500, "buildings/StoneWorks_1.svg")};

        buildings.BuildingTemplateTemplates = {{&cafe, "BuildingCafe", {2, 2}},
                                               {&stone, "BuildingStone", {1, 1}}};
        buildings.BuildingDatas = {&cafeData, &stoneData};

        mushroomData.VariantID = &mushroom;
        mushroomData.Icon = "decorations/Mushroom.svg";
        mushroomData.AffectionPoint = 15;
        Mirewick::MapDecorationTemplateData mushroomTemplate;
        mushroomTemplate.VariantID = &mushroom;
        mushroomTemplate.SpriteOffset = {0.0f, 0.25f, 0.0f};
        mushroomTemplate.FrogVisitorsTemplates = {{"frogs/frog_visitor.svg", {-0.3f, 0.0f, 0.0f}},
                                                  {"frogs/frog_idle_teal.svg", {0.3f, 0.0f, 0.0f}}};
        decorations.MapDecorationTemplates = {mushroomTemplate};
        decorations.DecorationDataCollections = {&mushroomData};
        decorations.SO_Destination = &decorationDestination;
    }
};

/// An 8 × 8 town whose cells are all open.
struct TownScene : GridTest::GridScene {
    TownScene() { Load({GridTest::Region({0, 0}, {8, 8})}); }

    // The flag and the object are set separately, so both are checked. The cell is used without a
    // null check, so `pos` must lie in the town.
    bool IsFree(Vec2Int pos) { return Cell(pos)->IsAvailable() && Cell(pos)->GetMapObject() == nullptr; }
    bool AllFree(const std::vector<Vec2Int>& cells) {
        for (Vec2Int c : cells) {
            if (!IsFree(c)) {
                return false;
            }
        }
        return true;
    }
    /// Every cell is unavailable and points at `obj`.
    bool AllTakenBy(const std::vector<Vec2Int>& cells, Mirewick::World::IMapObject* obj) {
        // Not the opposite of AllFree: a footprint with one taken cell out of four fails both
        // checks, and an empty list passes both.
        for (Vec2Int c : cells) {
            if (Cell(c)->IsAvailable() || Cell(c)->GetMapObject() != obj) {
                return false;
            }
        }
        return true;
    }
};

// Goes row by row from the pivot, the lowest corner: pivot (2, 3) with size (2, 2) gives (2, 3),
// (3, 3), (2, 4), (3, 4).
inline std::vector<Vec2Int> Footprint(Vec2Int pivot, Vec2Int size) {
    std::vector<Vec2Int> cells;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            cells.push_back(pivot + Vec2Int{x, y});
        }
    }
    return cells;
}

}  // namespace MapObjectTest
