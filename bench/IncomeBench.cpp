// Visit income of a town of facilities: the whole game, headless, with a saved town of 300
// facilities (every earning variant but the town hall at level 1, in turn) and a level-3 frog
// cottage after every three of them (600 frogs), on the 84 × 84 map of the start-up benchmark.
//
//   Income/OfflineAtStart     the town last played 30 days ago: each facility's income of the
//                             time away, worked out from its level and finish date against the
//                             game's own clock as a start does, for all 300 facilities (target:
//                             5 ms; it is worked out at once, never visit by visit). Only the
//                             working out is timed, not making the facilities. The start itself
//                             is checked too: every facility of the started game holds exactly
//                             that income, the visits of the idle cap and no more;
//   Income/StartAfter30Days   that start, from creating the game to game-ready (to_ready_ms);
//   Income/Frame              one frame of the town with its frogs visiting, once the visits
//                             have settled (the game's frame step, input and interface included).
//
// Counters: facilities; pebbles_waiting, the income of the time away over the town; frogs,
// visitors (frogs inside a facility at the end) and slots (visitor slots of the town).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "HeadlessGame.h"
#include "LargeTownSave.h"
#include "buildings/FasilityIncome.h"
#include "buildings/IdleIncomeIndicator.h"
#include "buildings/SO_BuildingDataPerLevel.h"
#include "core/StaticInterface.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "frogs/Frog.h"
#include "time/IRuntimeTimerController.h"
#include "world/MapBuilding.h"

namespace {

using namespace MirewickBench;
using Clock = std::chrono::steady_clock;

constexpr double THIRTY_DAYS = 30.0 * 86400.0;
/// Three minutes of game time: every facility has called its frogs and visits are under way.
constexpr int SETTLING_FRAMES = 60 * 180;

std::vector<Mirewick::World::MapBuilding*> Facilities(Engine::Scene& scene) {
    std::vector<Mirewick::World::MapBuilding*> all, earning;
    for (const auto& root : scene.Roots()) {
        root->GetComponentsInChildren<Mirewick::World::MapBuilding>(all);
    }
    for (Mirewick::World::MapBuilding* b : all) {
        if (b->IdleIncome() && b->BuildingData() && b->BuildingData()->IdleIncomeData.IsIdleIncomeActive) {
            earning.push_back(b);
        }
    }
    return earning;
}

/// A facility's income as the start makes it: from its level's settings and finish date.
std::shared_ptr<Mirewick::World::FasilityIncome> MakeIncome(const Mirewick::World::MapBuilding& b) {
    const Mirewick::IdleIncomeData& data = b.BuildingData()->IdleIncomeData;
    return std::make_shared<Mirewick::World::FasilityIncome>(
        b.BuildingVariantID(), data.TimePerIncome, data.IncomeAmount, data.MinIncomeCollect, data.MaxCapacity,
        0.0f, b.FinishConstructionDate());
}

/// What the idle cap pays a facility with an empty store.
double CappedIncome(const Mirewick::World::MapBuilding& b, double capSeconds) {
    const Mirewick::IdleIncomeData& data = b.BuildingData()->IdleIncomeData;
    return double(Mirewick::World::FasilityIncome::OfflineVisits(capSeconds, data.TimePerIncome)) *
           double(data.IncomeAmount);
}

[[gnu::noinline]] double MeasuredOfflineIncome(
    const std::vector<std::shared_ptr<Mirewick::World::FasilityIncome>>& incomes) {
    double total = 0.0;
    for (const auto& income : incomes) {
        total += double(income->AddOfflineIncome());
    }
    return total;
}

void BM_OfflineIncomeAtStart(benchmark::State& state) {
    HeadlessGame game(HeadlessGame::Town::Facilities, THIRTY_DAYS);
    if (!game.Error().empty()) {
        state.SkipWithError(game.Error().c_str());
        return;
    }
    for (int i = 0; i < 5; ++i) {
        game.Frame();  // the facilities' start-up routines have run by now
    }
    const std::vector<Mirewick::World::MapBuilding*> facilities = Facilities(game.GetScene());
    const Mirewick::IRuntimeTimerController* clock = Mirewick::StaticInterface::RuntimeTimerController;
    if (int(facilities.size()) != FACILITY_TOWN_FACILITIES || !clock) {
        state.SkipWithError("the town did not start with every facility");
        return;
    }
    const double cap = double(clock->MaxIdleTimeInSecond());
    double expected = 0.0;
    for (Mirewick::World::MapBuilding* b : facilities) {
        const double capped = CappedIncome(*b, cap);
        expected += capped;
        if (std::abs(double(b->GetIncomeNotClaimedYet()) - capped) > 0.5) {
            state.SkipWithError("a facility of the started game did not earn the idle cap's income");
            return;
        }
    }

    double total = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::shared_ptr<Mirewick::World::FasilityIncome>> incomes;
        incomes.reserve(facilities.size());
        for (Mirewick::World::MapBuilding* b : facilities) {
            incomes.push_back(MakeIncome(*b));
        }
        state.ResumeTiming();
        total = MeasuredOfflineIncome(incomes);
        benchmark::DoNotOptimize(total);
    }
    if (std::abs(total - expected) > 0.5 * double(facilities.size())) {
        state.SkipWithError("the worked-out income is not the idle cap's");
        return;
    }
    state.counters["facilities"] = double(facilities.size());
    state.counters["pebbles_waiting"] = total;
    state.counters["away_days"] = THIRTY_DAYS / 86400.0;
    state.counters["idle_cap_hours"] = cap / 3600.0;
}

void BM_StartAfter30Days(benchmark::State& state) {
    double toReady = 0.0;
    for (auto _ : state) {
        HeadlessGame game(HeadlessGame::Town::Facilities, THIRTY_DAYS);
        if (!game.Error().empty()) {
            state.SkipWithError(game.Error().c_str());
            return;
        }
        state.SetIterationTime(game.SecondsToReady());
        toReady += game.SecondsToReady();
    }
    state.counters["to_ready_ms"] = toReady / double(state.iterations()) * 1000.0;
    state.counters["facilities"] = FACILITY_TOWN_FACILITIES;
}

void BM_FacilityTownFrame(benchmark::State& state) {
    HeadlessGame game(HeadlessGame::Town::Facilities);
    if (!game.Error().empty()) {
        state.SkipWithError(game.Error().c_str());
        return;
    }
    for (int i = 0; i < SETTLING_FRAMES; ++i) {
        game.Frame();
    }
    for (auto _ : state) {
        game.Frame();
    }
    const std::vector<Mirewick::World::MapBuilding*> facilities = Facilities(game.GetScene());
    int visitors = 0, slots = 0;
    for (Mirewick::World::MapBuilding* b : facilities) {
        for (bool taken : b->IdleIncome()->GetCurrentVisitorsSlotState()) {
            visitors += taken ? 1 : 0;
            ++slots;
        }
    }
    std::vector<Frog*> frogs;
    for (const auto& root : game.GetScene().Roots()) {
        root->GetComponentsInChildren<Frog>(frogs);
    }
    if (visitors == 0) {
        state.SkipWithError("no frog visited a facility");
        return;
    }
    state.counters["facilities"] = double(facilities.size());
    state.counters["frogs"] = double(frogs.size());
    state.counters["visitors"] = visitors;
    state.counters["slots"] = slots;
}

}  // namespace

BENCHMARK(BM_OfflineIncomeAtStart)->Name("Income/OfflineAtStart")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartAfter30Days)
    ->Name("Income/StartAfter30Days")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(BM_FacilityTownFrame)->Name("Income/Frame")->Unit(benchmark::kMillisecond);
