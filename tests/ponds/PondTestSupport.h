#pragma once

// What the pond tests share: the clear pond variant and its shop item, a stand-in for the frog
// layer on the frog manager's channels, and a log of what ponds ask of the town.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "engine/Channel.h"
#include "engine/Math.h"
#include "ponds/MapPond.h"
#include "ponds/SO_PondID.h"
#include "ponds/SO_PondTilesData.h"
#include "ponds/SO_PondsTilesStaticDatas.h"
#include "shop/SO_GridShopItem.h"
#include "shop/SO_ShopData.h"
#include "world/MapObjectTestSupport.h"
#include "world/SO_BuildingID.h"

namespace PondTest {

using Engine::Vec2;
using Engine::Vec2Int;
using Engine::Vec3;

/// The clear pond: a frog every 600 s, tiles at 10 Pebbles times their place in the pond; the
/// lily pond as a second variant.
struct PondContent {
    static constexpr double SECONDS_PER_FROG = 600.0;
    static constexpr std::int32_t BASE_PRICE = 10;

    Mirewick::SO_PondID clear{"clear", "Clear Pond"};
    Mirewick::SO_PondID lily{"lily", "Lily Pond"};
    Mirewick::SO_BuildingID destination{"Building_001", "Pond"};
    Mirewick::SO_ID infoSound{"Show_Pond_Info"};
    Mirewick::SO_PondTilesData clearData;
    Mirewick::SO_PondTilesData lilyData;
    Mirewick::SO_PondsTilesStaticDatas ponds;
    std::unique_ptr<Mirewick::SO_GridShopItem> clearItem;
    std::unique_ptr<Mirewick::SO_GridShopItem> lilyItem;
    Mirewick::SO_ShopData shop;

    PondContent() {
        using Mirewick::PaymentCurrency;
        clearData.PondID = &clear;
        clearData.TilesRules = Engine::RuleTile::FromMaskSet("clear", "ponds/clear");
        clearData.TimePerFrogSpawn = SECONDS_PER_FROG;
        clearData.FrogSprite = "frogs/frog_swim.svg";
        clearData.Prices = {PaymentCurrency{PaymentCurrency::Currency_ID::Pebbles, BASE_PRICE}};
        clearData.SFXOnShowObjectInfo = &infoSound;
        lilyData.PondID = &lily;
        lilyData.TilesRules = Engine::RuleTile::FromMaskSet("lily", "ponds/lily");
        lilyData.TimePerFrogSpawn = 60.0;
        lilyData.Prices = {PaymentCurrency{PaymentCurrency::Currency_ID::Pebbles, 100}};
        ponds.PondsTiles = {&clearData, &lilyData};
        ponds.SO_Destination = &destination;
        clearItem =
            std::make_unique<Mirewick::SO_GridShopItem>(Mirewick::SO_GridShopItem::ForPond(clearData));
        lilyItem = std::make_unique<Mirewick::SO_GridShopItem>(Mirewick::SO_GridShopItem::ForPond(lilyData));
        shop.GridShopItems = {clearItem.get(), lilyItem.get()};
    }
    PondContent(const PondContent&) = delete;
};

/// Frogs are only handed around by ponds, never looked into: any distinct address will do.
struct FrogTokens {
    int tokens[8] = {};
    Frog* operator[](int i) { return reinterpret_cast<Frog*>(&tokens[i]); }
};

/// The frog layer on the frog manager's channel, answering each call with the next frog of
/// `free` (none once they run out), and the frog agent's moves a pond makes.
struct FrogLayer {
    std::vector<Frog*> free;
    int asked = 0;
    struct Trip {
        Frog* frog;
        Vec3 target;
        const Mirewick::SO_BuildingID* destination;
        Mirewick::Callback arrive;
    };
    std::vector<Trip> toPond;
    std::vector<Frog*> toWorld;

    FrogLayer() {
        StaticFrogManager::GetRandomFrogFromWorld = [this](std::function<void(Frog*)> answer) {
            ++asked;
            Frog* frog = nullptr;
            if (!free.empty()) {
                frog = free.front();
                free.erase(free.begin());
            }
            answer(frog);
        };
    }
    ~FrogLayer() { StaticFrogManager::GetRandomFrogFromWorld = nullptr; }
    FrogLayer(const FrogLayer&) = delete;

    Mirewick::World::MapPond::FrogCalls Calls() {
        return {[this](Frog* f, Vec3 target, const Mirewick::SO_BuildingID* destination,
                       Mirewick::Callback arrive) {
                    toPond.push_back({f, target, destination, std::move(arrive)});
                },
                [this](Frog* f) { toWorld.push_back(f); }};
    }
};

/// What ponds raise on the town's channels.
struct TownLog {
    std::vector<Vec2> spawned;
    std::vector<int> dispossessed;
    std::vector<Engine::Subscription> subscriptions;

    TownLog() {
        using Events = Mirewick::StaticEventsManager;
        subscriptions.push_back(
            Events::OnPondSpawnFrog.Subscribe([this](Vec2 at) { spawned.push_back(at); }));
        subscriptions.push_back(
            Events::DispossessFrog.Subscribe([this](int n) { dispossessed.push_back(n); }));
    }
};

/// Runs the clock's runtime tick `seconds` times, one second of the calendar each.
inline void Tick(MapObjectTest::FakeClock& clock, int seconds) {
    for (int i = 0; i < seconds; ++i) {
        ++clock.runtime;
        clock.now = clock.now.AddSeconds(1.0);
        Mirewick::StaticEventsManager::OnOneSecondRuntime.Invoke(clock.runtime);
    }
}

}  // namespace PondTest
