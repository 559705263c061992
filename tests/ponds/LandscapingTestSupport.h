/*
 * Wires the panel's parts together once for the pond tests and gives them short ways to press,
 * draw and read. The constructor fills in the builder's references, builds the view, creates the
 * drawing surface and the manager from it, and last subscribes the logs, so events raised during
 * setup are not noted. Purchases and deletions come back through static events, change `records`,
 * and go on to the builder, which loads or refits the ponds. The wallet and the tile-count hook
 * are static too, so the destructor has to release them before the next town is made.
 */
#pragma once

// The landscaping panel in a small town: the real map object builder, drawing surface and pond
// panel (built by the shipped view) over an open 8 × 8 town seen whole by the world camera, a
// wallet, and a stand-in for the save layer that keeps one pond record per variant and has the
// builder load or refit the pond, as the player data manager does.

#include <memory>
#include <string>
#include <vector>

#include "PondTestSupport.h"
#include "core/LandscapingBuilderEvents.h"
#include "core/PlayerDataEvents.h"
#include "engine/Camera2D.h"
#include "engine/Physics2D.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "persistence/PlayerCurrencyData.h"
#include "persistence/PlayerPondData.h"
#include "persistence/PlayerWallet.h"
#include "ponds/LandscapingDrawBuilder.h"
#include "ponds/LandscapingManager.h"
#include "ponds/LandscapingPanelView.h"
#include "shop/GridShopSlot.h"
#include "world/CameraController.h"
#include "world/IBaseGround.h"
#include "world/MapBuilderConstructorTemplate.h"
#include "world/MapObjectBuilder.h"

namespace PondTest {

using Mirewick::World::LandscapingDrawBuilder;
using Mirewick::World::LandscapingManager;
using Mirewick::World::MapObjectBuilder;
using Mirewick::World::MapPond;
using Mirewick::World::PlayerPondData;
using DrawMode = LandscapingDrawBuilder::DrawMode;

// The arguments of one floating text event, kept so a test can check where a text appeared as well
// as what it said.
struct FloatingText {
    std::string text;
    Vec2 position;
    Mirewick::FloatingTextObj::Position_State where;
    Mirewick::FloatingTextObj::Text_State state;
};

// The scene belongs to the base class, so it exists before the member initialisers below add
// objects to it. Those run in order of declaration: `cameraObject` must stay ahead of the two
// components created on it.
struct LandscapingTown : MapObjectTest::TownScene {
    static constexpr float DT = 1.0f / 60.0f;

    MapObjectTest::FakeClock clock;
    MapObjectTest::Content buildings;
    PondContent content;
    FrogLayer frogs;
    TownLog town;
    // The IDs double as the words that tests look for in `sounds`.
    Mirewick::SO_ID placedSound{"Placed"};
    Mirewick::SO_ID cancelSound{"Cancel"};
    Mirewick::SO_ID destroyedSound{"Destroyed"};
    Mirewick::SO_ID openSound{"Open"};
    Mirewick::SO_ID closeSound{"Close"};
    Mirewick::SO_ID selectedSound{"Selected"};
    Mirewick::PlayerCurrencyData currency;

    Engine::Physics2D& physics = scene.CreateObject("Physics").AddComponent<Engine::Physics2D>();
    Engine::SceneObject& cameraObject = scene.CreateObject("WorldCamera");
    Engine::Camera2D& camera = cameraObject.AddComponent<Engine::Camera2D>(6.0f);
    Mirewick::World::CameraController& cameraController =
        cameraObject.AddComponent<Mirewick::World::CameraController>(Vec2{-20, -20}, Vec2{20, 20}, 2.0f,
                                                                     10.0f);
    Engine::SceneObject& canvas = scene.CreateObject("Canvas");
    Engine::UiButton* openButton = nullptr;

    MapObjectBuilder* builder = nullptr;
    LandscapingDrawBuilder* drawing = nullptr;
    LandscapingManager* manager = nullptr;

    // The save layer's records, and what it was told.
    std::vector<std::shared_ptr<PlayerPondData>> records;
    // Runs parallel to `records`: ponds[i] is the pond on the map for records[i]. Both grow
    // together in Purchased and nothing is taken out, so an index stays good for the whole test.
    std::vector<MapPond*> ponds;
    // The batches as they arrived with the event, not the merged state; that is in `records`.
    std::vector<std::shared_ptr<PlayerPondData>> purchases;
    std::vector<std::vector<Vec2Int>> deletions;
    std::vector<FloatingText> texts;
    std::vector<bool> landscapingMode;
    std::vector<bool> editingMode;
    std::vector<std::string> sounds;
    // Kept as a member so the handlers, which capture `this`, are bound to the town's lifetime.
    std::vector<Engine::Subscription> listening;

    explicit LandscapingTown(std::int32_t pebbles = 1000) {
        // Fixes the pixel space that ScreenOf answers in, so tests can also name points near the
        // edges by number.
        camera.SetPixelViewport({0, 0, 1000, 1000});
        cameraObject.SetLocalPosition({0, 0, -10});
        currency.PlayerPebbles = pebbles;
        Mirewick::PlayerWallet::Initialize(currency);
        using Data = Mirewick::World::PlayerDataEvents;
        // A variant without a record counts as 0 tiles, which makes its next tile the first one,
        // at the base price.
        Data::GetDataPlayerPondTileCountInData = [this](const std::string& id) {
            const PlayerPondData* r = Record(id);
            return r ? int(r->PondSize) : 0;
        };

        Mirewick::World::MapBuilderConstructorTemplate::Register(scene);
        builder = &scene.CreateObject("MapObjectBuilder").AddComponent<MapObjectBuilder>();
        // A reference into the builder, so the assignments below write to it directly. They must
        // be finished before Initialize is called.
        MapObjectBuilder::References& refs = builder->Refs();
        grid->SetPondTilesStaticData(&content.ponds);
        refs.mapGridSystem = grid;
        refs.buildingStaticData = &buildings.buildings;
        refs.decorationStaticData = &buildings.decorations;
        refs.sfxOnBuildingPlaced = &placedSound;
        refs.sfxOnCancelPlaced = &cancelSound;
        refs.sfxOnBuildingDestroyed = &destroyedSound;
        refs.pondsTilesStaticData = &content.ponds;
        refs.pondsShopData = &content.shop;
        refs.tileDeletSelectedTemplate = Mirewick::World::LandscapingPanelView::TileSelectorTemplate();
        refs.pondFrogCalls = frogs.Calls();
        builder->Initialize();

        openButton = &canvas.CreateChild("_openLandscapingButton").AddComponent<Engine::UiButton>();
        // Build returns two sets of references, one for the drawing surface and one for the
        // manager. The lines below add what comes from the town: builder, shop data, sounds and
        // the tutorial callback.
        auto view = Mirewick::World::LandscapingPanelView::Build(canvas, openButton);
        view.manager.objectBuilder = builder;
        view.manager.pondsShopData = &content.shop;
        view.manager.sfxOnOpenUI = &openSound;
        view.manager.sfxOnCloseUI = &closeSound;
        view.manager.sfxOnItemSelected = &selectedSound;
        view.manager.onBuildPondTutorialFinished = [this] { ++tutorialsFinished; };
        drawing =
            &canvas.CreateChild("LandscapingDrawBuilder").AddComponent<LandscapingDrawBuilder>(view.drawing);
        // `view.manager` is moved from here, so its fields have to be filled in beforehand.
        manager = &canvas.CreateChild("LandscapingManager")
                       .AddComponent<LandscapingManager>(std::move(view.manager));
        drawing->Initialize();

        using Events = Mirewick::StaticEventsManager;
        listening.push_back(Events::OnPondPurchased.Subscribe([this](auto record) { Purchased(record); }));
        listening.push_back(Events::OnDeletedPond.Subscribe([this](const std::vector<Vec2Int>& cells) {
            deletions.push_back(cells);
            for (std::size_t i = 0; i < records.size(); ++i) {
                // RemoveTiles reports how many of the cells were in this record, so ponds that
                // lost nothing are not refitted.
                if (records[i]->RemoveTiles(cells) > 0) {
                    builder->UpdatePlayerPond(ponds[i], *records[i], false);
                }
            }
        }));
        listening.push_back(Events::ShowingFloatingText.Subscribe(
            [this](const std::string& t, Vec2 p, auto where, auto state) {
                texts.push_back({t, p, where, state});
            }));
        listening.push_back(
            Events::OnLandscapingMode.Subscribe([this](bool on) { landscapingMode.push_back(on); }));
        listening.push_back(
            Events::OnEditingModeStateChanged.Subscribe([this](bool on) { editingMode.push_back(on); }));
        // The event may carry a null sound; it is noted as "none" so the log keeps its place in
        // the order.
        listening.push_back(Events::PlaySoundEffect.Subscribe(
            [this](const Mirewick::SO_ID* s) { sounds.push_back(s ? s->ID : "none"); }));
        // Runs one frame, so a test begins with a scene that has already been stepped.
        scene.Step(DT);
    }
    // Both the wallet and the hook outlive this object: the wallet was given `currency`, and the
    // hook captures `this`.
    ~LandscapingTown() {
        Mirewick::PlayerWallet::Release(currency);
        Mirewick::World::PlayerDataEvents::GetDataPlayerPondTileCountInData = nullptr;
    }
    // The handlers hold the address of this object; a copy would have its own logs while the
    // events still filled the first one's.
    LandscapingTown(const LandscapingTown&) = delete;

    int tutorialsFinished = 0;

    // The pointer is owned by `records`, and null means that no pond of this variant has been
    // bought.
    PlayerPondData* Record(const std::string& id) {
        for (const auto& r : records) {
            if (r->VariantsID == id) {
                return r.get();
            }
        }
        return nullptr;
    }
    /// The save layer's side of a purchase: merge into the variant's record, then load or refit.
    void Purchased(const std::shared_ptr<PlayerPondData>& record) {
        purchases.push_back(record);
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i]->VariantsID == record->VariantsID) {
                // The pond on the map has the current count, so it is copied into the record
                // first; otherwise the refit would work from an older number.
                records[i]->FrogSpawnedCount = ponds[i]->FrogSpawnedCount();
                records[i]->AppendTiles(*record);
                builder->UpdatePlayerPond(ponds[i], *records[i], true);
                return;
            }
        }
        // A copy, so that later merges into the record do not change the batch kept in
        // `purchases`.
        records.push_back(std::make_shared<PlayerPondData>(*record));
        ponds.push_back(builder->LoadObject(*records.back()));
    }

    // Uses the camera's present position, so a cell's point has to be asked for again after a pan.
    Vec2 ScreenOf(Vec2Int cell) { return camera.WorldToScreen(Cell(cell)->GetWorldPosition()); }
    /// One press on the drawing surface through these cells, in order, then a release.
    void Stroke(std::initializer_list<Vec2Int> cells) {
        // Calls the surface directly, without pointer input or hit testing, and gives one point
        // per cell. The same cell twice in a row is handed out once; two calls of Stroke hand it
        // out twice.
        drawing->OnPointerDown();
        for (Vec2Int c : cells) {
            drawing->CheckingGrid(ScreenOf(c), DT);
        }
        drawing->OnPointerUp();
        scene.Step(DT);
    }
    // Raises the click without a pointer position, so nothing tests whether the button is covered
    // or on screen. The button must not be null.
    void Tap(Engine::UiButton* button) { button->OnClick.Invoke(); }
    Engine::UiButton* Button(const std::string& name) {
        Engine::SceneObject* o = scene.Find(name);
        return o ? o->GetComponent<Engine::UiButton>() : nullptr;
    }
    Mirewick::GridShopSlot* Slot(const std::string& variant) {
        for (Mirewick::GridShopSlot* s : manager->PondSlots()) {
            // Slots are told apart by the name of their object, the variant's ID after a fixed
            // prefix.
            if (s->Object().Name() == "PondSlot_" + variant) {
                return s;
            }
        }
        return nullptr;
    }
    std::string TextOf(const std::string& name) {
        Engine::SceneObject* o = scene.Find(name);
        auto* t = o ? o->GetComponent<Engine::UiText>() : nullptr;
        // A missing object or text gives a readable mismatch in the test instead of a null access.
        return t ? t->Text() : "<missing>";
    }
    bool Shown(const std::string& name) {
        Engine::SceneObject* o = scene.Find(name);
        // An active object under an inactive parent counts as hidden. So does a name that is not
        // found, which is why a misspelt name would satisfy a check for "not shown".
        return o && o->IsActiveInHierarchy();
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const FloatingText& t : texts) {
            out.push_back(t.text);
        }
        return out;
    }
    // Looks at the picture on the tilemap alone; whether the cell is taken, and by what, is kept
    // separately in the grid.
    bool HasTile(Vec2Int cell) { return tiles.GetTile(cell) != nullptr; }
};

}  // namespace PondTest
