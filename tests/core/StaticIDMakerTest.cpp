/*
 * Checks that an ID is the given prefix followed by the clock's ticks and a running counter. A
 * FixedClock in scope freezes the ticks, so the counter alone has to keep the IDs apart; without
 * one, the device time steps in and an error is logged.
 */
#include "core/StaticIDMaker.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/Log.h"
#include "persistence/SaveTestSupport.h"

namespace Mirewick {
namespace {

constexpr std::int64_t NOW = 638501616000000000;

TEST(StaticIDMakerTest, IDsMadeAtTheSameTimeDifferInTheCounter) {
    SaveTestSupport::FixedClock clock{Engine::DateTime(NOW)};
    // The counter is static and carries over between tests, so the expected values are relative to
    // it.
    const std::int32_t before = StaticIDMaker::count;
    const std::string first = StaticIDMaker::CreateID("Building_Well");
    const std::string second = StaticIDMaker::CreateID("Building_Well");
    EXPECT_EQ(first, "Building_Well" + std::to_string(NOW) + std::to_string(before + 1));
    EXPECT_EQ(second, "Building_Well" + std::to_string(NOW) + std::to_string(before + 2));
}

TEST(StaticIDMakerTest, ManyIDsInOneTickAreAllDifferent) {
    SaveTestSupport::FixedClock clock{Engine::DateTime(NOW)};
    std::set<std::string> ids;
    for (int i = 0; i < 1000; ++i) {
        ids.insert(StaticIDMaker::CreateID("Deco_Lamp"));
    }
    EXPECT_EQ(ids.size(), 1000u);
}

TEST(StaticIDMakerTest, WithoutAClockTheDeviceTimeIsUsedAndLogged) {
    Engine::LogCapture log;
    const Engine::DateTime before = Engine::DateTime::SystemNow();
    const std::string id = StaticIDMaker::CreateID("Pond_");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "clock"));
    ASSERT_EQ(id.rfind("Pond_", 0), 0u);
    // The ticks are the 18 or 19 digits after the variant; the device clock gave them.
    const std::string ticks = id.substr(5, std::to_string(before.Ticks()).size());
    // Cutting only as many digits as the earlier reading has leaves out the counter at the end.
    EXPECT_GE(std::stoll(ticks), before.Ticks());
}

}  // namespace
}  // namespace Mirewick
