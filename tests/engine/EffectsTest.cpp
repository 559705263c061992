/*
 * Runs tweens, particle bursts, the animator and the video player inside a real Scene and reads
 * back what they leave on their objects. Time moves only when a test calls Scene::Step with the
 * fixed step DT, so a duration is checked by counting steps and nothing depends on the wall clock.
 * The fixtures build a new scene and component setup for each test, and tests adjust that setup
 * before they start playback. Many checks come in pairs, one partway through an effect and one a
 * few steps past its end.
 */
#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "engine/VideoPlayer.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPixelImage.h"
#include "engine/ui/UiSystem.h"

using namespace Engine;

namespace {

// Sixty steps make one second, so 0.4 s is 24 steps. The loops below run a little longer than the
// effect they wait for, because summed float steps can land just short of the exact end.
constexpr float DT = 1.0f / 60.0f;

/// A component that only lends its routines to tweens.
class Host : public Component {};

}  // namespace

// --- Tweens ---

TEST(TweenTest, PunchCurveStartsAndEndsAtRestAndShrinks) {
    EXPECT_FLOAT_EQ(Tween::PunchCurve(0.0f, 10, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Tween::PunchCurve(1.0f, 10, 1.0f), 0.0f);
    // Both minimums start at 0, so they can only move if the curve goes negative. That is why
    // comparing lowestInelastic with 0 proves it never dipped.
    float firstPeak = 0.0f, lastPeak = 0.0f, lowest = 0.0f, lowestInelastic = 0.0f;
    // Samples 0.001 to 0.999; the two ends were checked exactly above.
    for (int i = 1; i < 1000; ++i) {
        const float t = float(i) / 1000.0f;
        const float v = Tween::PunchCurve(t, 10, 1.0f);
        if (t < 0.1f) {
            firstPeak = std::max(firstPeak, v);
        }
        if (t > 0.8f) {
            lastPeak = std::max(lastPeak, v);
        }
        lowest = std::min(lowest, v);
        lowestInelastic = std::min(lowestInelastic, Tween::PunchCurve(t, 10, 0.0f));
    }
    EXPECT_GT(firstPeak, 0.85f);
    EXPECT_LT(lastPeak, 0.25f);
    EXPECT_LT(lowest, -0.5f);                // elastic: swings below the start
    EXPECT_FLOAT_EQ(lowestInelastic, 0.0f);  // not elastic: never below
}

TEST(TweenTest, PunchScaleOvershootsAndSettlesOnItsRest) {
    Scene scene;
    SceneObject& panel = scene.CreateObject("Panel");
    auto& host = panel.AddComponent<Host>();
    float largest = 0.0f;
    // The punch adds up to 0.2 to x over 0.4 s, which is 24 steps, so the 30 steps below leave six
    // to spare.
    host.StartRoutine(Tween::PunchScale(panel, {1, 1, 1}, {{0.2f, 0.2f, 1.0f}, 0.4f, 10, 1.0f}));
    for (int i = 0; i < 30; ++i) {
        scene.Step(DT);
        largest = std::max(largest, panel.LocalScale().x);
    }
    // The peak must come near the full punch, 1 + 0.2, without passing it; the 1e-4 only absorbs
    // float rounding.
    EXPECT_GT(largest, 1.15f);
    EXPECT_LE(largest, 1.2f + 1e-4f);
    // An exact comparison, so the tween has to finish by writing the rest scale itself, not the
    // last value of the curve.
    EXPECT_EQ(panel.LocalScale(), (Vec3{1, 1, 1}));
}

TEST(TweenTest, StampLandsOnItsRestAndFadesItsWidgetIn) {
    Scene scene;
    UiSystem ui(scene);
    // Registered before the widget is added, so the service is already in the scene when the
    // UiImage joins it.
    scene.SetService<UiSystem>(&ui);
    SceneObject& stamp = scene.CreateObject("Stamp");
    auto& image = stamp.AddComponent<UiImage>();
    auto& host = stamp.AddComponent<Host>();
    host.StartRoutine(Tween::Stamp(stamp, {1, 1, 1}, {2.5f, 0.45f, 0.15f}));
    // No step has run yet, so StartRoutine must carry the routine to its first wait at once.
    // Otherwise the stamp would show for a frame at rest size and full opacity.
    EXPECT_FLOAT_EQ(stamp.LocalScale().x, 2.5f);
    EXPECT_FLOAT_EQ(image.Alpha(), 0.0f);
    scene.Step(DT);
    EXPECT_GT(image.Alpha(), 0.0f);
    // With the step above this makes 41 steps, about 0.68 s, which is longer than 0.45 and 0.15
    // added together.
    for (int i = 0; i < 40; ++i) {
        scene.Step(DT);
    }
    EXPECT_EQ(stamp.LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(image.Alpha(), 1.0f);
}

TEST(TweenTest, MoveAndScaleEndExactlyOnTarget) {
    Scene scene;
    SceneObject& o = scene.CreateObject("Label");
    auto& host = o.AddComponent<Host>();
    // Two routines share one host and run side by side on different properties. The move takes 15
    // steps and the scale 6, so both are over after the 21 steps run here.
    host.StartRoutine(Tween::MoveTo(o, {3, 4, 0}, 0.25f));
    host.StartRoutine(Tween::ScaleTo(o, {2, 2, 1}, 0.1f, Ease::Linear));
    scene.Step(DT);
    EXPECT_GT(o.LocalPosition().x, 0.0f);
    EXPECT_LT(o.LocalPosition().x, 3.0f);
    for (int i = 0; i < 20; ++i) {
        scene.Step(DT);
    }
    EXPECT_EQ(o.LocalPosition(), (Vec3{3, 4, 0}));
    EXPECT_EQ(o.LocalScale(), (Vec3{2, 2, 1}));
}

// --- Particles ---

class ParticleSystemTest : public ::testing::Test {
protected:
    Scene scene;
    ParticleBurst burst;
    // Each range has equal ends, which takes the chance out of lifetime, speed and direction:
    // every particle leaves at speed 2 along 90 degrees, upwards, and lives 0.5 s or 30 steps.
    // Tests change these values before they hand the burst to a component.
    void SetUp() override {
        burst.count = 8;
        burst.lifetime = {0.5f, 0.5f};
        burst.speed = {2.0f, 2.0f};
        burst.direction = {90.0f, 90.0f};
        burst.gravity = 8.0f;
        burst.sprite = Sprite("ui/pebble.svg", {96, 96});
    }
    // Searches the children as well, because each particle is drawn by a renderer on a child
    // object of its own.
    std::vector<SpriteRenderer*> Renderers(SceneObject& o) {
        std::vector<SpriteRenderer*> out;
        o.GetComponentsInChildren<SpriteRenderer>(out);
        return out;
    }
};

TEST_F(ParticleSystemTest, BurstFliesFallsFadesAndEnds) {
    SceneObject& o = scene.CreateObject("Burst");
    auto& ps = o.AddComponent<ParticleSystem>(burst, 42u);
    ps.Play();
    EXPECT_TRUE(ps.IsPlaying());
    // With no delay set, Play emits the whole burst itself, before any step.
    EXPECT_EQ(ps.AliveCount(), 8);
    scene.Step(DT);
    // Copied into floats, because later steps change the same particle.
    const float firstY = ps.Particles()[0].position.y;
    const float firstVy = ps.Particles()[0].velocity.y;
    EXPECT_GT(firstY, 0.0f);
    for (int i = 0; i < 10; ++i) {
        scene.Step(DT);
    }
    EXPECT_LT(ps.Particles()[0].velocity.y, firstVy);  // gravity pulls it back
    // Eleven steps have run, about 0.18 s of the 0.5 s lifetime, so the sprites are still shown
    // but already partly transparent.
    const auto renderers = Renderers(o);
    ASSERT_EQ(renderers.size(), 8u);
    EXPECT_TRUE(renderers[0]->IsVisible());
    EXPECT_LT(renderers[0]->GetColor().a, 1.0f);  // fading
    EXPECT_EQ(renderers[0]->SortingLayerName(), "Effects");
    for (int i = 0; i < 30; ++i) {
        scene.Step(DT);
    }
    EXPECT_FALSE(ps.IsPlaying());
    // Reads a pointer collected before the burst ended, so finished particles must hide their
    // renderers and not destroy them.
    EXPECT_FALSE(renderers[0]->IsVisible());
}

TEST_F(ParticleSystemTest, PlayingAgainReusesItsSprites) {
    SceneObject& o = scene.CreateObject("Burst");
    auto& ps = o.AddComponent<ParticleSystem>(burst, 7u);
    ps.Play();
    // Forty steps outlast the 30-step lifetime, so the first burst is over before the second
    // begins.
    for (int i = 0; i < 40; ++i) {
        scene.Step(DT);
    }
    ps.Play();
    // If the second Play made new sprites, both counts would be 16.
    EXPECT_EQ(Renderers(o).size(), 8u);
    EXPECT_EQ(o.Children().size(), 8u);
}

TEST_F(ParticleSystemTest, DelayedBurstWaitsAndCountsAsPlaying) {
    burst.delay = 0.1f;
    SceneObject& o = scene.CreateObject("Burst");
    auto& ps = o.AddComponent<ParticleSystem>(burst, 3u);
    ps.Play();
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_EQ(ps.AliveCount(), 0);
    // The delay of 0.1 s is six steps; the seventh makes sure rounding has not left it a hair
    // short.
    for (int i = 0; i < 7; ++i) {
        scene.Step(DT);
    }
    EXPECT_EQ(ps.AliveCount(), 8);
}

TEST_F(ParticleSystemTest, HidingTheObjectEndsTheBurst) {
    SceneObject& o = scene.CreateObject("Burst");
    auto& ps = o.AddComponent<ParticleSystem>(burst, 3u);
    ps.Play();
    o.SetActive(false);
    EXPECT_FALSE(ps.IsPlaying());
    // Showing the object again must not resume the burst that hiding it ended.
    o.SetActive(true);
    scene.Step(DT);
    EXPECT_FALSE(Renderers(o)[0]->IsVisible());
}

TEST_F(ParticleSystemTest, SameSeedSameBurst) {
    // The fixture's single-valued ranges would give equal velocities whatever the seed. Wider
    // ranges make the comparison depend on the random sequence.
    burst.speed = {1.0f, 4.0f};
    burst.direction = {0.0f, 180.0f};
    auto& a = scene.CreateObject("A").AddComponent<ParticleSystem>(burst, 99u);
    auto& b = scene.CreateObject("B").AddComponent<ParticleSystem>(burst, 99u);
    a.Play();
    b.Play();
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(a.Particles()[i].velocity, b.Particles()[i].velocity);
    }
}

// --- Animator ---

class AnimatorTest : public ::testing::Test {
protected:
    Scene scene;
    SceneObject* frog = nullptr;
    SpriteRenderer* renderer = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> events;
    // A member, so the handle lasts as long as the fixture that its handler captures.
    Subscription eventsSub;

    void SetUp() override {
        frog = &scene.CreateObject("Frog");
        renderer = &frog->AddComponent<SpriteRenderer>(Sprite("frogs/frog_idle.svg", {96, 96}));
        animator = &frog->AddComponent<Animator>();
        AnimationClip idle{"Idle", {Sprite("frogs/frog_idle.svg", {96, 96})}, 4.0f, {}, 1.0f, true, {}};
        // A single pass of 0.5 s that lifts the frog to y = 1 at 0.25 s and back. "Land" sits
        // exactly on the clip's end, so it has to fire before the animator leaves the state.
        AnimationClip jump{"Jump",
                           {Sprite("frogs/frog_jump.svg", {96, 96})},
                           4.0f,
                           {{0.0f, {0, 0}}, {0.25f, {0, 1}}, {0.5f, {0, 0}}},
                           0.5f,
                           false,
                           {{0.0f, "TakeOff"}, {0.5f, "Land"}}};
        animator->AddState(idle);
        animator->AddState(jump);
        animator->AddTransition(Animator::ANY_STATE, "Jump", "Jump");
        // This one needs no SetTrigger call: it is taken when the Jump clip runs out.
        animator->AddTransition("Jump", "", "Idle");
        eventsSub =
            animator->OnAnimationEvent.Subscribe([this](const std::string& e) { events.push_back(e); });
    }
};

TEST_F(AnimatorTest, TriggerJumpsThenTheEndOfTheClipReturnsToIdle) {
    scene.Step(DT);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    animator->SetTrigger("Jump");
    scene.Step(DT);
    EXPECT_EQ(animator->CurrentState(), "Jump");
    EXPECT_EQ(renderer->GetSprite().path, "frogs/frog_jump.svg");
    // Taking the transition uses the trigger up; left set, it could start another jump.
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));
    // After 14 or 15 steps in the clip, the time is 0.233 to 0.25 s and y about 0.93 to 1, within
    // the tolerance of 0.1.
    for (int i = 0; i < 14; ++i) {
        scene.Step(DT);
    }
    EXPECT_NEAR(frog->LocalPosition().y, 1.0f, 0.1f);  // top of the hop
    for (int i = 0; i < 20; ++i) {
        scene.Step(DT);
    }
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(renderer->GetSprite().path, "frogs/frog_idle.svg");
    // Comparing the whole list proves the order and that each event fired once.
    EXPECT_EQ(events, (std::vector<std::string>{"TakeOff", "Land"}));
}

TEST_F(AnimatorTest, TriggersWaitUntilATransitionUsesThem) {
    animator->AddState({"Swim", {Sprite("frogs/frog_swim.svg", {96, 96})}, 4.0f, {}, 1.0f, true, {}});
    animator->AddTransition("Idle", "Swim", "Swim");
    scene.Step(DT);
    animator->SetTrigger("Jump");
    // Both triggers could be used from Idle. Jump wins, and Swim must stay set instead of being
    // dropped with it.
    animator->SetTrigger("Swim");
    scene.Step(DT);
    EXPECT_EQ(animator->CurrentState(), "Jump");
    EXPECT_TRUE(animator->IsTriggerSet("Swim"));  // not usable from Jump
    for (int i = 0; i < 40; ++i) {
        scene.Step(DT);
    }
    EXPECT_EQ(animator->CurrentState(), "Swim");  // back in Idle, the waiting trigger fired
    EXPECT_FALSE(animator->IsTriggerSet("Swim"));
}

TEST_F(AnimatorTest, LoopingEventsFireOncePerPass) {
    // The event lies in the middle of the 0.5 s loop, so it is due at 0.25 s and 0.75 s and
    // rounding at the loop's edge cannot change the count.
    animator->AddState({"Croak", {}, 0.0f, {}, 0.5f, true, {{0.25f, "Croak"}}});
    scene.Step(DT);
    ASSERT_TRUE(animator->Play("Croak"));
    for (int i = 0; i < 60; ++i) {  // one second: two passes
        scene.Step(DT);
    }
    EXPECT_EQ(std::count(events.begin(), events.end(), "Croak"), 2);
    EXPECT_FALSE(animator->Play("Dance"));
}

// --- Video ---

class VideoPlayerTest : public ::testing::Test {
protected:
    Scene scene;
    VideoClip clip;
    std::vector<double> drawn;
    VideoPlayer* player = nullptr;
    void SetUp() override {
        clip.name = "Intro";
        clip.length = 1.0;
        clip.width = 8;
        clip.height = 16;
        clip.frameRate = 10.0;
        // Records each requested time, so a test can count draws and see which moment was drawn
        // last.
        clip.drawFrame = [this](double t, PixelImage& image) {
            drawn.push_back(t);
            image.Fill({float(t), 0, 0, 1});
        };
        player = &scene.CreateObject("Video").AddComponent<VideoPlayer>();
    }
};

TEST_F(VideoPlayerTest, PlaysItsLengthAtItsFrameRateAndFinishesOnce) {
    int finished = 0;
    player->OnFinished += [&] { ++finished; };
    player->SetClip(&clip);
    ASSERT_TRUE(player->Play());
    EXPECT_EQ(player->TargetTexture().Width(), 8);
    EXPECT_EQ(player->TargetTexture().Height(), 16);
    // 59 steps are about 0.983 s, just short of the clip's end.
    for (int i = 0; i < 59; ++i) {
        scene.Step(DT);
    }
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(finished, 0);
    scene.Step(DT);
    // The 60th step reaches 1.0 s only if rounding allows, so one more follows; it must not report
    // the finish twice.
    scene.Step(DT);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(drawn.size(), 11u);  // frames 0..9 and the final picture
    EXPECT_DOUBLE_EQ(drawn.back(), 1.0);
}

TEST_F(VideoPlayerTest, SkipEndsAtOnceAndReleaseClearsThePicture) {
    int finished = 0;
    player->OnFinished += [&] { ++finished; };
    player->SetClip(&clip);
    player->Play();
    scene.Step(DT);
    player->Skip();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(player->IsPlaying());
    // Skip moves the time to the clip's length and reports the finish before it returns, with no
    // step needed.
    EXPECT_DOUBLE_EQ(player->Time(), 1.0);
    player->ReleaseTargetTexture();
    EXPECT_TRUE(player->TargetTexture().IsEmpty());
    ASSERT_TRUE(player->Play());  // after the end, playing starts over
    EXPECT_DOUBLE_EQ(player->Time(), 0.0);
    EXPECT_FALSE(player->TargetTexture().IsEmpty());
}

TEST_F(VideoPlayerTest, RefusesAClipItCannotDraw) {
    // It has a length but no drawFrame, so there is nothing to play.
    VideoClip broken;
    broken.length = 2.0;
    player->SetClip(&broken);
    EXPECT_FALSE(player->Play());
    player->SetClip(nullptr);
    EXPECT_FALSE(player->Play());
    player->Skip();
    EXPECT_FALSE(player->IsPlaying());
}

TEST(UiPixelImageTest, CoverFillsTheRectangleAndContainFitsInside) {
    Scene scene;
    UiSystem ui(scene);
    scene.SetService<UiSystem>(&ui);
    PixelImage picture(270, 480);
    auto& view = scene.CreateObject("Video").AddComponent<UiPixelImage>(
        UiLayout::At(UiAnchor::Center, {}, {1080, 1080}));
    view.SetImage(&picture);
    // Gives the view its 1080 by 1080 rectangle. The SetFit calls after it change PictureRect
    // without another layout.
    ui.Layout();
    view.SetFit(UiPixelImage::Fit::Cover);
    // Cover takes the larger ratio: 1080/270 = 4 against 1080/480 = 2.25, so the picture becomes
    // 1080 by 1920 and overflows in height.
    EXPECT_NEAR(view.PictureRect().w, 1080.0f, 0.01f);
    EXPECT_NEAR(view.PictureRect().h, 1920.0f, 0.01f);
    view.SetFit(UiPixelImage::Fit::Contain);
    // Contain takes the smaller ratio, 2.25, giving 607.5 by 1080.
    EXPECT_NEAR(view.PictureRect().h, 1080.0f, 0.01f);
    EXPECT_NEAR(view.PictureRect().w, 607.5f, 0.01f);
}
