/*
 * Feeds hand-built SDL events straight to SdlInputTranslator and checks what they leave in Input,
 * with no window or event queue involved. Events fed between two BeginFrame calls count as one
 * frame: presses, releases, movement, wheel and text gather there and are gone in the next, while
 * held pointers carry over. Where a test leaves out BeginFrame it does so on purpose, to see how
 * events of the same frame combine.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include <SDL.h>

#include "engine/Input.h"
#include "engine/sdl/SdlInputTranslator.h"

using namespace Engine;

namespace {

struct TranslatorFixture : ::testing::Test {
    Input input;
    SdlInputTranslator translator;

    void SetUp() override {
        // Window size first, drawable size second. Mouse positions are in window units and are
        // doubled here; finger positions are fractions of the window, so 0.5, 0.5 becomes 540,
        // 960.
        translator.SetSizes({540, 960}, {1080, 1920});  // a high-density screen
        input.BeginFrame();
    }

    SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the fields must go into the member that the type selects;
        // motion and button events are laid out differently.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        return e;
    }
    // Drops Handle's result; a test that cares about it calls the translator directly.
    void Feed(const SDL_Event& e) { translator.Handle(e, input); }
};

}  // namespace

TEST_F(TranslatorFixture, LeftMouseButtonIsTheFirstPointerInDrawablePixels) {
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    ASSERT_TRUE(input.GetPointerDown(0));
    EXPECT_EQ(input.PointerPosition(0), (Vec2{200, 400}));
    Feed(Mouse(SDL_MOUSEMOTION, 110, 200));
    // No new frame has begun since the press, yet the delta holds only the move: 10 window units,
    // which is 20 drawable pixels.
    EXPECT_EQ(input.FindTouch(0)->delta, (Vec2{20, 0}));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 110, 205));
    EXPECT_TRUE(input.GetPointerUp(0));

    // The new frame drops the released touch, so a count of 0 below shows that neither the right
    // button nor hovering made one.
    input.BeginFrame();
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT));
    Feed(Mouse(SDL_MOUSEMOTION, 50, 60));  // hovering is not a touch
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_EQ(input.MousePosition(), (Vec2{100, 120}));
}

TEST_F(TranslatorFixture, MouseMadeUpFromTouchesIsIgnored) {
    Feed(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    // SDL can make mouse events out of touches and touches out of mouse events, marking them with
    // these special ids. Taking both would count one press twice. This position scales to the same
    // 540, 960 as the finger, so the touch count is what gives a duplicate away.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_TOUCH_MOUSEID));
    Feed(Finger(SDL_FINGERDOWN, 78, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].position, (Vec2{540, 960}));
}

TEST_F(TranslatorFixture, FingersTakeTheLowestFreeIds) {
    Feed(Finger(SDL_FINGERDOWN, 1001, 0.1f, 0.1f));
    Feed(Finger(SDL_FINGERDOWN, 1002, 0.9f, 0.9f));
    EXPECT_TRUE(input.IsPointerHeld(0));
    EXPECT_TRUE(input.IsPointerHeld(1));
    Feed(Finger(SDL_FINGERMOTION, 1002, 0.8f, 0.9f));
    // From 0.9 to 0.8 of a 1080-pixel width is -108 pixels; the fractions are not exact in
    // floating point, hence the tolerance.
    EXPECT_NEAR(input.FindTouch(1)->delta.x, -108.0f, 1e-3f);
    Feed(Finger(SDL_FINGERUP, 1001, 0.1f, 0.1f));
    // The lifted finger's id becomes free only with the new frame, so this call must come before
    // the next finger lands.
    input.BeginFrame();
    Feed(Finger(SDL_FINGERDOWN, 1003, 0.3f, 0.3f));  // reuses the freed first id
    EXPECT_TRUE(input.GetPointerDown(0));
    EXPECT_TRUE(input.IsPointerHeld(1));
    Feed(Finger(SDL_FINGERMOTION, 9999, 0.3f, 0.3f));  // unknown finger: nothing
    // The two touches are fingers 1003 and 1002; the unknown finger's motion must not create a
    // third.
    EXPECT_EQ(input.TouchCount(), 2);
}

TEST_F(TranslatorFixture, AFingerLandingAsAnotherLiftsDoesNotReuseItsIdThatFrame) {
    Feed(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f));
    input.BeginFrame();
    Feed(Finger(SDL_FINGERUP, 1, 0.1f, 0.1f));
    // Reusing id 0 here would give one pointer both a release and a press in the same frame, so
    // the new finger gets id 1.
    Feed(Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f));
    EXPECT_TRUE(input.GetPointerUp(0));
    EXPECT_TRUE(input.GetPointerDown(1));
}

TEST_F(TranslatorFixture, WheelIsPositiveAwayFromThePlayer) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 1.5f;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Feed(e);
    // A flipped wheel reports the opposite sign, so -1.0 counts as +1.0 and adds to the earlier
    // 1.5, giving 2.5 for the frame.
    e.wheel.preciseY = -1.0f;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Feed(e);
    EXPECT_FLOAT_EQ(input.WheelDelta().y, 2.5f);
}

TEST_F(TranslatorFixture, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    Feed(Key(SDLK_a));
    EXPECT_FALSE(input.BackPressed());
    Feed(Key(SDLK_ESCAPE, 1));  // held key repeating
    EXPECT_FALSE(input.BackPressed());
    Feed(Key(SDLK_AC_BACK));
    EXPECT_TRUE(input.BackPressed());
    // Back is already pressed in this frame, so without a new one the Escape check would pass
    // whatever the key did.
    input.BeginFrame();
    Feed(Key(SDLK_ESCAPE));
    EXPECT_TRUE(input.BackPressed());
}

TEST_F(TranslatorFixture, TypedTextAndEditingKeysKeepTheirOrder) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The two escaped bytes are a single UTF-8 character, which makes this text four characters
    // but five bytes. That difference shows below that key positions are counted in bytes.
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "Gr\xC3\xBCn");
    EXPECT_TRUE(translator.Handle(text, input));
    Feed(Key(SDLK_BACKSPACE));
    Feed(Key(SDLK_BACKSPACE, 1));  // held Backspace keeps deleting
    Feed(Key(SDLK_RETURN, 1));     // but a held Enter submits once
    Feed(Key(SDLK_KP_ENTER));
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "e");
    Feed(text);
    EXPECT_EQ(input.TypedText(), "Gr\xC3\xBCne");
    using K = Input::KeyPress;
    // Each key records how many bytes of text came before it, so a reader can replay text and keys
    // in order. All three stand at 5, since the final "e" arrives later and Backspace does not
    // shorten TypedText. The one Enter comes from the keypad key; the repeated Return adds
    // nothing.
    EXPECT_EQ(
        input.KeysPressed(),
        (std::vector<K>{{Input::Key::Backspace, 5}, {Input::Key::Backspace, 5}, {Input::Key::Enter, 5}}));
    EXPECT_FALSE(input.BackPressed());

    input.BeginFrame();
    EXPECT_TRUE(input.TypedText().empty());
    EXPECT_TRUE(input.KeysPressed().empty());
}

TEST_F(TranslatorFixture, EscapeIsBothAFieldKeyAndTheBackKeyButTheAndroidBackKeyOnlyBack) {
    Feed(Key(SDLK_ESCAPE));
    EXPECT_TRUE(input.BackPressed());
    // The position is 0 because no text was typed before the key.
    EXPECT_EQ(input.KeysPressed(), (std::vector<Input::KeyPress>{{Input::Key::Escape, 0}}));
    input.BeginFrame();
    Feed(Key(SDLK_AC_BACK));
    EXPECT_TRUE(input.BackPressed());
    EXPECT_TRUE(input.KeysPressed().empty());
}

TEST_F(TranslatorFixture, AppLifeEventsPauseResumeAndQuit) {
    int pauses = 0, resumes = 0, quits = 0;
    input.OnPause += [&] { ++pauses; };
    input.OnResume += [&] { ++resumes; };
    input.OnQuit += [&] { ++quits; };
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    Feed(e);
    // A phone and a desktop report the same change through different events, and both may arrive.
    // This one finds the app already paused and must not pause it again. The sequence gives pause,
    // resume, pause, resume, so each counter ends at 2.
    Feed(Window(SDL_WINDOWEVENT_MINIMIZED));
    e.type = SDL_APP_DIDENTERFOREGROUND;
    Feed(e);
    Feed(Window(SDL_WINDOWEVENT_RESTORED));
    Feed(Window(SDL_WINDOWEVENT_MINIMIZED));
    Feed(Window(SDL_WINDOWEVENT_RESTORED));
    Feed(Window(SDL_WINDOWEVENT_CLOSE));
    // The close event has already asked to quit, so this second request must not fire OnQuit
    // again.
    e.type = SDL_QUIT;
    Feed(e);
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(resumes, 2);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(input.QuitRequested());
}
