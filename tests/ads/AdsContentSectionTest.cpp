/*
 * Checks how the ad ticket's cost is read from content: once from the game's own content folder,
 * then from small JSON texts written to a temporary folder and loaded through the items and ads
 * sections alone. Faults are recognised by fragments of the error report, so rewording a message
 * can break these tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsContentSection.h"
#include "app/GameContent.h"
#include "core/ContentDatabase.h"
#include "core/ContentErrors.h"
#include "persistence/ItemsContentSection.h"
#include "persistence/SO_PlayerItemData.h"
#include "persistence/SaveTestSupport.h"

namespace {

using namespace Mirewick;

const std::string SOURCE_DIR = MIREWICK_SOURCE_DIR;

// The single known item, so "AdsTicket" resolves and any other ID counts as unknown.
constexpr const char* ITEMS = R"({"Items": [{"Item_ID": "AdsTicket", "Item_Name": "Video Ticket",
    "Item_Description": "", "ItemIcon": "items/AdsTicket.svg"}]})";

/// Loads "items.json" and "ads.json" from text; the errors' report, empty without errors.
std::string LoadAds(const std::string& adsJson, const std::string& itemsJson = ITEMS) {
    SaveTestSupport::TempFolder folder;
    SaveTestSupport::WriteBytes(folder.File("items.json"), itemsJson);
    SaveTestSupport::WriteBytes(folder.File("ads.json"), adsJson);
    ContentDatabase::Sections sections;
    // The ticket names an item by ID, and the items section is listed ahead of the ads section
    // that refers to it.
    sections.push_back(std::make_unique<ItemsContentSection>());
    sections.push_back(std::make_unique<AdsContentSection>());
    ContentErrors errors;
    ContentDatabase::Load(folder.Path(), "", errors, std::move(sections));
    return errors.Count() == 0 ? std::string() : errors.Report();
}

TEST(AdsContent, ShippedTicketIsAVideoTicketCostingOne) {
    ContentErrors errors;
    auto content = GameContent::Load(SOURCE_DIR + "/content", SOURCE_DIR + "/assets", errors);
    ASSERT_NE(content, nullptr) << errors.Report();
    const auto& ticket = content->Require<AdsContentSection>().TicketCost();
    // Stops here when the cost is absent, since the lines below dereference it.
    ASSERT_TRUE(ticket.has_value());
    ASSERT_NE(ticket->ItemData, nullptr);
    EXPECT_EQ(ticket->ItemData->Item_ID, "AdsTicket");
    EXPECT_EQ(ticket->Amount, 1);
}

TEST(AdsContent, BadTicketsAreReportedByPlace) {
    struct Case {
        const char* json;
        const char* problem;
    };
    // Each text breaks one rule: an amount below 1, an unknown item, a missing field, or a field
    // that does not belong.
    for (const Case& c : std::vector<Case>{
             {R"({"_playerAdsTicketCost": {"ItemData": "AdsTicket", "Amount": 0}})", "at least 1"},
             {R"({"_playerAdsTicketCost": {"ItemData": "AdsTicket", "Amount": -2}})", "at least 1"},
             {R"({"_playerAdsTicketCost": {"ItemData": "GoldenTicket", "Amount": 1}})", "unknown item ID"},
             {R"({"_playerAdsTicketCost": {"ItemData": "AdsTicket"}})", "Amount"},
             {R"({})", "_playerAdsTicketCost"},
             {R"({"_playerAdsTicketCost": {"ItemData": "AdsTicket", "Amount": 1}, "Cooldown": 60})",
              "Cooldown"},
         }) {
        const std::string report = LoadAds(c.json);
        EXPECT_NE(report.find(c.problem), std::string::npos) << c.json << "\n" << report;
        EXPECT_NE(report.find("ads.json"), std::string::npos) << report;
    }
    // The valid counterpart: with an amount of 2 the same setup reports nothing, so the errors
    // above come from the altered texts.
    EXPECT_EQ(LoadAds(R"({"_playerAdsTicketCost": {"ItemData": "AdsTicket", "Amount": 2}})"), "");
}

}  // namespace
