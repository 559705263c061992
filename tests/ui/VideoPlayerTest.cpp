/*
 * Tests the full-screen video panel from the event that requests a clip to the moment the panel
 * closes, and then the built-in intro clip that such a player can show. A request opens the panel
 * and announces it at once, while playback begins at the end of that frame. The panel closes when
 * the clip's length has passed or when it is tapped, and the fixture records each announcement so
 * that a missing or repeated one shows. The intro clip is tested without a player, by drawing
 * single frames at chosen times and examining their pixels.
 */
#include <gtest/gtest.h>

#include "core/StaticEventsManager.h"
#include "engine/Log.h"
#include "engine/VideoPlayer.h"
#include "engine/ui/UiPixelImage.h"
#include "engine/ui/UiTestScene.h"
#include "ui/IntroVideoClip.h"
#include "ui/VideoPlayer.h"

using namespace Mirewick;

namespace {

class IntroVideoPlayerTest : public ::testing::Test {
protected:
    EngineTest::UiTestScene t;
    Mirewick::VideoPlayer* player = nullptr;
    std::vector<bool> panelStates;
    // Declared after `panelStates`, so it is destroyed before the list its callback appends to.
    Engine::Subscription panelSub;
    Engine::VideoClip clip;

    void SetUp() override {
        StaticEventsManager::Initialize();
        // Subscribed before the player is initialized, so that an announcement made while the
        // panel is being built would be recorded.
        panelSub = StaticEventsManager::OnPanelActiveStateChange.Subscribe(
            [this](bool s) { panelStates.push_back(s); });
        player = &t.scene.CreateObject("VideoPlayer").AddComponent<Mirewick::VideoPlayer>();
        player->Initialize();
        clip.name = "Short";
        clip.length = 1.0;
        clip.width = 27;
        clip.height = 48;
        // The red level follows the time passed in, so a frame's colour tells when in the clip it
        // was drawn.
        clip.drawFrame = [](double time, Engine::PixelImage& image) { image.Fill({float(time), 0, 0, 1}); };
    }
    // Runs whole frames at 60 a second. Adding 0.5 rounds to the nearest count, so 0.2 s is 12
    // frames even if the product falls just short of 12.
    void Seconds(double s) {
        for (int i = 0; i < int(s * 60 + 0.5); ++i) {
            t.Frame();
        }
    }
};

}  // namespace

TEST_F(IntroVideoPlayerTest, PlayVideoShowsThePanelForTheClipsLength) {
    ASSERT_NE(player->_ui, nullptr);
    EXPECT_FALSE(player->_ui->IsActiveSelf());
    EXPECT_TRUE(panelStates.empty());  // building the panel announces nothing

    StaticEventsManager::PlayVideo.Invoke(&clip);
    EXPECT_TRUE(player->_ui->IsActiveSelf());
    EXPECT_EQ(panelStates, (std::vector<bool>{true}));
    EXPECT_FALSE(player->_videoPlayer->IsPlaying());  // starts at the end of the frame
    t.Frame();
    EXPECT_TRUE(player->_videoPlayer->IsPlaying());
    EXPECT_FALSE(player->_videoPlayer->TargetTexture().IsEmpty());
    // With the frame above, 55 frames or about 0.92 s have run, just short of the clip's 1.0 s.
    // The next 12 bring it to about 1.12 s, just past the end.
    Seconds(0.9);
    EXPECT_TRUE(player->_ui->IsActiveSelf());
    Seconds(0.2);
    EXPECT_FALSE(player->_ui->IsActiveSelf());
    EXPECT_EQ(panelStates, (std::vector<bool>{true, false}));
}

TEST_F(IntroVideoPlayerTest, ATapOnThePanelSkipsTheRest) {
    StaticEventsManager::PlayVideo.Invoke(&clip);
    Seconds(0.2);
    t.Tap({540, 960});
    EXPECT_FALSE(player->_ui->IsActiveSelf());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(panelStates, (std::vector<bool>{true, false}));
    Seconds(1.0);  // the original end passes quietly
    EXPECT_EQ(panelStates, (std::vector<bool>{true, false}));
}

TEST_F(IntroVideoPlayerTest, ANewClipWhilePlayingRunsItsFullLength) {
    StaticEventsManager::PlayVideo.Invoke(&clip);
    Seconds(0.6);
    Engine::VideoClip longer = clip;
    longer.length = 2.0;
    StaticEventsManager::PlayVideo.Invoke(&longer);
    // This is 1.6 s after the first request but 1.0 s into the second clip. An end still pending
    // from the first clip would have closed the panel 0.4 s after the switch. The next 1.2 s pass
    // the second clip's own end at 2.0 s.
    Seconds(1.0);  // past the first clip's end
    EXPECT_TRUE(player->_ui->IsActiveSelf());
    Seconds(1.2);
    EXPECT_FALSE(player->_ui->IsActiveSelf());
}

TEST_F(IntroVideoPlayerTest, NoClipIsIgnored) {
    Engine::LogCapture log;
    StaticEventsManager::PlayVideo.Invoke(nullptr);
    EXPECT_FALSE(player->_ui->IsActiveSelf());
    EXPECT_TRUE(panelStates.empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No video to play"));
}

TEST_F(IntroVideoPlayerTest, ThePanelShowsThePlayersPicture) {
    auto* image = player->_ui->FindInTree("_videoImage")->GetComponent<Engine::UiPixelImage>();
    ASSERT_NE(image, nullptr);
    // Compares addresses: the panel shows the player's own texture, so frames drawn into it need
    // no copying.
    EXPECT_EQ(image->Image(), &player->_videoPlayer->TargetTexture());
}

TEST(IntroVideoClipTest, DawnBrightensAndTheFrogArrives) {
    const Engine::VideoClip& intro = IntroVideoClip::Clip();
    EXPECT_TRUE(intro.IsValid());
    // Repeated calls return the same object, so a pointer to the clip can be handed to the player
    // without keeping a copy.
    EXPECT_EQ(&intro, &IntroVideoClip::Clip());
    EXPECT_DOUBLE_EQ(intro.length, IntroVideoClip::LENGTH);
    Engine::PixelImage frame(intro.width, intro.height);
    auto brightness = [&](double time) {
        // Draws into the shared `frame`, overwriting what the previous call left there, so each
        // measurement has to draw before it reads.
        intro.drawFrame(time, frame);
        double sum = 0.0;
        for (std::size_t i = 0; i < frame.Data().size(); i += 4) {
            sum += frame.Data()[i] + frame.Data()[i + 1] + frame.Data()[i + 2];
        }
        // Averages red, green and blue and leaves out every fourth byte, alpha. The result runs
        // from 0 for black to 1 for white; a uniform 51 in all three gives 0.2.
        return sum / (frame.Data().size() / 4 * 3 * 255.0);
    };
    const double start = brightness(0.0);
    const double middle = brightness(3.0);
    const double morning = brightness(5.0);
    EXPECT_LT(start, 0.05);  // in from black
    EXPECT_GT(middle, start);
    EXPECT_GT(morning, middle);

    // The frog sits on the middle lily pad at the end and nowhere near it at the start.
    auto frogGreenNear = [&](double time, int cx, int cy) {
        intro.drawFrame(time, frame);
        int n = 0;
        // Looks at 40 columns by 30 rows around the point, 1200 pixels in all, and counts those
        // that pass the colour test.
        for (int y = cy - 20; y < cy + 10; ++y) {
            for (int x = cx - 20; x < cx + 20; ++x) {
                const Engine::Color c = frame.GetPixel(x, y);
                n += (c.r > 0.7f && c.g > 0.85f && c.b < 0.65f) ? 1 : 0;  // the frog's pale belly
            }
        }
        return n;
    };
    EXPECT_EQ(frogGreenNear(1.0, 135, 394), 0);
    EXPECT_GT(frogGreenNear(5.0, 135, 394), 10);
}
