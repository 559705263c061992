#pragma once

// What the economy's tests share: a save store in a fresh folder, a wallet and a backpack the
// test fills, a game clock whose time, runtime second and readiness the test moves, and a host
// component for the features' start-up routines.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/DateTime.h"
#include "engine/Scene.h"
#include "persistence/PlayerBackpackData.h"
#include "persistence/PlayerCurrencyData.h"
#include "persistence/PlayerWallet.h"
#include "persistence/SO_PlayerItemData.h"
#include "persistence/SaveTestSupport.h"
#include "persistence/StaticJsonPrefs.h"
#include "persistence/StaticPlayerBackpack.h"
#include "time/IRuntimeTimerController.h"

namespace EconomyTest {

using Engine::DateTime;

inline const DateTime START = *DateTime::FromParts(2024, 6, 1, 12, 0, 0);

/// The game clock: calendar time and runtime second move together through `Pass`; a restart
/// begins a new count at a new time.
class Clock : public Mirewick::IRuntimeTimerController {
public:
    DateTime now = START;
    std::int32_t runtime = 0;
    bool ready = true;
    /// When the previous visit to the game saved.
    DateTime last = START;
    std::int32_t idleCapSeconds = 8 * 3600;

    Clock() { Mirewick::StaticInterface::RuntimeTimerController = this; }
    ~Clock() override {
        if (Mirewick::StaticInterface::RuntimeTimerController == this) {
            Mirewick::StaticInterface::RuntimeTimerController = nullptr;
        }
    }
    bool IsInitializeData() const override { return ready; }
    bool IsTimeSyncron() const override { return true; }
    DateTime CurrentTime_DateTime() const override { return now; }
    std::int32_t CurrentRuntime_Second() const override { return runtime; }
    std::int32_t MaxIdleTimeInSecond() const override { return idleCapSeconds; }
    DateTime LastPlayerLoginBefore() const override { return last; }

    /// `seconds` of play, with one runtime tick per second as the real clock raises them.
    void Pass(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            now = now.AddSeconds(1);
            ++runtime;
            Mirewick::StaticEventsManager::OnOneSecondRuntime.Invoke(runtime);
        }
    }
    /// The game starts again `away` seconds after this moment (negative: the clock went back).
    void Restart(double away) {
        last = now;
        now = now.AddSeconds(away);
        runtime = 0;
    }
};

class Host : public Engine::Component {};

/// A fresh store, a wallet holding 1,000 Pebbles and 20 ShinyPebbles, a backpack of tea, bread
/// and honey and the channels created. Made after any scene whose set-up creates the channels.
struct EconomyState {
    Mirewick::SaveTestSupport::TempFolder folder;
    Clock clock;
    Mirewick::PlayerCurrencyData wallet;
    Mirewick::SO_PlayerItemData tea;
    Mirewick::SO_PlayerItemData bread;
    Mirewick::SO_PlayerItemData honey;
    std::vector<std::string> floatingTexts;
    std::vector<Engine::Subscription> listening;

    EconomyState() {
        Mirewick::StaticJsonPrefs::Configure(folder.Path(), Mirewick::SaveTestSupport::PASSWORD);
        Mirewick::StaticJsonPrefs::InitializeData();
        Mirewick::StaticEventsManager::Initialize();
        tea = Item("Tea", "Pond Tea");
        bread = Item("Bread", "Seed Bread");
        honey = Item("Honey", "Honey Pot");
        Mirewick::World::StaticPlayerBackpack::InitializeData(
            std::make_shared<Mirewick::World::PlayerBackpackData>(
                std::vector<const Mirewick::SO_PlayerItemData*>{&tea, &bread, &honey}));
        SetWallet(1000, 20);
        listening.push_back(Mirewick::StaticEventsManager::ShowingFloatingText.Subscribe(
            [this](const std::string& text, Engine::Vec2, auto, auto) { floatingTexts.push_back(text); }));
    }
    ~EconomyState() {
        Mirewick::World::StaticPlayerBackpack::Release();
        Mirewick::PlayerWallet::Release(wallet);
        Mirewick::StaticJsonPrefs::Configure("", Mirewick::SaveTestSupport::PASSWORD);
    }

    static Mirewick::SO_PlayerItemData Item(const std::string& id, const std::string& name) {
        Mirewick::SO_PlayerItemData item;
        item.Item_ID = id;
        item.Item_Name = name;
        item.ItemIcon = "items/" + id + ".svg";
        return item;
    }

    void SetWallet(std::int32_t pebbles, std::int32_t shiny) {
        wallet.PlayerPebbles = pebbles;
        wallet.PlayerShinyPebbles = shiny;
        Mirewick::PlayerWallet::Initialize(wallet);
    }

    /// How many of the item the backpack holds (-1 for an item it does not know).
    static std::int32_t Held(const std::string& itemID) {
        if (!Mirewick::World::StaticPlayerBackpack::_backpackData) {
            return -1;
        }
        for (const auto& line : Mirewick::World::StaticPlayerBackpack::_backpackData->ItemsData()) {
            if (line.ItemData && line.ItemData->Item_ID == itemID) {
                return line.Amount;
            }
        }
        return -1;
    }
};

/// The economy's state and a scene with a host for the features' routines.
struct EconomyFixture : ::testing::Test, EconomyState {
    Engine::Scene scene;
    Host& host = scene.CreateObject("Host").AddComponent<Host>();

    /// A few frames, so routines waiting for the clock see it.
    void Frames(int count = 2) {
        for (int i = 0; i < count; ++i) {
            scene.Step(1.0f / 60.0f);
        }
    }
};

}  // namespace EconomyTest
