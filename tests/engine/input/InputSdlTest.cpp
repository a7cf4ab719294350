/*
 * Hands hand-built SDL events straight to Input::HandleSdlEvent, with no window or event queue,
 * and checks what Input reports after the next frame. The fixture's builders fill in just the
 * fields a test needs. Positions depend on the fixed 400 x 800 screen: SDL counts y from the top,
 * in pixels for the mouse and from 0 to 1 for fingers, while Input reports pixels from the bottom
 * left.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <SDL2/SDL.h>

#include "engine/input/Input.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
class InputSdlTest : public engine::testing::RuntimeTest {
protected:
    // Needed before any event with a position, since turning y over takes the height.
    void SetUp() override { Input::SetScreenSize(400, 800); }

    static SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        // Clearing the union first leaves every field that is not set below at 0.
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        return e;
    }
    // `which` names the source: SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
    static SDL_Event Button(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};
}  // namespace

TEST_F(InputSdlTest, KeysMapToKeyCodesAndRepeatsAreNoPresses) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    // SDLK_AC_BACK, the back button on Android, arrives as Escape, so one key code serves both.
    const Case cases[] = {{SDLK_a, KeyCode::A},          {SDLK_7, KeyCode::Alpha7},        {SDLK_SPACE, KeyCode::Space},
                          {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_F12, KeyCode::F12},        {SDLK_LSHIFT, KeyCode::LeftShift},
                          {SDLK_AC_BACK, KeyCode::Escape}, {SDLK_KP_5, KeyCode::Keypad5},   {SDLK_BACKSPACE, KeyCode::Backspace}};
    for (const Case& c : cases) {
        Input::HandleSdlEvent(Key(SDL_KEYDOWN, c.sdl));
        runtime.StepFrames(1);
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << SDL_GetKeyName(c.sdl);
        // Sent while the key is still down, with the repeat flag set.
        Input::HandleSdlEvent(Key(SDL_KEYDOWN, c.sdl, 1));
        runtime.StepFrames(1);
        EXPECT_FALSE(Input::GetKeyDown(c.key)) << "a held key's repeats are not new presses";
        // Releasing the key also leaves nothing held for the next case.
        Input::HandleSdlEvent(Key(SDL_KEYUP, c.sdl));
        runtime.StepFrames(1);
        EXPECT_TRUE(Input::GetKeyUp(c.key)) << SDL_GetKeyName(c.sdl);
    }
}

TEST_F(InputSdlTest, MouseYIsTurnedToABottomLeftOrigin) {
    Input::HandleSdlEvent(Button(SDL_MOUSEBUTTONDOWN, 10, 100));
    runtime.StepFrames(1);
    // 800 - 100 = 700.
    EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(10, 700));
    // The left button counts as a touch too, at the same turned position.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 700));
}

TEST_F(InputSdlTest, FingersUseNormalisedPositionsAndSmallIds) {
    Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
    Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 77, 0.5f, 1.0f));
    runtime.StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // x is 0.25 * 400, and y is (1 - 0.25) * 800.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 600));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(200, 0));
    Input::HandleSdlEvent(Finger(SDL_FINGERUP, 9001, 0.25f, 0.25f));
    // The first frame still lists the lifted finger; after the second it is gone and its id 0 is
    // free.
    runtime.StepFrames(2);
    Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
    runtime.StepFrames(1);
    // The new finger has id 0 but stands second in the list, so an index must not be used as a
    // finger id.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "a new finger takes the lowest free id";
}

TEST_F(InputSdlTest, EventsSdlMadeUpFromTheOtherDeviceAreIgnored) {
    // SDL can turn mouse input into touches and touches into mouse input. Taking those copies as
    // well would count one press twice.
    Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    Input::HandleSdlEvent(Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));
    runtime.StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputSdlTest, TextAndWheelAndFocusLoss) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event carries its text in a fixed array inside the union, so the string is copied in,
    // not pointed to.
    std::strcpy(text.text.text, "hé");
    Input::HandleSdlEvent(text);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    Input::HandleSdlEvent(wheel);
    Input::HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_d));
    runtime.StepFrames(1);
    EXPECT_EQ(Input::inputString(), "hé");
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
    EXPECT_TRUE(Input::GetKey(KeyCode::D));

    SDL_Event blur{};
    blur.type = SDL_WINDOWEVENT;
    blur.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No SDL_KEYUP was sent for D: the lost focus alone has to release it and report the key as
    // up.
    Input::HandleSdlEvent(blur);
    runtime.StepFrames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::D)) << "nothing stays held once the window loses focus";
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
}
