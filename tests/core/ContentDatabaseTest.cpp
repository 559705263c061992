/*
 * Tests the loading of the game's JSON content. The shipped files are loaded once into a static
 * database, and the first tests read buildings, items, land and sounds from it. The tests of
 * broken content copy the files to a temporary folder, change the copy, load it and look for the
 * expected text among the collected errors. The edit that breaks a file also returns that text, so
 * paths follow the entries when the content is reordered. The last tests pass their own list of
 * sections to the database, to show how a file is added, left out or badly read.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/ContentCheck.h"
#include "app/GameContent.h"
#include "buildings/BuildingsContentSection.h"
#include "buildings/DecorationsContentSection.h"
#include "buildings/SO_BuildingStaticDatas.h"
#include "buildings/SO_BuildingUniqueFunctionData_BankDeposit.h"
#include "buildings/SO_BuildingUniqueFunctionData_ClockTower.h"
#include "buildings/SO_BuildingUniqueFunctionData_FoodcartTrade.h"
#include "buildings/SO_BuildingUniqueFunctionData_ResidentHouse.h"
#include "buildings/SO_DecorationStaticData.h"
#include "core/ContentDatabase.h"
#include "core/ContentLoadContext.h"
#include "core/ContentNode.h"
#include "engine/Settings.h"
#include "engine/audio/AudioSynth.h"
#include "persistence/ItemsContentSection.h"
#include "persistence/SO_PlayerItemDataStorage.h"
#include "ponds/PondsContentSection.h"
#include "ponds/SO_PondID.h"
#include "ponds/SO_PondsTilesStaticDatas.h"
#include "shop/ShopContentSection.h"
#include "ui/AudioContentSection.h"
#include "world/ExpansionContentSection.h"
#include "world/SO_BuildingID.h"
#include "world/SO_DecorationID.h"
#include "world/SO_ExpandMapStaticData.h"

using namespace Mirewick;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// MIREWICK_SOURCE_DIR must be defined by the build. The order of these three strings matters:
// namespace-scope variables in one file are initialised from top to bottom, and the lower two are
// built from the first.
const std::string SOURCE_DIR = MIREWICK_SOURCE_DIR;
const std::string CONTENT_DIR = SOURCE_DIR + "/content";
const std::string ASSETS_DIR = SOURCE_DIR + "/assets";

/// A private copy of the shipped content that a test may break, removed afterwards.
class ContentCopy {
public:
    ContentCopy() {
        static std::atomic<int> counter{0};
        // The process number keeps test programs running side by side apart, and the counter keeps
        // copies within one process apart, for example names ending in -812-0 and -812-1.
        _dir = fs::temp_directory_path() /
               ("mirewick-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(_dir);  // left by an earlier run that had this process number and stopped
        fs::create_directories(_dir);
        // Entries are copied one by one so that the files stand directly in the new folder; the
        // recursive option brings subfolders along with their contents.
        for (const auto& entry : fs::directory_iterator(CONTENT_DIR)) {
            fs::copy(entry.path(), _dir / entry.path().filename(), fs::copy_options::recursive);
        }
    }
    ~ContentCopy() {
        // The overload with an error code reports a failed removal through it instead of throwing,
        // and an exception leaving a destructor would end the test program.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    std::string Dir() const { return _dir.string(); }

    json Read(const std::string& file) const {
        std::ifstream in(_dir / file);
        // Throws when the text is not valid JSON, so a file must be read before a test replaces it
        // with broken text.
        return json::parse(in);
    }
    // Objects come back with their keys sorted, as nlohmann::json stores them, but arrays keep
    // their order. Paths that use an array index therefore still match after the file is written
    // back.
    void Write(const std::string& file, const json& doc) const { WriteText(file, doc.dump(2)); }
    void WriteText(const std::string& file, const std::string& text) const {
        // Truncating drops the old text, and the file is created if it was absent, as the gifts
        // test needs. The stream closes at the end of the function, so the text is on file before
        // a loader opens it.
        std::ofstream out(_dir / file, std::ios::trunc);
        out << text;
    }
    /// Changes one file through `edit`, which returns the fragment the error must contain.
    std::string Edit(const std::string& file, const std::function<std::string(json&)>& edit) const {
        json doc = Read(file);
        // The edit receives the parsed document itself and may compute its expected path before or
        // after its change, whichever still finds the entry.
        std::string expected = edit(doc);
        Write(file, doc);
        return expected;
    }

private:
    fs::path _dir;
};

/// Index of the entry of `list` whose `key` is `id`.
std::size_t IndexOf(const json& list, const std::string& key, const std::string& id) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        // An entry without the key yields an empty string and is passed over, so the search also
        // works on a document from which a field has been erased.
        if (list[i].value(key, "") == id) {
            return i;
        }
    }
    // Records a failure without stopping the test. The 0 that follows merely gives the callers an
    // index to go on with.
    ADD_FAILURE() << "no entry " << id;
    return 0;
}

std::string Building(const json& doc, const std::string& id) {
    // Builds the start of a path as the loader reports it: a variant in second place of the list
    // gives "/Buildings/1". The variant must still carry its ID at the time of the call.
    return "/Buildings/" + std::to_string(IndexOf(doc["Buildings"], "VariantID", id));
}

json& BuildingJson(json& doc, const std::string& id) {
    // Returns a reference into the document, so assigning or erasing through it changes what Edit
    // writes back.
    return doc["Buildings"][IndexOf(doc["Buildings"], "VariantID", id)];
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The shipped content

class ShippedContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ContentErrors errors;
        // Loaded once for the whole suite. release() passes ownership from the smart pointer to
        // the static pointer, and TearDownTestSuite deletes it.
        database = GameContent::Load(CONTENT_DIR, ASSETS_DIR, errors).release();
        // Copied out because the errors object ends with this function, while the tests still want
        // to print the problems when the database is null.
        report = errors.Report();
    }
    static void TearDownTestSuite() {
        delete database;
        database = nullptr;
    }
    static ContentDatabase* database;
    static std::string report;
};
ContentDatabase* ShippedContent::database = nullptr;
std::string ShippedContent::report;

TEST_F(ShippedContent, LoadsWithoutProblems) {
    // Several tests below repeat this assertion, since a failure here ends this test alone and
    // they would otherwise go on to use a null pointer.
    ASSERT_NE(database, nullptr) << report;
}

TEST_F(ShippedContent, EveryBuildingClassHasAVariantWithThreeLevelsOfRisingPrice) {
    ASSERT_NE(database, nullptr) << report;
    const SO_BuildingStaticDatas& buildings = database->Require<BuildingsContentSection>().Catalogue();
    struct Expected {
        const char* id;
        const char* templateClass;
        Engine::Vec2Int footprint;
    };
    // The variant ID and the template class are separate: StoneWorks and ClockTower both use
    // BuildingStone, yet have different footprints. A new variant can therefore reuse a class, and
    // this table has twelve variants for eleven classes.
    const Expected expected[] = {
        {"Cafe", "BuildingCafe", {2, 2}},
        {"Library", "BuildingLibrary", {2, 2}},
        {"LogCabin", "BuildingLog", {2, 2}},
        {"Onsen", "BuildingOnsen", {2, 2}},
        {"ResidentHouse", "BuildingResidentHouse", {2, 2}},
        {"StoneWorks", "BuildingStone", {2, 2}},
        {"OpenTheater", "BuildingOpenTheater", {3, 2}},
        {"TownHall", "BuildingTownHall", {3, 3}},
        {"Bank", "BuildingBank", {2, 2}},
        {"Foodcart", "BuildingFoodcart", {2, 1}},
        {"GuestCenter", "BuildingGuestCenter", {3, 3}},
        {"ClockTower", "BuildingStone", {1, 1}},
    };
    for (const Expected& e : expected) {
        const MapBuildingTemplateData* buildingTemplate = buildings.GetBuildingTemplateByID(e.id);
        ASSERT_NE(buildingTemplate, nullptr) << e.id;
        EXPECT_EQ(buildingTemplate->Template, e.templateClass) << e.id;
        EXPECT_EQ(buildingTemplate->Footprint, e.footprint) << e.id;

        const SO_BuildingGeneralData* data = buildings.GetBuildingDataByID(e.id);
        ASSERT_NE(data, nullptr) << e.id;
        ASSERT_EQ(data->DataPerLevels.size(), 3u) << e.id;
        // The default icon is the picture of level 1, so for the cafe it is
        // "buildings/Cafe_1.svg".
        EXPECT_EQ(data->DefaultIcon(), std::string("buildings/") + e.id + "_1.svg");
        int lastPrice = 0;
        // Starting below zero lets the first level have a construction time of 0, while the price,
        // compared with 0, must be positive from the first level on. Both must then rise strictly.
        double lastTime = -1.0;
        for (const SO_BuildingDataPerLevel& level : data->DataPerLevels) {
            ASSERT_FALSE(level.Prices.empty()) << e.id;
            // The checks on price look at the first entry of the list, so Pebbles have to come
            // first where a level costs several currencies.
            EXPECT_EQ(level.Prices[0].CurrencyID, PaymentCurrency::Currency_ID::Pebbles) << e.id;
            EXPECT_GT(level.Prices[0].Price, lastPrice) << e.id << " level " << level.Level;
            EXPECT_GT(level.ConstructionTime, lastTime) << e.id << " level " << level.Level;
            lastPrice = level.Prices[0].Price;
            lastTime = level.ConstructionTime;
        }
    }
}

TEST_F(ShippedContent, SpecialBuildingsCarryTheirEffects) {
    ASSERT_NE(database, nullptr) << report;
    const SO_BuildingStaticDatas& buildings = database->Require<BuildingsContentSection>().Catalogue();
    // The cast gives null when the variant carries another kind of effect, so the assertions after
    // these casts check the type and the presence of the effect together.
    auto* clock = dynamic_cast<SO_BuildingUniqueFunctionData_ClockTower*>(
        buildings.GetBuildingDataByID("ClockTower")->UniqueEffect);
    ASSERT_NE(clock, nullptr);
    // Every level raises the cap above the default 8 hours, more with each level.
    for (std::size_t level = 1; level < clock->_amountUpgradePerLevel.size(); ++level) {
        EXPECT_GT(clock->_amountUpgradePerLevel[level],
                  level == 1 ? 8 : clock->_amountUpgradePerLevel[level - 1]);
    }
    EXPECT_NE(dynamic_cast<SO_BuildingUniqueFunctionData_ResidentHouse*>(
                  buildings.GetBuildingDataByID("ResidentHouse")->UniqueEffect),
              nullptr);
    auto* bank = dynamic_cast<SO_BuildingUniqueFunctionData_BankDeposit*>(
        buildings.GetBuildingDataByID("Bank")->UniqueEffect);
    ASSERT_NE(bank, nullptr);
    auto* cart = dynamic_cast<SO_BuildingUniqueFunctionData_FoodcartTrade*>(
        buildings.GetBuildingDataByID("Foodcart")->UniqueEffect);
    ASSERT_NE(cart, nullptr);
    // The terms are looked up by level number, counted from 1, unlike the arrays in the JSON
    // paths, which count from 0.
    for (int level = 1; level <= 3; ++level) {
        EXPECT_NE(bank->GetDepositDataByLevel(level), nullptr);
        ASSERT_NE(cart->GetDepositDataByLevel(level), nullptr);
        for (const TradeItemData& offer : cart->GetDepositDataByLevel(level)->ItemData) {
            // The offers name their items by ID in the file; a non-null pointer shows that the
            // name was resolved to a loaded item.
            EXPECT_NE(offer.playerItem.ItemData, nullptr);
        }
    }
    EXPECT_EQ(cart->BuildingID->ID, "Foodcart");
    // A variant without an effect has a null pointer here, so code that uses UniqueEffect has to
    // test it first.
    EXPECT_EQ(buildings.GetBuildingDataByID("Cafe")->UniqueEffect, nullptr);
}

TEST_F(ShippedContent, ItemsDecorationsPondsAndLand) {
    ASSERT_NE(database, nullptr) << report;
    const char* itemIDs[] = {"Tea",   "Bread",  "Book", "Plank", "Stone", "Cake", "Fish", "Berry",
                             "Honey", "Flower", "Clay", "Rope",  "Jam",   "Pie",  "Lamp", "Scarf"};
    for (const char* id : itemIDs) {
        const SO_PlayerItemData* item = database->Require<ItemsContentSection>().Storage().FindItem(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_FALSE(item->Item_Name.empty());
        EXPECT_FALSE(item->Item_Description.empty());
    }

    const SO_DecorationStaticData& decorations = database->Require<DecorationsContentSection>().Catalogue();
    EXPECT_GE(decorations.DecorationDataCollections.size(), 8u);
    ASSERT_NE(decorations.Get_SO_Destination(), nullptr);
    // Two IDs are not allowed here. "Building_001" is the pond destination, as checked below, so
    // decorations sharing it could not be told from ponds by ID.
    EXPECT_NE(decorations.Get_SO_Destination()->ID, "Destination_000");
    EXPECT_NE(decorations.Get_SO_Destination()->ID, "Building_001");
    EXPECT_EQ(decorations.GetDecorationTemplateByID("Fountain")->Footprint, Engine::Vec2Int(2, 2));
    EXPECT_EQ(decorations.GetDecorationTemplateByID("Bridge")->Footprint, Engine::Vec2Int(2, 1));

    const SO_PondsTilesStaticDatas& ponds = database->Require<PondsContentSection>().Catalogue();
    EXPECT_EQ(ponds.Get_SO_Destination()->ID, "Building_001");
    for (const char* variant : {"clear", "lily"}) {
        const SO_PondTilesData* pond = ponds.GetPondGeneralDataByID(variant);
        ASSERT_NE(pond, nullptr) << variant;
        // The file names an art set, and the loader derives the single pictures from it. Entry 5
        // of the edge sprites for "clear" must be "ponds/clear_mask_5.svg".
        EXPECT_EQ(pond->TilesRules.edgeSprites[5].path, std::string("ponds/") + variant + "_mask_5.svg");
        EXPECT_GT(pond->TimePerFrogSpawn, 0.0);
    }
    EXPECT_NE(database->Sound("Splash"), nullptr);
    // Compares addresses: the pond must point to the very sound object the database hands out, not
    // to an equal copy.
    EXPECT_EQ(ponds.GetPondGeneralDataByID("clear")->SFXOnShowObjectInfo, database->Sound("Splash"));

    const SO_ExpandMapStaticData& land = database->Require<ExpansionContentSection>().Data();
    int locked = 0;
    for (const World::ExpandMapData& region : land.ExpandMapDefaultDatas) {
        if (region.IsDefaultExpand) {
            EXPECT_TRUE(region.IsUnlocked);
            // The starting land measures 12 by 12, taken as the difference of its corners: (12,
            // 12) and (24, 24) would pass. Regions that are not open from the start must be
            // locked.
            EXPECT_EQ(region.EndMatrixIndex - region.StartMatrixIndex, Engine::Vec2Int(12, 12));
        } else {
            EXPECT_FALSE(region.IsUnlocked);
            ++locked;
        }
    }
    EXPECT_GE(locked, 6);
    EXPECT_FALSE(land.ExpandBasePrices.empty());
}

// A new town has 5000 Pebbles. The first building must be affordable and quick to build, and
// one of the buildings bought first must reach its first upgrade within half an hour of visits.
TEST_F(ShippedContent, OpeningIsAffordableAndTheFirstUpgradeComesWithinHalfAnHour) {
    ASSERT_NE(database, nullptr) << report;
    const int startingPebbles = 5000;
    const double halfHour = 1800.0;
    bool anyUpgradeReachable = false;
    // Starts one above the budget, so a building costing exactly 5000 still replaces it. If no
    // building is affordable, the value stays at 5001 and the final check fails.
    int cheapest = startingPebbles + 1;
    for (const SO_BuildingGeneralData* data :
         database->Require<BuildingsContentSection>().Catalogue().BuildingDatas) {
        const SO_BuildingDataPerLevel& first = data->DataPerLevels[0];
        const SO_BuildingDataPerLevel& second = data->DataPerLevels[1];
        const int price = first.Prices[0].Price;
        if (price < cheapest) {
            cheapest = price;
            // Checked each time a lower price turns up, in catalogue order. With prices 800, 500
            // and 600 the first two buildings must be ready within 30 seconds and the third is not
            // looked at.
            EXPECT_LE(first.ConstructionTime, 30.0) << data->VariantID->ID;
        }
        // Buildings out of reach at the start, or without idle income on level 1, cannot pay for
        // their own upgrade and are left out.
        if (price > startingPebbles || !first.IdleIncomeData.IsIdleIncomeActive) {
            continue;
        }
        const IdleIncomeData& income = first.IdleIncomeData;
        const double earningTime = halfHour - first.ConstructionTime;
        // Counts completed visits, with all places taken. With 30 seconds of construction 1770
        // remain; at 60 seconds a visit that is 29.5, rounded down to 29, and 10 Pebbles for each
        // of 2 visitors make 29 × 10 × 2 = 580.
        const double perHalfHour =
            std::floor(earningTime / income.TimePerIncome) * income.IncomeAmount * income.MaxCapacity;
        // Adds what is left after the purchase to the income. A building bought for 1000 that
        // earns 580 leaves 4580, which must cover the price of level 2. One such building is
        // enough for the test.
        if (startingPebbles - price + perHalfHour >= second.Prices[0].Price) {
            anyUpgradeReachable = true;
        }
    }
    EXPECT_LE(cheapest, startingPebbles);
    EXPECT_TRUE(anyUpgradeReachable);
}

TEST_F(ShippedContent, TheFirstHourReachesTheBankTheCartAndNewLand) {
    ASSERT_NE(database, nullptr) << report;
    const int startingPebbles = 5000;
    const SO_BuildingStaticDatas& buildings = database->Require<BuildingsContentSection>().Catalogue();
    // Reads the first price of the default price list, which the test treats as an amount of
    // Pebbles, in line with the order checked above.
    auto price = [&](const char* id) { return buildings.GetBuildingDataByID(id)->DefaultPrices()[0].Price; };
    // A town hall and the first land beside it are within the starting Pebbles.
    EXPECT_LE(
        price("TownHall") + database->Require<ExpansionContentSection>().Data().ExpandBasePrices[0].Price,
        startingPebbles);
    // So is a bank with room left to deposit, and the food cart offers a redraw.
    EXPECT_LT(price("Bank"), startingPebbles);
    const auto* cart = dynamic_cast<const SO_BuildingUniqueFunctionData_FoodcartTrade*>(
        buildings.GetBuildingDataByID("Foodcart")->UniqueEffect);
    ASSERT_NE(cart, nullptr);
    EXPECT_FALSE(cart->RefreshNowPrices.Prices.empty());
    // The first entry must be renewed within two hours, so that a new offer can appear early in a
    // game.
    EXPECT_LE(cart->_foodcartDatas[0].RefreshCooldownInHours, 2);
    // Every level of the theater seats an audience.
    const MapBuildingTemplateData* theater = buildings.GetBuildingTemplateByID("OpenTheater");
    ASSERT_NE(theater, nullptr);
    // The audience list has one entry for each level, so adding a level to the theater means
    // adding an entry here too.
    EXPECT_EQ(theater->Audience.size(), buildings.GetBuildingDataByID("OpenTheater")->DataPerLevels.size());
}

TEST_F(ShippedContent, RecipesProduceKnownItemsAndShareSounds) {
    ASSERT_NE(database, nullptr) << report;
    // A set, so an item made by several recipes or on several levels counts once; the last check
    // asks for ten different items.
    std::set<std::string> crafted;
    for (const SO_BuildingGeneralData* data :
         database->Require<BuildingsContentSection>().Catalogue().BuildingDatas) {
        for (const SO_BuildingDataPerLevel& level : data->DataPerLevels) {
            for (const CraftingBuildingData& recipe : level.CraftingDatas) {
                ASSERT_NE(recipe.ItemCollected.ItemData, nullptr);
                crafted.insert(recipe.ItemCollected.ItemData->Item_ID);
                // The recipes hold pointers to the database's sound, so the addresses must match.
                EXPECT_EQ(recipe._sfxOnCraftingStarted, database->Sound("BuildHammer"));
            }
        }
    }
    EXPECT_GE(crafted.size(), 10u);
}

TEST_F(ShippedContent, EverySynthesisedSoundIsAuthoredAtTheLevelItIsMixedTo) {
    // Section returns null when the section was not loaded, where Require throws; the assertion
    // turns that into a readable failure.
    const auto* audio = database->Section<AudioContentSection>();
    ASSERT_NE(audio, nullptr);
    // Does two jobs: it checks the ID and the volume of each sound, and it returns the clip IDs in
    // file order. The comparison below is between vectors, so audio.json must list the same clips
    // as the synthesiser and in the same order.
    const auto ids = [](const std::vector<SO_AudioData>& sounds) {
        std::vector<std::string> out;
        for (const SO_AudioData& s : sounds) {
            out.push_back(s.ClipId);
            EXPECT_EQ(s.AudioID.ID, s.ClipId);
            // Full volume: the synthesis already brought every sound to one loudness.
            EXPECT_FLOAT_EQ(s.Volume, 1.0f) << s.ClipId;
        }
        return out;
    };
    EXPECT_EQ(ids(audio->Sfx()), Engine::AudioSynth::EffectIds());
    EXPECT_EQ(ids(audio->Bgm()), Engine::AudioSynth::MusicIds());
    // The tunes loop seamlessly, so a tune plays on without a gap until the next one starts.
    for (const SO_AudioData& tune : audio->Bgm()) {
        EXPECT_TRUE(tune.IsLoop) << tune.ClipId;
    }
    // The croak is named by clip ID and must be one of the listed effects, as a broken case
    // further down shows.
    EXPECT_EQ(audio->RandomFrogSfx(), Engine::AudioSynth::FROG_CROAK);
    EXPECT_FLOAT_EQ(audio->SliderMinValue(), 0.0f);
    EXPECT_FLOAT_EQ(audio->SliderMaxValue(), 1.0f);
}

TEST(ContentCheckCommand, ShippedContentPassesAndBrokenContentFails) {
    std::ostringstream out, err;
    EXPECT_EQ(ContentCheck::Run(CONTENT_DIR, ASSETS_DIR, out, err), ContentCheck::EXIT_OK) << err.str();
    EXPECT_NE(out.str().find("Content OK"), std::string::npos);

    ContentCopy copy;
    // The text stops where the first element of the array should begin, which is why the problem
    // is reported at /PondsTiles/0 and not at the root.
    copy.WriteText("ponds.json", "{ \"PondsTiles\": [ ");
    std::ostringstream out2, err2;
    EXPECT_EQ(ContentCheck::Run(copy.Dir(), ASSETS_DIR, out2, err2), ContentCheck::EXIT_PROBLEMS);
    EXPECT_NE(err2.str().find("ponds.json: /PondsTiles/0: invalid JSON"), std::string::npos) << err2.str();
    // Problems go to the error stream alone; the success text must not appear beside them.
    EXPECT_TRUE(out2.str().empty());
}

TEST(ContentCheckCommand, HostileTextIsAProblemOfItsFileAndPath) {
    // Numbers no double holds, and keys given twice, cannot be written through the JSON
    // library, so these edit the file's text.
    struct Case {
        // `from` has to occur in the shipped file exactly as written, spaces included, and its
        // first occurrence is replaced. `problem` takes the parsed content to work out the path.
        const char* file;
        std::string from, to;
        std::function<std::string(const json&)> problem;
    };
    const Case cases[] = {
        {"buildings.json", "\"ConstructionTime\": 20,", "\"ConstructionTime\": 1e400,",
         [](const json& d) {
             // The first construction time of 20 seconds in buildings.json must belong to level 1
             // of the cafe, or the path would name the wrong entry.
             return "buildings.json: " + Building(d, "Cafe") +
                    "/DataPerLevels/0/ConstructionTime: number 1e400 is out of range";
         }},
        {"expansion.json", "\"IsUnlocked\": true,", "\"IsUnlocked\": true, \"IsUnlocked\": false,",
         [](const json&) {
             return std::string(
                 "expansion.json: /ExpandMapDefaultDatas/0/IsUnlocked: key \"IsUnlocked\" given twice");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ContentCopy copy;
        // Parsed before the text is changed, because the library refuses to parse a number like
        // 1e400 and the path could then no longer be looked up.
        const json original = copy.Read(c.file);
        std::ifstream in(fs::path(copy.Dir()) / c.file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t at = text.find(c.from);
        // Fails when the shipped figure or its formatting changes; the case's text then has to
        // follow the content.
        ASSERT_NE(at, std::string::npos);
        copy.WriteText(c.file, text.replace(at, c.from.size(), c.to));

        std::ostringstream out, err;
        EXPECT_EQ(ContentCheck::Run(copy.Dir(), ASSETS_DIR, out, err), ContentCheck::EXIT_PROBLEMS);
        EXPECT_NE(err.str().find(c.problem(original)), std::string::npos)
            << "expected: " << c.problem(original) << "\n"
            << err.str();
        // Buildings and land are used by other files, so a count of one shows that a broken file
        // does not cause further reports in those.
        EXPECT_NE(err.str().find("Content has 1 problem:"), std::string::npos)
            << "files that refer to the broken one add nothing\n"
            << err.str();
        EXPECT_TRUE(out.str().empty());
    }
}

TEST(ContentCheckCommand, GivenFolderIsUsedEvenWhenMissing) {
    Engine::Settings settings;
    settings.contentDir = "/no/such/content";
    settings.assetsDir = ASSETS_DIR;
    std::ostringstream out, err;
    // The folder from the settings is returned although it does not exist. Run then reports it, so
    // a mistyped folder is not silently replaced by another one.
    EXPECT_EQ(ContentCheck::ContentDir(settings), "/no/such/content");
    EXPECT_EQ(ContentCheck::Run(settings, out, err), ContentCheck::EXIT_PROBLEMS);
    EXPECT_NE(err.str().find("/no/such/content: content folder not found"), std::string::npos) << err.str();
}

// ---------------------------------------------------------------------------------------------
// Broken copies: each names the file, the JSON path and what is wrong.

namespace {

// One way to break the content. `breakIt` changes the parsed `file` in place and returns a
// fragment of the message the loader must give.
struct BrokenCase {
    const char* name;
    const char* file;
    std::function<std::string(json&)> breakIt;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

// Each entry starts from a fresh copy, so the cases do not affect one another. The texts are
// matched as fragments and may stop before the end of a message. Where an edit changes a
// VariantID, the path must be computed first, since Building searches by that ID.
const BrokenCase BROKEN_CASES[] = {
    {"level out of order", "buildings.json",
     [](json& d) {
         // Levels count from 1 in the order of the array, so entry 1 must say 2. Writing 3 there
         // leaves a gap.
         BuildingJson(d, "Library")["DataPerLevels"][1]["Level"] = 3;
         return "buildings.json: " + Building(d, "Library") +
                "/DataPerLevels/1/Level: level 3 out of order: expected 2";
     }},
    {"duplicate variant ID", "buildings.json",
     [](json& d) {
         // Taken before the ID changes, because no entry is called Library afterwards. The later
         // lookup of "Cafe" returns the first match, so the cafe must stand before the library in
         // the file.
         std::string path = Building(d, "Library");
         BuildingJson(d, "Library")["VariantID"] = "Cafe";
         return "buildings.json: " + path + "/VariantID: duplicate variant ID 'Cafe' (first at " +
                Building(d, "Cafe") + "/VariantID)";
     }},
    {"unknown item in a recipe", "buildings.json",
     [](json& d) {
         // The file itself is well formed; the ID is refused because items.json defines no such
         // item.
         BuildingJson(d, "Cafe")["DataPerLevels"][0]["CraftingDatas"][0]["ItemCollected"]["ItemData"] = "Tae";
         return "buildings.json: " + Building(d, "Cafe") +
                "/DataPerLevels/0/CraftingDatas/0/ItemCollected/ItemData: unknown item ID 'Tae'";
     }},
    {"missing level field", "buildings.json",
     [](json& d) {
         // The path names the field that is absent, not the object around it, so the message shows
         // what to add.
         BuildingJson(d, "Onsen")["DataPerLevels"][2].erase("Level");
         return "buildings.json: " + Building(d, "Onsen") + "/DataPerLevels/2/Level: missing field";
     }},
    {"wrong type", "buildings.json",
     [](json& d) {
         // A string of digits is not converted; numbers have to be written as numbers.
         BuildingJson(d, "Cafe")["DataPerLevels"][0]["ConstructionTime"] = "20";
         return "buildings.json: " + Building(d, "Cafe") +
                "/DataPerLevels/0/ConstructionTime: expected a number, found a string";
     }},
    {"fewer visitor figures than slots", "buildings.json",
     [](json& d) {
         // Level 1 of the cafe has two visitor slots and two figures. Removing the second figure
         // leaves one for two slots.
         BuildingJson(d, "Cafe")["DataPerLevels"][0]["FrogVisitorsTemplates"].erase(1);
         return "buildings.json: " + Building(d, "Cafe") +
                "/DataPerLevels/0/FrogVisitorsTemplates: 1 visitor figures for 2 visitor slots";
     }},
    {"collection unit below 1", "buildings.json",
     [](json& d) {
         BuildingJson(d, "Library")["DataPerLevels"][0]["IdleIncomeData"]["MinIncomeCollect"] = 0;
         return "buildings.json: " + Building(d, "Library") +
                "/DataPerLevels/0/IdleIncomeData/MinIncomeCollect: MinIncomeCollect must be at least 1";
     }},
    {"visit without duration", "buildings.json",
     [](json& d) {
         // The number of visits in a span is found by dividing by this time, as the half-hour test
         // does, so 0 is refused and not treated as instant.
         BuildingJson(d, "Onsen")["DataPerLevels"][1]["IdleIncomeData"]["TimePerIncome"] = 0;
         return "buildings.json: " + Building(d, "Onsen") +
                "/DataPerLevels/1/IdleIncomeData/TimePerIncome: a visit must last more than 0 seconds";
     }},
    {"effect table shorter than levels + 1", "buildings.json",
     [](json& d) {
         // The table is indexed by level, with entry 0 in front, so three levels need 3 + 1 = 4
         // entries. The new table has three.
         BuildingJson(d, "ResidentHouse")["UniqueEffect"]["_amountUpgradePerLevel"] = {0, 2, 4};
         return "buildings.json: " + Building(d, "ResidentHouse") +
                "/UniqueEffect/_amountUpgradePerLevel: has 3 entries; a variant with 3 levels needs 4";
     }},
    {"unknown template class", "buildings.json",
     [](json& d) {
         BuildingJson(d, "Onsen")["Template"] = "BuildingCastle";
         return "buildings.json: " + Building(d, "Onsen") +
                "/Template: unknown building class 'BuildingCastle'";
     }},
    {"missing picture", "buildings.json",
     [](json& d) {
         // Pictures are looked up on disk in the real assets folder, since the copy holds the
         // content files alone.
         BuildingJson(d, "Cafe")["DataPerLevels"][2]["BuildingIcon"] = "buildings/Cafe_9.svg";
         return "buildings.json: " + Building(d, "Cafe") +
                "/DataPerLevels/2/BuildingIcon: missing picture file 'buildings/Cafe_9.svg'";
     }},
    {"picture outside the assets folder", "items.json",
     [](json& d) {
         // Seen from the assets folder this path leads to an existing file, so the refusal comes
         // from leaving the folder and not from an absent file.
         d["Items"][0]["ItemIcon"] = "../content/items.json";
         return std::string(
             "items.json: /Items/0/ItemIcon: picture path '../content/items.json' must be relative");
     }},
    {"misspelt field", "buildings.json",
     [](json& d) {
         // Adds a key beside the correct Footprint, which stays in place. Without the check for
         // unknown fields the misspelt value would be ignored without a word.
         BuildingJson(d, "Cafe")["Footprnt"] = {2, 2};
         return "buildings.json: " + Building(d, "Cafe") + "/Footprnt: unknown field";
     }},
    {"bad footprint", "buildings.json",
     [](json& d) {
         // The braces make an array with one element, not the plain number 2, so this tests the
         // length.
         BuildingJson(d, "Cafe")["Footprint"] = {2};
         return "buildings.json: " + Building(d, "Cafe") + "/Footprint: expected an array of 2 integers";
     }},
    {"footprint larger than any town", "buildings.json",
     [](json& d) {
         // Both sides hold the largest 32-bit integer, whose product would overflow that type. The
         // limit of 256 a side catches it as a footprint too large for any town.
         BuildingJson(d, "Cafe")["Footprint"] = {2147483647, 2147483647};
         return "buildings.json: " + Building(d, "Cafe") +
                "/Footprint: footprint 2147483647 × 2147483647 is larger than any town (at most 256 cells a "
                "side)";
     }},
    {"footprint wider than this town", "buildings.json",
     [](json& d) {
         // 37 is within the general limit of 256 but one more than the 36 cells of this town,
         // whose size comes from the regions in expansion.json. This rule therefore ties two files
         // together.
         BuildingJson(d, "TownHall")["Footprint"] = {37, 2};
         return "buildings.json: " + Building(d, "TownHall") +
                "/Footprint: footprint 37 × 2 does not fit the town's grid of 36 × 36 cells (expansion.json)";
     }},
    {"decoration taller than this town", "decorations.json",
     [](json& d) {
         d["Decorations"][2]["Footprint"] = {1, 200};
         // Adjacent string literals are joined, so the split text reads "36 × 36 cells".
         return std::string(
             "decorations.json: /Decorations/2/Footprint: footprint 1 × 200 does not fit the town's grid of "
             "36 × "
             "36 cells");
     }},
    {"decoration footprint larger than any town", "decorations.json",
     [](json& d) {
         // One above the general limit of 256, so it fails before the size of this town matters.
         d["Decorations"][0]["Footprint"] = {257, 1};
         return std::string(
             "decorations.json: /Decorations/0/Footprint: footprint 257 × 1 is larger than any town");
     }},
    {"more resident frogs than cells", "buildings.json",
     [](json& d) {
         // Entry 3 belongs to level 3. The limit is the number of cells, 36 × 36 = 1296, so it
         // moves with the size of the town.
         BuildingJson(d, "ResidentHouse")["UniqueEffect"]["_amountUpgradePerLevel"][3] = 2147483647;
         return "buildings.json: " + Building(d, "ResidentHouse") +
                "/UniqueEffect/_amountUpgradePerLevel/3: 2147483647 frogs are more than the town's 1296 "
                "cells can "
                "house";
     }},
    {"clock tower idle time beyond a year", "buildings.json",
     [](json& d) {
         // The amount is in hours, and 8760 is 365 × 24, the hours of a year.
         BuildingJson(d, "ClockTower")["UniqueEffect"]["_amountUpgradePerLevel"][2] = 600000;
         return "buildings.json: " + Building(d, "ClockTower") +
                "/UniqueEffect/_amountUpgradePerLevel/2: amount 600000 is more than 8760";
     }},
    {"bank without terms for a level", "buildings.json",
     [](json& d) {
         // Removes the entry for level 2. The message names the level, while the path ends at the
         // list because there is no entry left to point to.
         BuildingJson(d, "Bank")["UniqueEffect"]["_depositData"].erase(1);
         return "buildings.json: " + Building(d, "Bank") +
                "/UniqueEffect/_depositData: no deposit terms for level 2";
     }},
    {"bank term beyond a year", "buildings.json",
     [](json& d) {
         // The far end of the range; the test ContentLimits below shows that 365 itself is
         // accepted.
         BuildingJson(d, "Bank")["UniqueEffect"]["_depositData"][1]["ClaimLongDay"] = 2147483647;
         return "buildings.json: " + Building(d, "Bank") +
                "/UniqueEffect/_depositData/1/ClaimLongDay: a deposit runs at most 365 days, not 2147483647";
     }},
    {"bank term of no days", "buildings.json",
     [](json& d) {
         // The near end of the range: a term must be at least one day, so 0 is the first value
         // refused.
         BuildingJson(d, "Bank")["UniqueEffect"]["_depositData"][0]["ClaimLongDay"] = 0;
         return "buildings.json: " + Building(d, "Bank") +
                "/UniqueEffect/_depositData/0/ClaimLongDay: a deposit runs at least 1 day";
     }},
    {"food cart offer kept beyond a year", "buildings.json",
     [](json& d) {
         // One hour more than the 365 × 24 = 8760 allowed.
         BuildingJson(d, "Foodcart")["UniqueEffect"]["_foodcartDatas"][2]["RefreshCooldownInHours"] = 8761;
         return "buildings.json: " + Building(d, "Foodcart") +
                "/UniqueEffect/_foodcartDatas/2/RefreshCooldownInHours: "
                "the offer lasts at most 8760 hours, not 8761";
     }},
    {"food cart offer kept for no time", "buildings.json",
     [](json& d) {
         BuildingJson(d, "Foodcart")["UniqueEffect"]["_foodcartDatas"][0]["RefreshCooldownInHours"] = -5;
         return "buildings.json: " + Building(d, "Foodcart") +
                "/UniqueEffect/_foodcartDatas/0/RefreshCooldownInHours: the offer lasts at least 1 hour";
     }},
    {"bank effect on the wrong class", "buildings.json",
     [](json& d) {
         // BuildingCafe is a valid class by itself. The combination is wrong, so the problem is
         // reported at the type of the effect and not at the template.
         BuildingJson(d, "Bank")["Template"] = "BuildingCafe";
         return "buildings.json: " + Building(d, "Bank") +
                "/UniqueEffect/Type: a BankDeposit effect works only on a BuildingBank";
     }},
    {"food cart level without offers", "buildings.json",
     [](json& d) {
         // Written as json::array() because empty braces would assign null, which would test the
         // type instead of the empty list.
         BuildingJson(d, "Foodcart")["UniqueEffect"]["_foodcartDatas"][0]["ItemData"] = json::array();
         return "buildings.json: " + Building(d, "Foodcart") +
                "/UniqueEffect/_foodcartDatas/0/ItemData: a food cart level needs at least one offer";
     }},
    {"unknown currency", "buildings.json",
     [](json& d) {
         BuildingJson(d, "Cafe")["DataPerLevels"][1]["Prices"][0]["CurrencyID"] = "Gold";
         return "buildings.json: " + Building(d, "Cafe") +
                "/DataPerLevels/1/Prices/0/CurrencyID: unknown currency 'Gold'";
     }},
    {"integer out of range", "buildings.json",
     [](json& d) {
         // A valid JSON integer, but above 2147483647. It must be refused and not cut down to 32
         // bits, where it would turn into another price.
         BuildingJson(d, "Cafe")["DataPerLevels"][1]["Prices"][0]["Price"] = 5000000000LL;
         return "buildings.json: " + Building(d, "Cafe") +
                "/DataPerLevels/1/Prices/0/Price: integer out of range";
     }},
    {"duplicate item ID", "items.json",
     [](json& d) {
         // The problem is placed at the later entry and points back to the first one, so the
         // author sees both places.
         d["Items"][3]["Item_ID"] = "Tea";
         return std::string(
             "items.json: /Items/3/Item_ID: duplicate item ID 'Tea' (first at /Items/0/Item_ID)");
     }},
    {"reserved decoration destination", "decorations.json",
     [](json& d) {
         d["SO_Destination"]["ID"] = "Destination_000";
         return std::string("decorations.json: /SO_Destination/ID: the decoration destination must not be");
     }},
    {"decoration ID shared with a building", "decorations.json",
     [](json& d) {
         // Variant IDs are shared between buildings and decorations, so this compares two files
         // and reports the clash in decorations.json.
         d["Decorations"][0]["VariantID"] = "Cafe";
         return std::string(
             "decorations.json: /Decorations/0/VariantID: decoration variant ID 'Cafe' is also a "
             "building variant ID");
     }},
    {"pond destination frogs would not recognise", "ponds.json",
     [](json& d) {
         // The value is fixed for ponds, so this field cannot be renamed freely, unlike the ID of
         // the decorations.
         d["SO_Destination"]["ID"] = "Pond";
         return std::string("ponds.json: /SO_Destination/ID: the pond destination must be \"Building_001\"");
     }},
    {"pond art set missing", "ponds.json",
     [](json& d) {
         // The value is the start of a file name. The loader adds the endings, here "_icon.svg",
         // and reports the picture it did not find.
         d["PondsTiles"][1]["TilesRules"] = "ponds/mud";
         return std::string(
             "ponds.json: /PondsTiles/1/TilesRules: missing picture file 'ponds/mud_icon.svg'");
     }},
    {"overlapping regions", "expansion.json",
     [](json& d) {
         // Both corners move, so the region keeps its size of 12 by 12 (24 - 12 and 18 - 6) and
         // the overlap is what is wrong. The path names the region because no single field is at
         // fault.
         d["ExpandMapDefaultDatas"][1]["StartMatrixIndex"] = {12, 6};
         d["ExpandMapDefaultDatas"][1]["EndMatrixIndex"] = {24, 18};
         return std::string(
             "expansion.json: /ExpandMapDefaultDatas/1: region overlaps the region at "
             "/ExpandMapDefaultDatas/0");
     }},
    {"negative corner", "expansion.json",
     [](json& d) {
         d["ExpandMapDefaultDatas"][5]["StartMatrixIndex"] = {-12, 0};
         return std::string(
             "expansion.json: /ExpandMapDefaultDatas/5/StartMatrixIndex: corner (-12, 0) is negative");
     }},
    {"no open region", "expansion.json",
     [](json& d) {
         // Region 0 is the one open from the start; with the flag cleared the list has none. The
         // problem therefore belongs to the list as a whole.
         d["ExpandMapDefaultDatas"][0]["IsDefaultExpand"] = false;
         return std::string(
             "expansion.json: /ExpandMapDefaultDatas: needs at least one region open from the start");
     }},
    {"audience outside a theater", "buildings.json",
     [](json& d) {
         // The audience is copied from the theater, so its contents are valid and the class of the
         // building is the one thing wrong.
         BuildingJson(d, "Cafe")["Audience"] = BuildingJson(d, "OpenTheater")["Audience"];
         return "buildings.json: " + Building(d, "Cafe") +
                "/Audience: only an open theater (BuildingOpenTheater) has an audience";
     }},
    {"audience seat without a picture", "buildings.json",
     [](json& d) {
         BuildingJson(d, "OpenTheater")["Audience"][0]["FrogSprites"][0]["FrogSprite"] = "frogs/nobody.svg";
         return "buildings.json: " + Building(d, "OpenTheater") +
                "/Audience/0/FrogSprites/0/FrogSprite: missing picture file 'frogs/nobody.svg'";
     }},
    // The tutorials: index 0 of "Controllers" is the opening, 1 the crafting tutorial, 2 the
    // crafting-finish one; the opening's stage 1 part 4 picks the cafe in the shop.
    {"tutorial calls an unknown operation", "tutorials.json",
     [](json& d) {
         // This name belongs to no scenario; the case with InitializeGuestBuildingTutorial further
         // down covers a name that exists elsewhere.
         d["Controllers"][0]["_tutorials"][0]["tutorialParts"][1]["TutorialActions"][0]["Call"] = "OpenShop";
         return std::string(
             "tutorials.json: /Controllers/0/_tutorials/0/tutorialParts/1/TutorialActions/0/Call: "
             "no tutorial operation is called \"OpenShop\"");
     }},
    {"tutorial operation given the wrong argument", "tutorials.json",
     [](json& d) {
         // The operation is known here, so its argument is checked against the type it expects.
         // The text "yes" does not count as true.
         d["Controllers"][0]["_tutorials"][0]["tutorialParts"][1]["TutorialActions"][0]["Argument"] = "yes";
         return std::string(
             "tutorials.json: /Controllers/0/_tutorials/0/tutorialParts/1/TutorialActions/0/Argument: "
             "expected true or false, found a string");
     }},
    {"tutorial operation given an argument it does not take", "tutorials.json",
     [](json& d) {
         d["Controllers"][1]["_tutorials"][1]["tutorialParts"][0]["TutorialActions"][1]["Argument"] = true;
         return std::string(
             "tutorials.json: /Controllers/1/_tutorials/1/tutorialParts/0/TutorialActions/1/Argument: "
             "FinishTutorial takes no argument");
     }},
    {"tutorial buys an unknown building", "tutorials.json",
     [](json& d) {
         // The argument has the right type, a string, but must also name a building variant from
         // buildings.json.
         d["Controllers"][0]["_tutorials"][1]["tutorialParts"][4]["TutorialActions"][0]["Argument"] =
             "Mansion";
         return std::string(
             "tutorials.json: /Controllers/0/_tutorials/1/tutorialParts/4/TutorialActions/0/Argument: "
             "unknown building variant \"Mansion\"");
     }},
    {"tutorial calls another scenario's operation", "tutorials.json",
     [](json& d) {
         // The operation exists, but the opening runs in the FTUE scenario, which does not offer
         // it. A call is valid just within the scenario of its controller.
         d["Controllers"][0]["_tutorials"][0]["tutorialParts"][0]["TutorialActions"][0]["Call"] =
             "InitializeGuestBuildingTutorial";
         return std::string(
             "tutorials.json: /Controllers/0/_tutorials/0/tutorialParts/0/TutorialActions/0/Call: "
             "the FTUE scenario offers no \"InitializeGuestBuildingTutorial\"");
     }},
    {"tutorial of an unknown scenario", "tutorials.json",
     [](json& d) {
         d["Controllers"][1]["_scenario"] = "Fishing";
         return std::string(
             "tutorials.json: /Controllers/1/_scenario: unknown scenario \"Fishing\" (FTUE, "
             "BuildingCraft, Guest or Milestone)");
     }},
    {"tutorial stage out of its place", "tutorials.json",
     [](json& d) {
         // Stages count from 0, unlike building levels, so entry 1 must carry index 1.
         d["Controllers"][1]["_tutorials"][1]["tutorialIdx"] = 2;
         return std::string(
             "tutorials.json: /Controllers/1/_tutorials/1/tutorialIdx: a stage's index is its "
             "place in the list (1)");
     }},
    {"tutorial that nothing finishes", "tutorials.json",
     [](json& d) {
         // Removes the second action of part 1, which is the tutorial's call to FinishTutorial.
         // The problem is placed at the controller, since it concerns the tutorial as a whole.
         d["Controllers"][2]["_tutorials"][0]["tutorialParts"][1]["TutorialActions"].erase(1);
         return std::string("tutorials.json: /Controllers/2: no part of this tutorial calls FinishTutorial");
     }},
    {"opening without its last stages", "tutorials.json",
     [](json& d) {
         // Erases the fifth stage, leaving four. The opening has a fixed number of stages, so
         // adding or removing one takes more than a change to this file.
         d["Controllers"][0]["_tutorials"].erase(4);
         return std::string(
             "tutorials.json: /Controllers/0/_tutorials: the opening tutorial has 5 stages: pond, "
             "building, naming, greeting, first income");
     }},
    {"opening names an unknown conversation", "tutorials.json",
     [](json& d) {
         d["FTUE"]["_ftueDialogue"] = "Closing";
         return std::string("tutorials.json: /FTUE/_ftueDialogue: unknown dialogue \"Closing\"");
     }},
    {"script for an unlisted tutorial", "tutorials.json",
     [](json& d) {
         // The ID must be among the listed tutorials; an unlisted script would have no tutorial to
         // belong to.
         d["Controllers"][2]["_tutorialID"] = "Fishing";
         return std::string(
             "tutorials.json: /Controllers/2/_tutorialID: \"Fishing\" is not one of the listed tutorials");
     }},
    {"tutorial label at an unknown place", "tutorials.json",
     [](json& d) {
         d["Controllers"][0]["_tutorials"][0]["tutorialParts"][0]["TutorialLabel"]["PanelPosition"] = "Left";
         return std::string(
             "tutorials.json: /Controllers/0/_tutorials/0/tutorialParts/0/TutorialLabel/"
             "PanelPosition: unknown label position \"Left\" (None, Bottom or Top)");
     }},
    {"negative redraw price", "buildings.json",
     [](json& d) {
         BuildingJson(d, "Foodcart")["UniqueEffect"]["RefreshNowPrices"][0]["Price"] = -2;
         // The fragment ends after the path, so the case checks where the problem is reported and
         // leaves its wording open.
         return "buildings.json: " + Building(d, "Foodcart") + "/UniqueEffect/RefreshNowPrices/0/Price: ";
     }},
    {"unknown clip", "audio.json",
     [](json& d) {
         d["SFX"][0]["Clip"] = "Kazoo";
         return std::string("audio.json: /SFX/0/Clip: \"Kazoo\" is not one of the game's effects");
     }},
    {"tune among the effects", "audio.json",
     [](json& d) {
         // The clip is a real one, but it is a tune. Effects and tunes have separate lists, and
         // each list accepts its own kind.
         d["SFX"][2]["Clip"] = "Bgm_LilyWaltz";
         return std::string("audio.json: /SFX/2/Clip: \"Bgm_LilyWaltz\" is not one of the game's effects");
     }},
    {"sound authored twice", "audio.json",
     [](json& d) {
         // Sound IDs must be unique across both lists: "ButtonClick" is already an effect, so a
         // tune cannot take the name.
         d["BGM"][1]["AudioID"] = "ButtonClick";
         return std::string("audio.json: /BGM/1/AudioID: the sound \"ButtonClick\" is authored twice");
     }},
    {"sound louder than mixed", "audio.json",
     [](json& d) {
         d["SFX"][1]["Volume"] = 1.5;
         return std::string("audio.json: /SFX/1/Volume: Volume must lie from 0 to 1");
     }},
    {"frog call that is a tune", "audio.json",
     [](json& d) {
         // The frog call must be one of the entries in "SFX", so a tune is refused even though it
         // exists.
         d["RandomFrogSFX"] = "Bgm_DuskReeds";
         return std::string(
             "audio.json: /RandomFrogSFX: \"Bgm_DuskReeds\" is not one of the effects in \"SFX\"");
     }},
    {"slider past full volume", "audio.json",
     [](json& d) {
         // The two ends of the slider are checked together, so the path names the object and not
         // MaxValue.
         d["VolumeSlider"]["MaxValue"] = 2;
         return std::string("audio.json: /VolumeSlider: the slider runs from a MinValue of 0 or more");
     }},
    {"sound the content names but nothing plays", "audio.json",
     [](json& d) {
         // Audio.json stays valid in itself. The problem arises because other content, such as the
         // clear pond, names "Splash", so a sound can be removed after its last use is gone.
         d["SFX"].erase(IndexOf(d["SFX"], "AudioID", "Splash"));
         return std::string("audio.json: /SFX: no sound plays \"Splash\", which the content names");
     }},
};

class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

}  // namespace

TEST_P(BrokenContent, StopsLoadingAndNamesFileAndField) {
    const BrokenCase& c = GetParam();
    ContentCopy copy;
    const std::string expected = copy.Edit(c.file, c.breakIt);
    ContentErrors errors;
    // One problem is enough to get no database at all, so callers do not receive partly loaded
    // content.
    EXPECT_EQ(GameContent::Load(copy.Dir(), ASSETS_DIR, errors), nullptr);
    // Looks for the fragment and does not count the problems, since some edits may cause more than
    // one.
    EXPECT_TRUE(errors.Contains(expected)) << "expected: " << expected << "\n" << errors.Report();
}

// Turns each table entry into a test of its own. The case names contain spaces, which GoogleTest
// does not allow in test names, so the generator has to convert them.
INSTANTIATE_TEST_SUITE_P(OneProblemEach, BrokenContent, ::testing::ValuesIn(BROKEN_CASES),
                         CaseNames::ByName());

TEST(ContentLimits, ABankTermOfAYearAndAnOfferKeptAYearStillLoad) {
    ContentCopy copy;
    copy.Edit("buildings.json", [](json& d) {
        // Both values lie exactly on the limit: 365 days, and 365 × 24 = 8760 hours. Together with
        // the cases that go over, this fixes the limits as inclusive.
        BuildingJson(d, "Bank")["UniqueEffect"]["_depositData"][2]["ClaimLongDay"] = 365;
        BuildingJson(d, "Foodcart")["UniqueEffect"]["_foodcartDatas"][2]["RefreshCooldownInHours"] = 8760;
        return std::string();
    });
    ContentErrors errors;
    EXPECT_NE(GameContent::Load(copy.Dir(), ASSETS_DIR, errors), nullptr) << errors.Report();
}

TEST(BrokenContentFiles, BadJsonIsReportedOnceWithoutKnockOnProblems) {
    ContentCopy copy;
    // The comma after "Tea" makes the text invalid JSON, so no item can be read from the file.
    copy.WriteText("items.json", "{ \"Items\": [ { \"Item_ID\": \"Tea\", } ] }");
    ContentErrors errors;
    EXPECT_EQ(GameContent::Load(copy.Dir(), ASSETS_DIR, errors), nullptr);
    // Recipes and food cart offers name items, so without suppression the unreadable file would
    // produce an unknown ID for each of them.
    ASSERT_EQ(errors.Count(), 1u) << errors.Report();
    EXPECT_EQ(errors.All()[0].file, "items.json");
    EXPECT_NE(errors.All()[0].message.find("invalid JSON: parse error at line 1"), std::string::npos)
        << errors.Report();
}

TEST(BrokenContentFiles, MissingFileAndWrongRootAreReported) {
    ContentCopy copy;
    fs::remove(fs::path(copy.Dir()) / "ponds.json");
    // Valid JSON with the wrong kind of root, so this problem comes from the type check and not
    // from the parser.
    copy.WriteText("expansion.json", "[1, 2, 3]");
    ContentErrors errors;
    EXPECT_EQ(GameContent::Load(copy.Dir(), ASSETS_DIR, errors), nullptr);
    EXPECT_TRUE(errors.Contains("ponds.json: file not found in " + copy.Dir())) << errors.Report();
    EXPECT_TRUE(errors.Contains("expansion.json: expected an object, found an array")) << errors.Report();
}

TEST(BrokenContentFiles, EveryProblemOfOneRunIsListed) {
    ContentCopy copy;
    copy.Edit("buildings.json", [](json& d) {
        BuildingJson(d, "Cafe").erase("BuildingName");
        BuildingJson(d, "Library")["DataPerLevels"][0]["Level"] = 2;
        return "";
    });
    copy.Edit("decorations.json", [](json& d) {
        // JSON libraries may turn true into 1; the loader has to refuse it where an integer is
        // expected.
        d["Decorations"][1]["AffectionPoint"] = true;
        return "";
    });
    ContentErrors errors;
    EXPECT_EQ(GameContent::Load(copy.Dir(), ASSETS_DIR, errors), nullptr);
    // Two problems in buildings.json and one in decorations.json: loading goes on after the first,
    // within a file and into the next.
    EXPECT_EQ(errors.Count(), 3u) << errors.Report();
    const std::string report = errors.Report();
    EXPECT_NE(report.find("Content has 3 problems:"), std::string::npos);
    EXPECT_NE(report.find("/BuildingName: missing field"), std::string::npos) << report;
    EXPECT_NE(report.find("level 2 out of order: expected 1"), std::string::npos) << report;
    EXPECT_NE(
        report.find("decorations.json: /Decorations/1/AffectionPoint: expected an integer, found a boolean"),
        std::string::npos)
        << report;
}

// ---------------------------------------------------------------------------------------------
// Extending the content with one more file

namespace {

/// A file some later feature adds: optional, and resolving items by ID through the context.
class GiftsSection : public ContentSection {
public:
    std::string FileName() const override { return "gifts.json"; }
    // Lets the file be absent without a problem; the section then stays in the database with its
    // empty list.
    bool IsRequired() const override { return false; }
    void Load(const ContentNode& root, ContentLoadContext& context) override {
        // Needs the items section to be loaded already, so this section must come after it in the
        // list, where the test below appends it.
        const auto* items = context.Section<ItemsContentSection>();
        for (const ContentNode& gift : root.Array("Gifts")) {
            // The optional is empty when there is no text to read, and then neither branch runs. A
            // known ID is stored, and an unknown one is reported at the path of its own element.
            std::optional<std::string> id = gift.AsString();
            if (id && items->Storage().FindItem(*id) == nullptr) {
                gift.Error("unknown item ID '" + *id + "'");
            } else if (id) {
                gifts.push_back(*id);
            }
        }
    }
    std::vector<std::string> gifts;
};

}  // namespace

TEST(ContentSections, EveryShippedFileIsReadByOneOfTheGamesSections) {
    std::set<std::string> read;
    for (const auto& section : GameContent::Sections()) {
        // The insertion fails when the name is already in the set, so this line checks for
        // duplicates while collecting the names used below.
        EXPECT_TRUE(read.insert(section->FileName()).second) << section->FileName() << " is read twice";
    }
    for (const auto& entry : fs::directory_iterator(CONTENT_DIR)) {
        // Other kinds of file may lie in the folder without needing a section.
        if (entry.path().extension() == ".json") {
            EXPECT_TRUE(read.count(entry.path().filename().string()))
                << entry.path() << " is read by no section";
        }
    }
}

TEST(ContentSections, AskingForASectionThatWasNotLoadedNamesIt) {
    ContentCopy copy;
    ContentErrors errors;
    ContentDatabase::Sections itemsOnly;
    itemsOnly.push_back(std::make_unique<ItemsContentSection>());
    // The list is moved in because it owns its sections and cannot be copied.
    auto database = ContentDatabase::Load(copy.Dir(), ASSETS_DIR, errors, std::move(itemsOnly));
    ASSERT_NE(database, nullptr) << errors.Report();
    EXPECT_NE(database->Require<ItemsContentSection>().Storage().FindItem("Tea"), nullptr);
    // Section answers a lookup that may fail with null, whereas Require throws a logic_error
    // naming the type.
    EXPECT_EQ(database->Section<ShopContentSection>(), nullptr);
    try {
        database->Require<ShopContentSection>();
        // Reached when Require did not throw. ADD_FAILURE records that without an exception the
        // catch below might take.
        ADD_FAILURE() << "a missing section was handed out";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(
            e.what(),
            "the content has no section Mirewick::ShopContentSection: it is missing from the list of "
            "sections loaded");
    }
}

TEST(ContentSections, OneMoreFileIsOneMoreSection) {
    ContentCopy copy;
    // Builds a new list for each load, since the database takes over the sections and a list can
    // be used once.
    auto withGifts = [] {
        ContentDatabase::Sections sections = GameContent::Sections();
        sections.push_back(std::make_unique<GiftsSection>());
        return sections;
    };
    {
        ContentErrors errors;
        auto database = ContentDatabase::Load(copy.Dir(), ASSETS_DIR, errors, withGifts());
        ASSERT_NE(database, nullptr) << "an optional file may be absent\n" << errors.Report();
        EXPECT_TRUE(database->Section<GiftsSection>()->gifts.empty());
    }
    // The folder had no such file until now, so this load covers an optional file that is present.
    copy.WriteText("gifts.json", R"({ "Gifts": ["Tea", "Jam"] })");
    {
        ContentErrors errors;
        auto database = ContentDatabase::Load(copy.Dir(), ASSETS_DIR, errors, withGifts());
        ASSERT_NE(database, nullptr) << errors.Report();
        EXPECT_EQ(database->Section<GiftsSection>()->gifts, (std::vector<std::string>{"Tea", "Jam"}));
    }
    copy.WriteText("gifts.json", R"({ "Gifts": ["Tea", "Gold"] })");
    {
        ContentErrors errors;
        EXPECT_EQ(ContentDatabase::Load(copy.Dir(), ASSETS_DIR, errors, withGifts()), nullptr);
        // "Gold" is the second element, hence index 1. An optional file that is present must be as
        // correct as a required one.
        EXPECT_TRUE(errors.Contains("gifts.json: /Gifts/1: unknown item ID 'Gold'")) << errors.Report();
    }
}

namespace {

/// A section that reads its JSON the careless way, so that the library throws.
class CarelessSection : public ContentSection {
public:
    std::string FileName() const override { return "careless.json"; }
    bool IsRequired() const override { return false; }
    void Load(const ContentNode& root, ContentLoadContext& /*context*/) override {
        root.Field("Count");
        // at() throws when the key is absent, and get<int>() throws when the value is a string.
        // Neither is caught here, so both leave Load and have to be handled by the database.
        count = root.Json()->at("Count").get<int>();
    }
    int count = 0;
};

}  // namespace

TEST(ContentSections, AJsonExceptionInASectionIsAProblemOfItsFile) {
    ContentCopy copy;
    struct Case {
        const char* text;
        const char* problem;
    };
    // The numbers 403 and 302 are the library's own codes for an absent key and a wrong type, one
    // for each way the section can throw.
    const Case cases[] = {
        {R"({ "Other": 1 })", "careless.json: could not be read: [json.exception.out_of_range.403]"},
        {R"({ "Count": "three" })", "careless.json: could not be read: [json.exception.type_error.302]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        copy.WriteText("careless.json", c.text);
        ContentDatabase::Sections sections = GameContent::Sections();
        sections.push_back(std::make_unique<CarelessSection>());
        ContentErrors errors;
        // Declared outside the macro so that the result can still be checked after the statement
        // inside it.
        std::unique_ptr<ContentDatabase> database;
        ASSERT_NO_THROW(database =
                            ContentDatabase::Load(copy.Dir(), ASSETS_DIR, errors, std::move(sections)));
        EXPECT_EQ(database, nullptr);
        EXPECT_TRUE(errors.Contains(c.problem)) << errors.Report();
        // The exception becomes one problem of its file, and the sections loaded beside it add
        // none.
        EXPECT_EQ(errors.Count(), 1u) << errors.Report();
    }
}
