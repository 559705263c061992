/*
 * Checks the pool of particle effects, from the templates that fill it to the bursts that borrow
 * from it. OnGameReady builds one block of effects per template, a spawn request takes a free
 * effect with the matching ID, and the effect is free again once its main particle system has
 * ended. Tests raise events or call the spawner directly, then step the scene to let time pass.
 * The last two look at the default templates and at an effect with a bad main index.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/StaticEventsManager.h"
#include "engine/AppFolders.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "ui/ParticleEffectSpawner.h"

using namespace Mirewick;
using Id = ParticleEffectObj::Particle_Effect_ID;

namespace {

// A sixtieth of a second per step, so the loops of 120 steps below cover two seconds, in which the
// bursts under test must end.
constexpr float DT = 1.0f / 60.0f;

class ParticleEffectSpawnerTest : public ::testing::Test {
protected:
    Engine::Scene scene;
    ParticleEffectSpawner* spawner = nullptr;

    void SetUp() override {
        StaticEventsManager::Initialize();
        // The pool is not filled here. Tests that need it raise OnGameReady themselves, which
        // leaves room to change the templates first.
        spawner = &scene.CreateObject("Effects").AddComponent<ParticleEffectSpawner>();
    }
    int Busy(Id id) const {
        int n = 0;
        for (const ParticleEffectObj* e : spawner->pool) {
            n += e->ParticleID() == id && e->IsActiveAndPlay() ? 1 : 0;
        }
        return n;
    }
    /// The IDs of the pool's blocks in order.
    std::vector<Id> Blocks() const {
        std::vector<Id> out;
        // Looks at the first effect of each block only, relying on a block holding a single ID:
        // with blocks of 20 it reads indices 0, 20, 40 and so on.
        for (std::size_t i = 0; i < spawner->pool.size(); i += ParticleEffectSpawner::INITIALIZE_POOL_SIZE) {
            out.push_back(spawner->pool[i]->ParticleID());
        }
        return out;
    }
};

}  // namespace

TEST_F(ParticleEffectSpawnerTest, GameReadyMakesABlockOfTwentyPerTemplate) {
    StaticEventsManager::OnGameReady.Invoke();
    EXPECT_EQ(spawner->pool.size(), 7u * 20u);
    EXPECT_EQ(Blocks(), (std::vector<Id>{Id::PebblesCollected_1, Id::PebblesCollected_2, Id::FrogSpawn,
                                         Id::ConstructionFinish, Id::BuildingUpgrade, Id::DestroyBuilding,
                                         Id::DestroyPond}));
    for (const ParticleEffectObj* e : spawner->pool) {
        EXPECT_FALSE(e->IsActiveAndPlay());
        EXPECT_FALSE(e->Object().IsActiveSelf());
    }
}

TEST_F(ParticleEffectSpawnerTest, ABurstPlaysAtItsPlaceAndFreesItselfWhenTheMainSystemEnds) {
    StaticEventsManager::OnGameReady.Invoke();
    StaticEventsManager::SpawnParticleEffect.Invoke({3.0f, -2.0f}, Id::FrogSpawn);
    ASSERT_EQ(Busy(Id::FrogSpawn), 1);
    // FrogSpawn is the third block, so its first effect sits at 2 * 20 = 40, and the first burst
    // is expected to take that one.
    ParticleEffectObj* effect = spawner->pool[2 * 20];
    EXPECT_TRUE(effect->IsActiveAndPlay());
    EXPECT_EQ(effect->Object().WorldPosition(), (Engine::Vec3{3.0f, -2.0f, 0.0f}));
    EXPECT_TRUE(effect->_particlesSystem[0]->IsPlaying());
    for (int i = 0; i < 120; ++i) {
        scene.Step(DT);
    }
    EXPECT_FALSE(effect->IsActiveAndPlay());
    EXPECT_FALSE(effect->Object().IsActiveSelf());
}

TEST_F(ParticleEffectSpawnerTest, TheTwentyFirstBurstOfAnIdAddsABlockForIt) {
    StaticEventsManager::OnGameReady.Invoke();
    for (int i = 0; i < 21; ++i) {
        spawner->SpawnParticle({0, 0}, Id::PebblesCollected_1);  // the first block, other IDs after it
    }
    // Twenty bursts use up the first block. The next finds no free effect of its ID, although the
    // other blocks are idle, and the pool grows from 140 to 160.
    EXPECT_EQ(spawner->pool.size(), 8u * 20u);
    EXPECT_EQ(Blocks().back(), Id::PebblesCollected_1);
    EXPECT_EQ(Busy(Id::PebblesCollected_1), 21);
    EXPECT_TRUE(spawner->pool.back()->IsActiveAndPlay());  // the new block's last effect
    // The new block begins at index 140. It is served from its far end, so index 159 plays while
    // this one is still free.
    EXPECT_FALSE(spawner->pool[7 * 20]->IsActiveAndPlay());

    // Once they are free, the bursts reuse the pool.
    for (int i = 0; i < 120; ++i) {
        scene.Step(DT);
    }
    // Two blocks of this ID hold 40 effects, so 40 bursts just fit and the pool stays at 160.
    for (int i = 0; i < 40; ++i) {
        spawner->SpawnParticle({0, 0}, Id::PebblesCollected_1);
    }
    EXPECT_EQ(spawner->pool.size(), 8u * 20u);
}

TEST_F(ParticleEffectSpawnerTest, AnIdWithoutATemplateLogsAndShowsNothing) {
    spawner->particleEffectTemplates = ParticleEffectSpawner::DefaultTemplates();
    // Has to come before OnGameReady, which builds the pool from this list; six templates then
    // give 120 effects.
    spawner->particleEffectTemplates.pop_back();  // no DestroyPond
    StaticEventsManager::OnGameReady.Invoke();
    Engine::LogCapture log;
    StaticEventsManager::SpawnParticleEffect.Invoke({0, 0}, Id::DestroyPond);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Not Found Particle Effect ID: DestroyPond"), 1);
    EXPECT_EQ(spawner->pool.size(), 6u * 20u);
    EXPECT_EQ(spawner->InstantiatePack(Id::None), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Not Found Particle Effect ID: None"));
}

TEST_F(ParticleEffectSpawnerTest, TheGamesBurstsCoverEveryIdWithArtThatExists) {
    const std::string assets = Engine::AppFolders::ShippedDir("assets");
    const auto templates = ParticleEffectSpawner::DefaultTemplates();
    ASSERT_EQ(templates.size(), 7u);
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(templates[std::size_t(i - 1)].id, Id(i));
    }
    for (const auto& t : templates) {
        Engine::SceneObject& o = scene.Instantiate(t.objectTemplate);
        auto* effect = o.GetComponent<ParticleEffectObj>();
        ASSERT_NE(effect, nullptr);
        ASSERT_FALSE(effect->_particlesSystem.empty());
        float longest = 0.0f;
        for (const Engine::ParticleSystem* p : effect->_particlesSystem) {
            const auto& b = p->Burst();
            EXPECT_TRUE(std::filesystem::exists(assets + "/" + b.sprite.path)) << b.sprite.path;
            // A system's end is taken as its delay plus lifetime.y, and the latest end is kept.
            longest = std::max(longest, b.delay + b.lifetime.y);
        }
        // The main system outlasts the others, so no burst is cut short.
        const auto& main = effect->_particlesSystem[std::size_t(effect->_mainParticleIdx)]->Burst();
        // Equality with the latest end lets another system tie with the main one but not outlast
        // it.
        EXPECT_FLOAT_EQ(main.delay + main.lifetime.y, longest) << ParticleEffectObj::NameOf(t.id);
    }
}

TEST(ParticleEffectObjTest, AMainIndexOutsideItsSystemsEndsTheEffectInsteadOfFailing) {
    Engine::Scene scene;
    Engine::SceneObject& o = scene.CreateObject("Effect");
    auto& effect = o.AddComponent<ParticleEffectObj>();
    effect._particlesSystem.push_back(&o.CreateChild("Burst").AddComponent<Engine::ParticleSystem>());
    // The list holds one system, at index 0, so 3 points past its end.
    effect._mainParticleIdx = 3;
    effect.Initialize();
    effect.SpawnParticle({1, 1});
    // Two short steps must be enough: with no main system to wait for, the effect ends without
    // playing out its burst.
    scene.Step(DT);
    scene.Step(DT);
    EXPECT_FALSE(effect.IsActiveAndPlay());
    // An ID that has no name is given as its number.
    EXPECT_EQ(ParticleEffectObj::NameOf(Id(42)), "42");
}
