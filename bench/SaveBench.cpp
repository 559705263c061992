// One save burst of a large town: 1,000 buildings, 200 decorations and 20 ponds of 100 tiles
// written through the real town records into the store, then serialised, encrypted and written
// as the three save files.
//
// Of a burst, the main thread only takes the snapshot (frozen copy-on-write maps handed to the
// writer thread) and, a frame after the write, collects its outcome and drops the snapshot. That
// share is what a frame pays: target at most 2 ms (BM_SaveBurst_MainThread_LargeTown). The rest
// runs on the writer thread and is measured as the whole burst's wall time.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "persistence/PlayerCurrencyData.h"
#include "persistence/PlayerWorldData.h"
#include "persistence/SaveFolder.h"
#include "persistence/StaticCipherText.h"
#include "persistence/StaticJsonPrefs.h"

namespace {

using namespace Mirewick;
using namespace Mirewick::World;

constexpr std::int64_t NOW = 638501616000000000;
constexpr std::int64_t HOUR = 3600LL * 10'000'000LL;

/// A save folder with a large town loaded into the store, removed at the end.
class LargeTown {
    std::string _folder;

public:
    LargeTown() : _folder(MakeFolder()), town(Regions()) {
        StaticJsonPrefs::Configure(_folder, "Hq3Lp");
        StaticJsonPrefs::InitializeData();
        for (int i = 0; i < 1000; ++i) {
            auto building = std::make_shared<PlayerBuildingData>(
                "Building_Variant_" + std::to_string(i % 40), 1 + i % 5, Engine::Vec2Int{i % 50, i / 50},
                NOW - i * HOUR, NOW + (i % 3) * HOUR, 0.5f * static_cast<float>(i), i % 4 ? "" : "Item_Bread",
                i % 4 ? 0 : 3, i % 4 ? 0 : NOW + HOUR, i % 17 == 0);
            building->BuildingUniqueID =
                building->BuildingVariantID + std::to_string(NOW) + std::to_string(i);
            town.AllBuildings.push_back(std::move(building));
        }
        for (int i = 0; i < 200; ++i) {
            auto decoration = std::make_shared<PlayerDecorationData>("Deco_Variant_" + std::to_string(i % 25),
                                                                     Engine::Vec2Int{-i, i}, i % 9 == 0);
            decoration->DecorationUniqueID =
                decoration->DecorationVariantID + std::to_string(NOW) + std::to_string(1000 + i);
            town.AllDecorations.push_back(std::move(decoration));
        }
        for (int p = 0; p < 20; ++p) {
            std::vector<std::int32_t> xs;
            std::vector<std::int32_t> ys;
            for (int k = 0; k < 100; ++k) {
                xs.push_back(100 + p * 10 + k % 10);
                ys.push_back(-k / 10);
            }
            town.AllPlayerPonds.push_back(std::make_shared<PlayerPondData>(
                "Pond_Variant_" + std::to_string(p), xs, ys, p, NOW - p * HOUR));
        }
        town.SaveTownName("Great Bog");
        wallet.PlayerPebbles = 123456;
        wallet.PlayerShinyPebbles = 789;
    }
    ~LargeTown() {
        StaticJsonPrefs::Configure("", "Hq3Lp");
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }

    /// Everything the full save stores, as the player data manager does before quitting.
    void StoreRecords() {
        town.SavePondData();
        town.SaveBuildingData();
        town.SaveDecorationData();
        town.SaveExpandData();
        wallet.SaveData();
    }

    /// Stores everything and writes it: the store and the files as after a full save.
    void StoreAndWrite() {
        StoreRecords();
        StaticJsonPrefs::FlushCachedData();
    }

    /// A new value for a field of every building record.
    void ChangeEveryBuilding() {
        for (auto& building : town.AllBuildings) {
            building->FinishConstructionDate += 1;
        }
    }

    PlayerWorldData town;
    PlayerCurrencyData wallet;

private:
    static std::vector<ExpandMapData> Regions() {
        std::vector<ExpandMapData> regions(12);
        for (int i = 0; i < 12; ++i) {
            regions[i].StartMatrixIndex = {i * 10, 0};
            regions[i].EndMatrixIndex = {i * 10 + 10, 10};
            regions[i].IsUnlocked = i < 4;
        }
        return regions;
    }
    static std::string MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mirewick-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        return pattern;
    }
};

void ReportSize(benchmark::State& state) {
    state.counters["keys"] =
        static_cast<double>(StaticJsonPrefs::Strings().size() + StaticJsonPrefs::Ints().size() +
                            StaticJsonPrefs::Floats().size());
    state.counters["json_bytes"] =
        static_cast<double>(StaticJsonPrefs::SerializeStrings(StaticJsonPrefs::Strings()).size() +
                            StaticJsonPrefs::SerializeInts(StaticJsonPrefs::Ints()).size() +
                            StaticJsonPrefs::SerializeFloats(StaticJsonPrefs::Floats()).size());
}

/// Everything the main thread does for one burst of the delayed write, timed alone: the frame
/// whose delay runs out (snapshot and hand-over) and, once the writer is done, the frame that
/// collects its outcome and drops the snapshot. Between bursts a few records change, as they do
/// when the player plays; the writer's work is waited for untimed.
void BM_SaveBurst_MainThread_LargeTown(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    LargeTown large;
    large.StoreAndWrite();
    std::int32_t round = 0;
    for (auto _ : state) {
        ++round;
        large.wallet.PlayerPebbles = 100000 + round;
        large.town.AllBuildings[static_cast<std::size_t>(round) % 1000]->LevelBuilding = 1 + round % 5;
        large.StoreRecords();
        StaticJsonPrefs::SaveCachedData();
        StaticJsonPrefs::Tick(0.0);  // the frame of the request

        const auto start = Clock::now();
        StaticJsonPrefs::Tick(StaticJsonPrefs::SAVING_CACHE_DATA_DELAY / 1000.0);
        const auto handedOver = Clock::now();
        StaticJsonPrefs::WaitForWrites();
        const auto collectStart = Clock::now();
        StaticJsonPrefs::Tick(1.0 / 60.0);
        const auto end = Clock::now();
        if (StaticJsonPrefs::LastSaveFailed()) {
            state.SkipWithError("the save could not be written");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>((handedOver - start) + (end - collectStart)).count());
    }
    ReportSize(state);
}
// A fixed count: each burst also waits, untimed, for the disk.
BENCHMARK(BM_SaveBurst_MainThread_LargeTown)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

/// The worst case of copy-on-write for the main thread: every building record changes while the
/// writer still holds the snapshot, so every small map it holds is copied once. Timed: storing the
/// records right after the hand-over.
void BM_StoreRecordsDuringWrite_LargeTown(benchmark::State& state) {
    LargeTown large;
    large.StoreAndWrite();
    std::int64_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        large.ChangeEveryBuilding();
        StaticJsonPrefs::SaveCachedData();
        StaticJsonPrefs::Tick(0.0);
        StaticJsonPrefs::Tick(StaticJsonPrefs::SAVING_CACHE_DATA_DELAY / 1000.0);
        state.ResumeTiming();
        large.StoreRecords();
        state.PauseTiming();
        StaticJsonPrefs::WaitForWrites();
        state.ResumeTiming();
    }
    state.counters["rounds"] = static_cast<double>(round);
}
BENCHMARK(BM_StoreRecordsDuringWrite_LargeTown)->Unit(benchmark::kMillisecond);

/// The same changes with no write in flight: the records alone, for comparison.
void BM_StoreChangedRecords_LargeTown(benchmark::State& state) {
    LargeTown large;
    large.StoreAndWrite();
    for (auto _ : state) {
        state.PauseTiming();
        large.ChangeEveryBuilding();
        state.ResumeTiming();
        large.StoreRecords();
    }
}
BENCHMARK(BM_StoreChangedRecords_LargeTown)->Unit(benchmark::kMillisecond);

/// The whole burst's wall time: records into the store, then the three files written on the
/// writer thread while this one waits.
void BM_SaveBurst_LargeTown(benchmark::State& state) {
    LargeTown large;
    for (auto _ : state) {
        large.StoreRecords();
        if (!StaticJsonPrefs::FlushCachedData()) {
            state.SkipWithError("the save could not be written");
            break;
        }
    }
    ReportSize(state);
}
BENCHMARK(BM_SaveBurst_LargeTown)->UseRealTime()->Unit(benchmark::kMillisecond);

/// Only the write of the three files (serialise, encrypt, write, commit, rename) of a store
/// already full, on the writer thread; wall time.
void BM_SaveFiles_LargeTown(benchmark::State& state) {
    LargeTown large;
    large.StoreRecords();
    for (auto _ : state) {
        if (!StaticJsonPrefs::FlushCachedData()) {
            state.SkipWithError("the save could not be written");
            break;
        }
    }
    ReportSize(state);
}
BENCHMARK(BM_SaveFiles_LargeTown)->UseRealTime()->Unit(benchmark::kMillisecond);

/// Only the records into the store (key formatting and map updates).
void BM_StoreRecords_LargeTown(benchmark::State& state) {
    LargeTown large;
    for (auto _ : state) {
        large.StoreRecords();
    }
}
BENCHMARK(BM_StoreRecords_LargeTown)->Unit(benchmark::kMillisecond);

/// Only the serialisation of the three maps to their compact JSON texts.
void BM_SerializeMaps_LargeTown(benchmark::State& state) {
    LargeTown large;
    large.StoreRecords();
    // Copies of the maps, made once: the store's own maps are copy-on-write.
    const auto strings = StaticJsonPrefs::Strings();
    const auto ints = StaticJsonPrefs::Ints();
    const auto floats = StaticJsonPrefs::Floats();
    for (auto _ : state) {
        benchmark::DoNotOptimize(StaticJsonPrefs::SerializeStrings(strings));
        benchmark::DoNotOptimize(StaticJsonPrefs::SerializeInts(ints));
        benchmark::DoNotOptimize(StaticJsonPrefs::SerializeFloats(floats));
    }
}
BENCHMARK(BM_SerializeMaps_LargeTown)->Unit(benchmark::kMillisecond);

/// Only the encryption of the three texts.
void BM_EncryptTexts_LargeTown(benchmark::State& state) {
    LargeTown large;
    large.StoreRecords();
    const std::string texts[3] = {StaticJsonPrefs::SerializeStrings(StaticJsonPrefs::Strings()),
                                  StaticJsonPrefs::SerializeInts(StaticJsonPrefs::Ints()),
                                  StaticJsonPrefs::SerializeFloats(StaticJsonPrefs::Floats())};
    for (auto _ : state) {
        for (const std::string& text : texts) {
            benchmark::DoNotOptimize(StaticCipherText::Encrypt(text, "Hq3Lp").Ok());
        }
    }
}
BENCHMARK(BM_EncryptTexts_LargeTown)->Unit(benchmark::kMillisecond);

/// Only the disk side: three encrypted files written, flushed to disk and renamed into place.
void BM_ReplaceFiles_LargeTown(benchmark::State& state) {
    LargeTown large;
    large.StoreRecords();
    const std::string folder = StaticJsonPrefs::DataFolder();
    std::vector<SaveFolder::PendingFile> files = {
        {folder + "/STR.json",
         StaticCipherText::Encrypt(StaticJsonPrefs::SerializeStrings(StaticJsonPrefs::Strings()), "Hq3Lp")
             .Text()},
        {folder + "/INT.json",
         StaticCipherText::Encrypt(StaticJsonPrefs::SerializeInts(StaticJsonPrefs::Ints()), "Hq3Lp").Text()},
        {folder + "/FLOAT.json",
         StaticCipherText::Encrypt(StaticJsonPrefs::SerializeFloats(StaticJsonPrefs::Floats()), "Hq3Lp")
             .Text()}};
    for (auto _ : state) {
        if (SaveFolder::ReplaceAll(files)) {
            state.SkipWithError("the files could not be written");
            break;
        }
    }
}
BENCHMARK(BM_ReplaceFiles_LargeTown)->Unit(benchmark::kMillisecond);

/// Loading that save at start-up: three files read, decrypted, parsed; the town rebuilt.
void BM_LoadSave_LargeTown(benchmark::State& state) {
    LargeTown large;
    large.StoreAndWrite();
    for (auto _ : state) {
        StaticJsonPrefs::InitializeData();
        PlayerWorldData loaded({});
        loaded.LoadData(Engine::DateTime(NOW));
        benchmark::DoNotOptimize(loaded.AllBuildings.size());
    }
}
BENCHMARK(BM_LoadSave_LargeTown)->Unit(benchmark::kMillisecond);

}  // namespace
