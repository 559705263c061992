// The animator numbers its states and triggers as they are authored and works by number; the
// names keep meaning what they meant.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

using namespace Engine;

namespace {

constexpr float DT = 1.0f / 60.0f;

AnimationClip Clip(const std::string& name, const std::string& picture, bool loop = true,
                   float length = 0.5f) {
    return {name, {Sprite(picture, {96, 96})}, 4.0f, {}, length, loop, {}};
}

}  // namespace

TEST(AnimatorStates, TransitionsAuthoredBeforeTheirStatesWorkOnceTheStatesExist) {
    Scene scene;
    SceneObject& frog = scene.CreateObject("frog");
    auto& animator = frog.AddComponent<Animator>();
    animator.AddTransition(Animator::ANY_STATE, "Swim", "Swim");
    animator.AddTransition("Swim", "", "Idle");
    scene.Step(DT);
    EXPECT_EQ(animator.CurrentState(), "");
    EXPECT_EQ(animator.CurrentStateIndex(), -1);

    // The sprite renderer comes after the animator started: frames go to it from then on.
    auto& sprite = frog.AddComponent<SpriteRenderer>();
    animator.AddState(Clip("Idle", "idle"));  // the default, entered at once as it started already
    EXPECT_EQ(animator.CurrentState(), "Idle");
    animator.AddState(Clip("Swim", "swim", false));
    EXPECT_EQ(animator.StateIndex("Swim"), 1);
    EXPECT_EQ(animator.StateIndex("Dance"), -1);
    scene.Step(DT);
    EXPECT_EQ(sprite.GetSprite().path, "idle");

    const int swim = animator.TriggerIndex("Swim");
    EXPECT_EQ(animator.TriggerIndex("Swim"), swim);
    animator.SetTrigger(swim);
    EXPECT_TRUE(animator.IsTriggerSet("Swim"));
    scene.Step(DT);
    EXPECT_EQ(animator.CurrentState(), "Swim");
    EXPECT_EQ(animator.CurrentStateIndex(), 1);
    EXPECT_EQ(sprite.GetSprite().path, "swim");
    EXPECT_FALSE(animator.IsTriggerSet("Swim"));
    for (int i = 0; i < 40; ++i) {
        scene.Step(DT);
    }
    EXPECT_EQ(animator.CurrentState(), "Idle");

    // Setting a trigger no transition uses keeps it set; resetting clears it.
    animator.SetTrigger("Croak");
    scene.Step(DT);
    EXPECT_TRUE(animator.IsTriggerSet("Croak"));
    animator.ResetTrigger("Croak");
    EXPECT_FALSE(animator.IsTriggerSet("Croak"));
    EXPECT_FALSE(animator.IsTriggerSet("Never named"));
    animator.SetTrigger(-1);  // an unknown number changes nothing
}

TEST(AnimatorStates, ReplacingAStateKeepsItsNumberAndEntryCallbacksSeeItsName) {
    Scene scene;
    SceneObject& frog = scene.CreateObject("frog");
    frog.AddComponent<SpriteRenderer>();
    auto& animator = frog.AddComponent<Animator>();
    animator.AddState(Clip("Idle", "idle"));
    animator.AddState(Clip("Jump", "jump", false));
    std::vector<std::string> entered;
    auto sub = animator.OnStateEntered.Subscribe([&](const std::string& s) {
        entered.push_back(s);
        // A callback that switches state and adds one while the animator is entering another.
        if (s == "Jump") {
            animator.AddState(Clip("Land", "land", false));
            animator.Play("Land");
        }
    });
    scene.Step(DT);
    animator.AddState(Clip("Idle", "idle_blink"));
    EXPECT_EQ(animator.StateIndex("Idle"), 0);
    ASSERT_TRUE(animator.Play("Jump"));
    EXPECT_EQ(entered, (std::vector<std::string>{"Jump", "Land"}));
    EXPECT_EQ(animator.CurrentState(), "Land");
    LogCapture log;
    EXPECT_FALSE(animator.Play("Dance"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Animator state not found: Dance"));
}

TEST(AnimatorStates, AFrameSetByOthersIsPutBackOnTheNextUpdate) {
    Scene scene;
    SceneObject& frog = scene.CreateObject("frog");
    auto& sprite = frog.AddComponent<SpriteRenderer>();
    auto& animator = frog.AddComponent<Animator>();
    animator.AddState(Clip("Idle", "idle"));
    scene.Step(DT);
    EXPECT_EQ(sprite.GetSprite().path, "idle");
    sprite.SetSprite(Sprite("stranger"));
    scene.Step(DT);
    EXPECT_EQ(sprite.GetSprite().path, "idle");
    // A clip replaced under the same name gives its own frames.
    animator.AddState(Clip("Idle", "idle_blink"));
    scene.Step(DT);
    EXPECT_EQ(sprite.GetSprite().path, "idle_blink");
}
