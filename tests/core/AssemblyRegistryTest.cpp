/*
 * Exercises a registry that stores objects by type, either by reference, as a kept copy or as an
 * owned record. MessageOf turns a thrown AssemblyError into text, so the tests can compare whole
 * messages. Record writes to a log that outlives the registry, which makes the order of
 * destruction readable after the registry is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AssemblyRegistry.h"

using namespace Mirewick;

namespace {

struct Builder {
    int built = 0;
};
struct Buttons {
    std::string shop;
};

/// Notes its destruction, and checks that what it refers to still exists.
struct Record {
    Record(std::vector<std::string>& log, std::string name, const Record* uses = nullptr)
        : log(log), name(std::move(name)), uses(uses) {}
    ~Record() {
        // The suffix appears when the source has not been destroyed yet: "prompt" going before
        // "prices" logs "prompt (its source still there)".
        log.push_back(name + (uses && uses->alive ? " (its source still there)" : ""));
        alive = false;
    }
    std::vector<std::string>& log;
    std::string name;
    const Record* uses;
    bool alive = true;
};

// Exceptions of other types pass through and fail the test; without a throw the returned text
// differs from the expected message.
std::string MessageOf(const std::function<void()>& attempt) {
    try {
        attempt();
    } catch (const AssemblyError& e) {
        return e.what();
    }
    return "nothing thrown";
}

}  // namespace

TEST(AssemblyRegistry, WhatOneAssemblyProvidesTheNextOnesFindByType) {
    AssemblyRegistry registry;
    Builder builder;
    EXPECT_EQ(registry.Find<Builder>(), nullptr);
    registry.Provide(builder);
    EXPECT_EQ(&registry.Require<Builder>(), &builder);

    // A copy kept by the registry outlives the assembly that made it.
    registry.ProvideKept(Buttons{"_openShopButton"});
    EXPECT_EQ(registry.Require<Buttons>().shop, "_openShopButton");
    EXPECT_EQ(registry.Find<int>(), nullptr);
}

TEST(AssemblyRegistry, MistakesInTheAssemblyOrderNameTheType) {
    AssemblyRegistry registry;
    Builder first, second;
    registry.Provide(first);
    EXPECT_EQ(MessageOf([&] { registry.Provide(second); }),
              "(anonymous namespace)::Builder is provided twice while the scene is assembled");
    // The refused second call must leave the first registration in place.
    EXPECT_EQ(&registry.Require<Builder>(), &first);
    EXPECT_EQ(
        MessageOf([&] { registry.Require<Buttons>(); }),
        "(anonymous namespace)::Buttons is needed while the scene is assembled, but no assembly before this "
        "one provides it");
}

TEST(AssemblyRegistry, KeptRecordsGoInTheReverseOrderOfKeeping) {
    // Declared outside the inner scope because the records write to it while the registry is being
    // destroyed.
    std::vector<std::string> log;
    {
        AssemblyRegistry registry;
        Record& prices = registry.Keep(std::make_unique<Record>(log, "prices"));
        registry.Keep(std::make_unique<Record>(log, "prompt", &prices));
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, (std::vector<std::string>{"prompt (its source still there)", "prices"}));
}
