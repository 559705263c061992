#pragma once

// The rewarded ads as a test drives them: an advertising service that answers when the test
// says so, and a scene with the clock, the loading screen, a backpack holding video tickets,
// the ad wrapper and the watch-an-ad prompt built from its real view.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/GlimmerAds.h"
#include "ads/IRewardedAdService.h"
#include "ads/WatchingAdsPrompt.h"
#include "ads/WatchingAdsPromptView.h"
#include "core/LoadingController.h"
#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "core/StaticInterface.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "persistence/PlayerBackpackData.h"
#include "persistence/SO_PlayerItemData.h"
#include "persistence/SaveTestSupport.h"
#include "persistence/StaticPlayerBackpack.h"
#include "world/ConstructionTestSupport.h"

namespace AdsTest {

/// An advertising service that keeps every request and answers only when the test calls one
/// of the `Answer…` operations, as a real service answers some frames later.
class FakeAdService : public IRewardedAdService {
public:
    void Initialize(const std::string& gameId, bool testMode,
                    std::weak_ptr<IAdsInitializationListener> listener) override {
        initializedWith = gameId;
        initializedInTestMode = testMode;
        ++initializeRequests;
        _init = std::move(listener);
    }
    bool IsInitialized() const override { return initialized; }
    void Load(const std::string& placementId, std::weak_ptr<IAdsLoadListener> listener) override {
        loads.push_back(placementId);
        _load = std::move(listener);
    }
    void Show(const std::string& placementId, std::weak_ptr<IAdsShowListener> listener) override {
        shows.push_back(placementId);
        _show = std::move(listener);
    }

    /// Answers the last initialisation; false when its listener is gone.
    bool AnswerInitialize(bool ok) {
        initialized = ok;
        auto l = _init.lock();
        if (l) {
            ok ? l->OnInitializationComplete() : l->OnInitializationFailed("refused");
        }
        return bool(l);
    }
    /// Answers the last load request for `placement` (the one asked for by default).
    bool AnswerLoad(bool ok, std::optional<std::string> placement = std::nullopt) {
        const std::string id = placement ? *placement : (loads.empty() ? std::string() : loads.back());
        auto l = _load.lock();
        if (l) {
            ok ? l->OnAdsAdLoaded(id) : l->OnAdsFailedToLoad(id, "no fill");
        }
        return bool(l);
    }
    bool AnswerShowComplete(IAdsShowListener::ShowCompletionState state) {
        auto l = _show.lock();
        if (l) {
            l->OnAdsShowStart(shows.back());
            l->OnAdsShowComplete(shows.back(), state);
        }
        return bool(l);
    }
    bool AnswerShowFailure() {
        auto l = _show.lock();
        if (l) {
            l->OnAdsShowFailure(shows.back(), "video player error");
        }
        return bool(l);
    }

    bool initialized = false;
    int initializeRequests = 0;
    std::string initializedWith;
    bool initializedInTestMode = false;
    std::vector<std::string> loads;
    std::vector<std::string> shows;

private:
    std::weak_ptr<IAdsInitializationListener> _init;
    std::weak_ptr<IAdsLoadListener> _load;
    std::weak_ptr<IAdsShowListener> _show;
};

inline GlimmerAds::Authored Wrapper(FakeAdService& service, bool onIos = false) {
    GlimmerAds::Authored authored;
    authored.service = &service;
    authored.isTesting = true;
    authored.androidID = "1234567";
    authored.iosID = "7654321";
    authored.runningOnIos = onIos;
    return authored;
}

/// A backpack holding tea and video tickets, as the backpack manager installs it, for as long
/// as it lives. Needs a save store (its changes are saved).
class TicketBackpack {
public:
    TicketBackpack() {
        ticket.Item_ID = "AdsTicket";
        tea.Item_ID = "Tea";
        _data = std::make_shared<Mirewick::World::PlayerBackpackData>(
            std::vector<const Mirewick::SO_PlayerItemData*>{&tea, &ticket});
        using Mirewick::World::StaticPlayerBackpack;
        StaticPlayerBackpack::InitializeData(_data);
        StaticPlayerBackpack::GetPlayerItemByID = [data = _data](const std::string& id) {
            for (const auto& line : data->ItemsData()) {
                if (line.ItemData->Item_ID == id) {
                    return &line;
                }
            }
            return static_cast<const Mirewick::PlayerItemTransmissionData*>(nullptr);
        };
    }
    ~TicketBackpack() { Mirewick::World::StaticPlayerBackpack::Release(); }
    TicketBackpack(const TicketBackpack&) = delete;
    TicketBackpack& operator=(const TicketBackpack&) = delete;

    void GiveTickets(int amount) { _data->ItemsData()[1].Amount = amount; }
    int Tickets() const { return _data->ItemsData()[1].Amount; }
    /// The prompt's cost: one ticket.
    Mirewick::PlayerItemTransmissionData OneTicket() const { return {&ticket, 1}; }

    Mirewick::SO_PlayerItemData ticket;
    Mirewick::SO_PlayerItemData tea;

private:
    std::shared_ptr<Mirewick::World::PlayerBackpackData> _data;
};

/// Adds the watch-an-ad prompt as the game builds it under `canvas`, taking `ticketCost`.
inline WatchingAdsPrompt& AddPrompt(Engine::Scene& scene, Engine::SceneObject& canvas,
                                    Mirewick::PlayerItemTransmissionData ticketCost,
                                    WatchingAdsPrompt::Authored& widgets) {
    WatchingAdsPromptView::Built built = WatchingAdsPromptView::Build(canvas);
    built.authored.playerAdsTicketCost = ticketCost;
    widgets = built.authored;
    return scene.CreateObject("WatchingAdsPrompt").AddComponent<WatchingAdsPrompt>(built.authored);
}

/// The clock at runtime second 100, the loading screen, a backpack with video tickets, the ad
/// wrapper on a fake service with an ad loaded, and the prompt as the game builds it, taking one
/// ticket.
class AdsScene : public Mirewick::SaveTestSupport::StoreFixture {
protected:
    static constexpr int START_SECOND = 100;

    void SetUp() override {
        StoreFixture::SetUp();
        Mirewick::StaticEventsManager::Initialize();
        Mirewick::StaticInterface::RuntimeTimerController = &clock;
        clock.runtime = START_SECOND;
        backpack = std::make_unique<TicketBackpack>();
        loadingScreen = &scene.CreateObject("UILoading");
        loadingScreen->SetActive(false);
        loading = &scene.CreateObject("Loading").AddComponent<Mirewick::LoadingController>(loadingScreen);
        ads = &scene.CreateObject("GlimmerAds").AddComponent<GlimmerAds>(Wrapper(service));
        service.AnswerInitialize(true);
        service.AnswerLoad(true);
        prompt = &AddPrompt(scene, scene.CreateObject("Canvas"), backpack->OneTicket(), view);
        driver.Advance(1);
    }
    void TearDown() override {
        backpack.reset();
        Mirewick::StaticInterface::RuntimeTimerController = nullptr;
        StoreFixture::TearDown();
    }

    void GiveTickets(int amount) { backpack->GiveTickets(amount); }
    int Tickets() const { return backpack->Tickets(); }

    /// Raises the event as the skip-time prompt does, with a reward that counts its payments.
    void Ask(Mirewick::Callback reward = {}, std::function<bool()> wanted = {}) {
        if (!reward) {
            reward = [this] { ++rewards; };
        }
        Mirewick::StaticEventsManager::OpenWatchingAdsPrompt.Invoke(std::move(reward), std::move(wanted));
    }
    /// Moves the clock on by whole seconds, ticking each one as the game clock does.
    void PassSeconds(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            clock.Tick(clock.runtime + 1);
        }
    }
    bool WatchUsable() const { return view.watchAdsButton->IsInteractable(); }
    bool TicketUsable() const { return view.skipAdsButton->IsInteractable(); }

    ConstructionTest::FakeClock clock;
    FakeAdService service;
    std::unique_ptr<TicketBackpack> backpack;
    Engine::Scene scene;
    Engine::FixedStepDriver driver{scene};
    Engine::SceneObject* loadingScreen = nullptr;
    Mirewick::LoadingController* loading = nullptr;
    GlimmerAds* ads = nullptr;
    WatchingAdsPrompt::Authored view;
    WatchingAdsPrompt* prompt = nullptr;
    int rewards = 0;
};

}  // namespace AdsTest
