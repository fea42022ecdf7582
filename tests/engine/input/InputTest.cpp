/*
 * Checks how Input turns presses, releases and scroll into per-frame state. A press or release is
 * an edge that reads true until the next BeginFrame, while held state and the pointer position
 * carry over. That state is static and shared by the tests, so the fixture resets it around each
 * one. The character and key name mapping is stateless and needs no fixture.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, KeyDownLastsOneFrameWhileHeldLasts) {
    Input::PressKey(Key::N);
    EXPECT_TRUE(Input::GetKeyDown(Key::N));
    EXPECT_TRUE(Input::GetKey(Key::N));
    EXPECT_TRUE(Input::AnyKeyDown());
    EXPECT_FALSE(Input::GetKeyDown(Key::M));

    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::N));
    EXPECT_FALSE(Input::AnyKeyDown());
    EXPECT_TRUE(Input::GetKey(Key::N));

    // Auto-repeat from the backend while held is not a new press.
    Input::PressKey(Key::N);
    EXPECT_FALSE(Input::GetKeyDown(Key::N));

    Input::ReleaseKey(Key::N);
    EXPECT_TRUE(Input::GetKeyUp(Key::N));
    EXPECT_FALSE(Input::GetKey(Key::N));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyUp(Key::N));
}

TEST_F(InputTest, KeyNoneAndOutOfRangeReadAsNothing) {
    Input::PressKey(Key::None);
    Input::PressKey(Key::Count);
    EXPECT_FALSE(Input::AnyKeyDown());
    EXPECT_FALSE(Input::GetKey(Key::None));
    EXPECT_FALSE(Input::GetKeyDown(Key::Count));
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameShowBothEdges) {
    Input::SetPointerPosition({12, 34});
    Input::PressPointer();
    // Releasing in the same frame must not erase the press edge, or a tap shorter than a frame
    // would go unseen.
    Input::ReleasePointer();
    EXPECT_TRUE(Input::PointerPressedThisFrame());
    EXPECT_TRUE(Input::PointerReleasedThisFrame());
    EXPECT_FALSE(Input::PointerHeld());

    Input::BeginFrame();
    EXPECT_FALSE(Input::PointerPressedThisFrame());
    EXPECT_FALSE(Input::PointerReleasedThisFrame());
    EXPECT_EQ(Input::PointerPosition(), Vec2(12, 34));  // the position stays
}

TEST_F(InputTest, HeldPointerSurvivesFramesAndRepeatedPressIsOne) {
    Input::PressPointer();
    Input::BeginFrame();
    // The pointer is still held from the previous frame, so this press must not raise a second
    // edge.
    Input::PressPointer();
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_FALSE(Input::PointerPressedThisFrame());
    Input::ReleasePointer();
    // Nothing is held by now, but the edge set by the first release has to survive until
    // BeginFrame.
    Input::ReleasePointer();
    EXPECT_TRUE(Input::PointerReleasedThisFrame());
    Input::BeginFrame();
    Input::ReleasePointer();  // nothing held: no edge
    EXPECT_FALSE(Input::PointerReleasedThisFrame());
}

TEST_F(InputTest, ScrollAddsUpWithinAFrameOnly) {
    Input::AddScroll({0, 1});
    Input::AddScroll({0, 2});
    EXPECT_EQ(Input::ScrollDelta(), Vec2(0, 3));
    Input::BeginFrame();
    EXPECT_EQ(Input::ScrollDelta(), Vec2(0, 0));
}

TEST(KeyNames, CharactersMapToLetterAndDigitKeys) {
    struct Case {
        char c;
        Key key;
        const char* name;
    };
    // '@' and '[' are the ASCII neighbours of 'A' (65) and 'Z' (90), so a range check that is off
    // by one at either end fails here.
    const Case cases[] = {
        {'a', Key::A, "A"},       {'A', Key::A, "A"},           {'n', Key::N, "N"},
        {'Z', Key::Z, "Z"},       {'0', Key::Digit0, "Digit0"}, {'9', Key::Digit9, "Digit9"},
        {' ', Key::None, "None"}, {'@', Key::None, "None"},     {'[', Key::None, "None"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyFromChar(c.c), c.key) << "'" << c.c << "'";
        EXPECT_EQ(std::string(KeyName(KeyFromChar(c.c))), c.name) << "'" << c.c << "'";
    }
    EXPECT_EQ(std::string(KeyName(Key::Down)), "Down");
    // Count is no real key, so its name falls back to the one None has.
    EXPECT_EQ(std::string(KeyName(Key::Count)), "None");
}

}  // namespace
