// Writes a small, fully determined town into a save folder through the game's own records and the
// store's delayed write, for the independent reader read_save.py to check.
//
// Usage: mirewick_save_sample DIR [PASSWORD]

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/StaticInterface.h"
#include "engine/Scene.h"
#include "persistence/JsonPrefsSaveDriver.h"
#include "persistence/PlayerBackpackData.h"
#include "persistence/PlayerCurrencyData.h"
#include "persistence/PlayerWorldData.h"
#include "persistence/StaticJsonPrefs.h"
#include "persistence/StaticPlayerBackpack.h"
#include "time/IRuntimeTimerController.h"

namespace {

using namespace Mirewick;
using namespace Mirewick::World;

// 2024-05-01 12:00:00.
constexpr std::int64_t NOW = 638501616000000000;
// One tick is 100 ns, so an hour is 3600 * 10,000,000 = 36,000,000,000 ticks. That is more than 32
// bits hold, hence the LL on the operands.
constexpr std::int64_t HOUR = 3600LL * 10'000'000LL;

// Answers every question about time with the same fixed values, so nothing that reads the time
// through this interface can make one run's files differ from another's.
class StillClock : public IRuntimeTimerController {
public:
    bool IsInitializeData() const override { return true; }
    bool IsTimeSyncron() const override { return true; }
    Engine::DateTime CurrentTime_DateTime() const override { return Engine::DateTime(NOW); }
    std::int32_t CurrentRuntime_Second() const override { return 0; }
    // 8 * 3600 = 28800 seconds.
    std::int32_t MaxIdleTimeInSecond() const override { return 8 * 3600; }
    Engine::DateTime LastPlayerLoginBefore() const override { return Engine::DateTime(NOW); }
};

// Sets both flags from the one argument, so a region starts either open by default and unlocked,
// or neither. A region unlocked later, as in play, needs its flag changed afterwards.
ExpandMapData Region(bool open, Engine::Vec2Int start, Engine::Vec2Int end) {
    ExpandMapData region;
    region.IsDefaultExpand = open;
    region.IsUnlocked = open;
    region.StartMatrixIndex = start;
    region.EndMatrixIndex = end;
    return region;
}

}  // namespace

// Returns 2 for a wrong argument count, 1 when the save fails or a file is absent, and 0 only when
// all three files exist.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "Usage: %s DIR [PASSWORD]\n", argv[0]);
        return 2;
    }
    StillClock clock;
    // The interface holds a bare pointer to this local clock. It is set before the records are
    // built and cleared before main returns.
    StaticInterface::RuntimeTimerController = &clock;
    StaticJsonPrefs::Configure(argv[1], argc == 3 ? argv[2] : Engine::Settings().cipherPassword);
    StaticJsonPrefs::InitializeData();

    PlayerWorldData town(
        {Region(true, {0, 0}, {10, 10}), Region(false, {-10, 0}, {0, 10}), Region(false, {10, -5}, {20, 0})});
    // The umlaut and the quotation marks make the stored text need both multi-byte characters and
    // escaping.
    town.SaveTownName("Frösche \"Teich\"");
    // Index 1 is the second region, which started locked. The flag has to change before
    // SaveExpandData for the save to hold it.
    town.MapDatas[1]->IsUnlocked = true;
    town.SaveExpandData();

    auto bakery =
        std::make_shared<PlayerBuildingData>("Building_Bakery", 2, Engine::Vec2Int{-3, 14}, NOW, NOW + HOUR,
                                             12.5f, "Item_Bread", 4, NOW + 2 * HOUR, false);
    town.AddingBuilding(bakery);
    town.SaveBuildingData(*bakery);
    // The well is saved twice, first as a standing building and then with IsDeleted set, so the
    // store sees a deletion follow a record it already has.
    auto well = std::make_shared<PlayerBuildingData>("Building_Well", 1, Engine::Vec2Int{0, 0}, NOW - HOUR,
                                                     NOW, 0.0f, "", 0, 0, false);
    town.AddingBuilding(well);
    town.SaveBuildingData(*well);
    well->IsDeleted = true;
    town.SaveBuildingData(*well);

    auto lamp = std::make_shared<PlayerDecorationData>("Deco_Lamp", Engine::Vec2Int{5, -6}, false);
    town.AddingDecoration(lamp);
    town.SaveDecorationData(*lamp);

    town.AddingPond(std::make_shared<PlayerPondData>("Pond_Lily", std::vector<std::int32_t>{1, 1},
                                                     std::vector<std::int32_t>{2, 3}, 0, NOW - HOUR));
    // Both ponds carry the ID Pond_Lily, so the ID alone does not tell them apart. The count is
    // changed through the pointer AddingPond returned, before SavePondData runs.
    auto lily = town.AddingPond(std::make_shared<PlayerPondData>("Pond_Lily", std::vector<std::int32_t>{2},
                                                                 std::vector<std::int32_t>{2}, 0, NOW));
    lily->FrogSpawnedCount = 2;
    town.SavePondData();

    PlayerCurrencyData wallet;
    wallet.PlayerPebbles = 1234;
    wallet.PlayerShinyPebbles = 56;
    wallet.SaveData();

    SO_PlayerItemData tea;
    tea.Item_ID = "Item_Tea";
    SO_PlayerItemData bread;
    bread.Item_ID = "Item_Bread";
    // The backpack is given the addresses of two locals, so it is released below while tea and
    // bread are still alive.
    StaticPlayerBackpack::InitializeData(
        std::make_shared<PlayerBackpackData>(std::vector<const SO_PlayerItemData*>{&tea, &bread}));
    StaticPlayerBackpack::IsValidIncrease({&tea, 7});

    StaticJsonPrefs::SetInt("Is_Found_Player_Data_Key", 3);
    StaticJsonPrefs::SetString("Player_Last_Saved_Time_Date_Data_Key", Engine::DateTime(NOW).ToGeneralText());
    // 0.1 has no exact binary form while 1.0 does, so the two volumes cover a rounded float and a
    // whole one.
    StaticJsonPrefs::SetFloat("Bgm_Volume_Data_Key", 0.1f);
    StaticJsonPrefs::SetFloat("Sfx_Volume_Data_Key", 1.0f);
    StaticJsonPrefs::SetInt("Sfx_Muted_State_Data_key", 1);

    // The write goes the way it goes in the game: requested, then made by the frame loop a
    // second later.
    StaticJsonPrefs::SaveCachedData();
    {
        // The scene lives only in this block, so the save driver is gone before the backpack and
        // the clock are taken away.
        Engine::Scene scene;
        scene.CreateObject("save").AddComponent<JsonPrefsSaveDriver>();
        Engine::FixedStepDriver frames(scene);
        // The frame loop hands the snapshot to the writer thread, which then writes the files.
        frames.AdvanceSeconds(1.5);
        StaticJsonPrefs::WaitForWrites();
        // Checked after WaitForWrites, when the writer has had its turn: a save still pending was
        // never handed over, and a failed one was.
        if (StaticJsonPrefs::IsProcessSaving() || StaticJsonPrefs::LastSaveFailed()) {
            std::fprintf(stderr, "the save was never written\n");
            return 1;
        }
    }
    StaticPlayerBackpack::Release();
    StaticInterface::RuntimeTimerController = nullptr;
    // One file for each kind of value set above: text, whole numbers and floats.
    for (const char* name : {"/STR.json", "/INT.json", "/FLOAT.json"}) {
        if (!std::filesystem::exists(std::string(argv[1]) + name)) {
            std::fprintf(stderr, "%s was not written\n", name);
            return 1;
        }
    }
    return 0;
}
