// Input scripts: what a recorder hears of Input comes back, through the
// text, as the same input fed by a player, scaled to another render size.
#include "engine/backend/headless/InputScript.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace Engine;

namespace {

// Drives the script recorder, parser and player against the shared Input state, reset before and
// after each test so that no held pointer or key leaks into the next. The first test goes the
// whole way from Input calls to text, to parsed events and back into Input, on a clock it sets by
// hand. The other two give the parser hand-made lines, first good ones, then broken ones.
class InputScriptTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    double now = 0;
};

TEST_F(InputScriptTest, ARecordingPlaysBackAsTheSameInputAtAnotherSize) {
    std::string text;
    {
        // The recorder gets the render size and the time through these callbacks, so setting now
        // stamps the calls that follow. It lives only in this block and is gone before Input is
        // reset and played into.
        InputScriptRecorder recorder([] { return Vec2(540, 960); }, [this] { return now; });
        now = 0.5;
        Input::SetPointerPosition({100, 900});  // y up: 60 from the top
        Input::PressPointer();
        now = 0.75;
        Input::SetPointerPosition({110, 890});
        Input::ReleasePointer();
        Input::AddScroll({0, -2});
        now = 1.25;
        Input::PressKey(Key::Control);
        Input::PressKey(Key::M);
        Input::PressKey(Key::Enter);
        text = recorder.Text();
    }
    Input::Reset();
    InputScript script;
    std::string error;
    ASSERT_TRUE(ParseInputScript(text, "rec.jsonl", script, error)) << error << "\n" << text;
    EXPECT_EQ(script.width, 540);
    // Eight calls make seven events: Control gets none of its own and shows up as the ctrl flag of
    // the M at index 5.
    ASSERT_EQ(script.events.size(), 7u) << text;
    EXPECT_EQ(script.events[1].type, ScriptEvent::Type::Down);
    EXPECT_EQ(script.events[1].at, Vec2(100, 60));
    EXPECT_TRUE(script.events[5].ctrl);
    EXPECT_EQ(script.events[6].key, Key::Enter);
    EXPECT_NE(text.find("\"key\":\"Return\""), std::string::npos);

    // Played at twice the size: positions scale, keys last one frame.
    InputScriptPlayer player(script);
    const Vec2 size(1080, 1920);
    player.Feed(0.4, size);
    EXPECT_FALSE(Input::PointerHeld());
    player.Feed(0.5, size);
    EXPECT_TRUE(Input::PointerHeld());
    // The script counts y from the top: 960 - 900 = 60, doubled to 120, and 1920 - 120 = 1800 with
    // y up again.
    EXPECT_EQ(Input::PointerPosition(), Vec2(200, 1800));
    Input::BeginFrame();
    player.Feed(0.75, size);
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vec2(220, 1780));
    EXPECT_EQ(Input::ScrollDelta(), Vec2(0, -2));
    Input::BeginFrame();
    player.Feed(1.25, size);
    EXPECT_TRUE(Input::GetKeyDown(Key::M));
    EXPECT_TRUE(Input::GetKey(Key::Control));
    Input::BeginFrame();
    // No event is due at 1.3, yet this feed must let go of the keys the last one pressed.
    player.Feed(1.3, size);
    EXPECT_FALSE(Input::GetKey(Key::M));
    EXPECT_FALSE(Input::GetKey(Key::Control));
    EXPECT_TRUE(player.Done());
}

TEST_F(InputScriptTest, HandWrittenLinesReadAsWritten) {
    // A CRLF ending, a blank line and a last line without a newline are all accepted; neither the
    // size line nor the blank one counts as an event.
    const std::string text =
        "{\"size\":[100,200]}\r\n"
        "\n"
        "{\"t\":0,\"type\":\"down\",\"x\":1.5,\"y\":2}\n"
        "{\"t\":0,\"type\":\"key\",\"key\":\"Space\"}\n"
        "{\"t\":3,\"type\":\"resize\",\"w\":300,\"h\":400}";
    InputScript script;
    std::string error;
    ASSERT_TRUE(ParseInputScript(text, "hand.jsonl", script, error)) << error;
    ASSERT_EQ(script.events.size(), 3u);
    // The line gives no id, which reads as 0.
    EXPECT_EQ(script.events[0].id, 0);
    EXPECT_EQ(script.events[1].key, Key::Space);
    EXPECT_EQ(script.events[2].w, 300);
    for (const char* name : {"N", "Space", "Return", "Backspace", "Escape", "Tab", "Left", "7"})
        EXPECT_EQ(ScriptKeyName(ScriptKeyFromName(name)), name);
}

TEST_F(InputScriptTest, BrokenLinesAreRefusedNamingTheFileAndLine) {
    const std::string size = "{\"size\":[100,200]}\n";
    const std::string down = "{\"t\":0,\"type\":\"down\",\"x\":1,\"y\":2}\n";
    struct Case {
        std::string text;
        std::string error;  // the start of the message
    };
    const Case cases[] = {
        {size + "{\"t\":0,\"type\":\"move\",\"x\":" + std::string(5000, '1') + ",\"y\":2}",
         "bad.jsonl:2: a line of 5032 bytes"},
        {size + down + "{\"t\":0.5,\"type\":\"mo", "bad.jsonl:3: not a JSON object"},
        {size + "{\"t\":0,\"type\":\"tap\",\"x\":1,\"y\":2}", "bad.jsonl:2: \"type\" must be"},
        {size + "{\"t\":0,\"type\":\"wheel\",\"x\":1,\"y\":2,\"dy\":1e39}",
         "bad.jsonl:2: \"dy\" is out of range"},
        {size + down + "{\"t\":-1,\"type\":\"up\",\"x\":1,\"y\":2}",
         "bad.jsonl:3: \"t\" goes back"},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(ParseInputScript(c.text, "bad.jsonl", script, error)) << c.error;
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
    }
}

}  // namespace
