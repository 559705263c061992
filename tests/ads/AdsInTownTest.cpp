#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "ui/InTownRunSupport.h"

namespace Mirewick {
namespace {

/// Plays `script` in a whole game whose ad service answers as `adsService` says; the exit summary.
nlohmann::json Play(const std::string& name, const std::string& script, const std::string& adsService) {
    InTownRunSupport::InTownRun run(name);
    run.settings.adsService = adsService;
    run.PlayScript(script);
    GameApp app(run.settings);
    EXPECT_TRUE(app.Start());
    EXPECT_EQ(app.Run(), 0) << script << " with ads-service " << adsService;
    return nlohmann::json::parse(app.SummaryJson());
}

/// The player's ad scenario, checked in the game's own summary: two cottages built, the first
/// by a watched video, the second by one of the three tickets bought for 20 ShinyPebbles, and
/// the pause after the video still running.
TEST(AdsInTown, AWatchedVideoAndATicketEachFinishAConstruction) {
    const nlohmann::json summary = Play("ads_in_town_watched", "tests/scenarios/ad_skip.script", "normal");
    EXPECT_EQ(summary["buildings"], 2);
    EXPECT_EQ(summary["constructionSites"], 0);
    EXPECT_EQ(summary["shinyPebbles"], 50 - 20);
    EXPECT_EQ(summary["backpack"]["AdsTicket"], 2);
    EXPECT_GT(summary["adPauseSecondsLeft"].get<int>(), 240);
    EXPECT_LE(summary["adPauseSecondsLeft"].get<int>(), 301);
}

TEST(AdsInTown, AVideoThatDoesNotPayLeavesTheConstructionAndStartsNoPause) {
    struct Case {
        const char* service;
        const char* script;
    };
    for (const Case& c :
         {Case{"normal", "tests/ads/ad_closed_early.script"}, Case{"skip", "tests/ads/ad_unpaid.script"},
          Case{"fail-show", "tests/ads/ad_unpaid.script"},
          Case{"fail-load", "tests/ads/ad_not_offered.script"},
          Case{"fail-init", "tests/ads/ad_not_offered.script"}}) {
        SCOPED_TRACE(c.service);
        const nlohmann::json summary = Play(std::string("ads_in_town_") + c.service, c.script, c.service);
        EXPECT_EQ(summary["buildings"], 0);
        EXPECT_EQ(summary["constructionSites"], 1);
        EXPECT_EQ(summary["shinyPebbles"], 50);
        EXPECT_EQ(summary["adPauseSecondsLeft"], 0);
    }
}

}  // namespace
}  // namespace Mirewick
