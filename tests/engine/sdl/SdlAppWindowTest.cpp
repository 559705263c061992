/*
 * Drives a real SdlAppWindow through SDL's own event queue and reads the outcome from Input and
 * from SDL's text-input state, so the window's whole pump is under test rather than the
 * translation alone. PumpEvents is where a request made on Input takes effect and where queued
 * events arrive, so the tests pump after each change before they check. The GPU tests ask
 * DisplayLacksGpu about a device folder built under the temp directory, which keeps their answers
 * independent of the machine's hardware.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Input.h"
#include "engine/sdl/SdlAppWindow.h"

using namespace Engine;

namespace {

// A real SDL window on SDL's dummy video driver: no display needed, but the window's own event
// loop and text-input switch run as they do on a phone.
struct DummyWindowFixture : ::testing::Test {
    std::unique_ptr<SdlAppWindow> window;
    Input input;
    std::string oldDriver;
    bool hadDriver = false;

    void SetUp() override {
        // The old value is copied into a string at once, because a later setenv may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) {
            hadDriver = true;
            oldDriver = old;
        }
        // SDL picks its video driver when video starts, so the variable has to be set before
        // Create.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        window = SdlAppWindow::Create({270, 480}, std::filesystem::temp_directory_path().string(), error);
        ASSERT_TRUE(window) << error;
    }
    void TearDown() override {
        window.reset();
        // hadDriver tells an unset variable from one set to an empty string; the first must be
        // unset again, not set to "".
        if (hadDriver) {
            setenv("SDL_VIDEODRIVER", oldDriver.c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }
    static void PushText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event holds a small fixed buffer, so snprintf cuts longer text, possibly inside a
        // UTF-8 character; keep test strings short.
        std::snprintf(e.text.text, sizeof(e.text.text), "%s", utf8);
        SDL_PushEvent(&e);
    }
    static void PushKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
};

}  // namespace

TEST_F(DummyWindowFixture, TextInputIsOnOnlyWhileAFieldWantsIt) {
    // SDL can start with text input already on, so this first pump, with no field asking, must
    // switch it off.
    EXPECT_TRUE(window->PumpEvents(input));
    EXPECT_FALSE(SDL_IsTextInputActive());

    input.SetTextInputWanted(true);
    window->PumpEvents(input);
    EXPECT_TRUE(SDL_IsTextInputActive());

    input.SetTextInputWanted(false);
    window->PumpEvents(input);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(DummyWindowFixture, PumpedTextAndKeysReachTheInputForOneFrame) {
    input.SetTextInputWanted(true);
    window->PumpEvents(input);
    PushText("Mire");
    PushKey(SDLK_BACKSPACE);
    PushKey(SDLK_ESCAPE);
    window->PumpEvents(input);
    EXPECT_EQ(input.TypedText(), "Mire");
    // The 4 is the length of the text typed before the key: both keys follow "Mire".
    EXPECT_EQ(input.KeysPressed(),
              (std::vector<Input::KeyPress>{{Input::Key::Backspace, 4}, {Input::Key::Escape, 4}}));
    EXPECT_TRUE(input.BackPressed());

    // Nothing new is queued, so the empty results show that the pump itself drops the previous
    // frame's input.
    window->PumpEvents(input);
    EXPECT_TRUE(input.TypedText().empty());
    EXPECT_TRUE(input.KeysPressed().empty());
    EXPECT_FALSE(input.BackPressed());
}

namespace {

struct DevFolder : ::testing::Test {
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    std::filesystem::path dev =
        std::filesystem::temp_directory_path() / ("mirewick-dev-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dev); }
    void TearDown() override { std::filesystem::remove_all(dev); }
    void Touch(const std::filesystem::path& relative) {
        // ofstream creates no folders, so "dri" has to be made before "dri/card0" can be.
        std::filesystem::create_directories((dev / relative).parent_path());
        std::ofstream(dev / relative) << "";
    }
};

}  // namespace

TEST_F(DevFolder, ADesktopDisplayWithoutAGpuDeviceLacksAGpu) {
#if defined(__linux__) && !defined(__ANDROID__)
    // The steps build on one folder: empty, then card0, then card0 with renderD128, and only the
    // last changes the answer.
    EXPECT_TRUE(DisplayLacksGpu("x11", dev.string()));
    EXPECT_TRUE(DisplayLacksGpu("wayland", dev.string()));
    Touch("dri/card0");  // a display controller alone draws nothing
    EXPECT_TRUE(DisplayLacksGpu("x11", dev.string()));
    Touch("dri/renderD128");
    EXPECT_FALSE(DisplayLacksGpu("x11", dev.string()));
#endif
    // Drivers that are not a desktop display are left to SDL.
    EXPECT_FALSE(DisplayLacksGpu("dummy", dev.string()));
    EXPECT_FALSE(DisplayLacksGpu("offscreen", dev.string()));
}

TEST_F(DevFolder, TheNvidiaDriversControlDeviceIsAGpu) {
    // No dri folder exists here, so this one name decides the answer.
    Touch("nvidiactl");
    EXPECT_FALSE(DisplayLacksGpu("x11", dev.string()));
}
