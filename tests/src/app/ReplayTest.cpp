// Input scripts through the real program: `--replay` feeds a script of
// tests/data/scripts into the game headless, deterministically, and a broken
// script is refused, naming its file and line, before anything runs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The exit code stays -1 when the program could not be started or did not exit normally, so it
// cannot be mistaken for a real exit status.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class ReplayTest : public ::testing::Test {
protected:
    // The process id and test name keep tests running at the same time out of each other's
    // folders; removing the folder first clears leftovers under the same name.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("wordchat-replay-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // dump-scene over content_good in a fresh data folder, the script fed in.
    Outcome Dump(const fs::path& script, const std::string& data = "data") {
        // The scene dump comes back through the pipe while stderr goes to a file, because popen
        // reads only one stream and log text would spoil the JSON. The fixed seed and step keep
        // runs comparable.
        const std::string command =
            std::string(WORDCHAT_BIN) + " --content tests/data/content_good --data-dir " +
            (dir / data).string() + " --seed 1 --fixed-step 0.02 --log-level error --replay " +
            script.string() + " dump-scene --seconds 10 2>" + (dir / "err.txt").string();
        Outcome run;
        FILE* pipe = ::popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        if (!pipe) return run;
        std::array<char, 4096> buffer{};
        std::size_t n;
        // The pipe is drained to its end before pclose, so a dump larger than the pipe's buffer
        // cannot leave the program blocked on writing.
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            run.out.append(buffer.data(), n);
        const int status = ::pclose(pipe);
        // pclose returns a wait status, not an exit code; WEXITSTATUS means something only after a
        // normal exit.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Read only after pclose has waited for the program, when its error output is complete.
        std::ifstream err(dir / "err.txt");
        run.err.assign(std::istreambuf_iterator<char>(err), {});
        return run;
    }

    // What a player sees of the end of a conversation, from a dump.
    struct Seen {
        bool result = false;
        std::string header, next, level;
        std::vector<std::string> bubbles;  // active chat bubbles, in order
    };
    // Visits a node before its children, building its path from the names above it, so bubbles
    // come out in tree order. It also goes down into inactive nodes: their texts are still
    // collected, and only the bubbles and the result flag depend on the active value. Absent keys
    // fall back to empty or false.
    static void Walk(const json& node, const std::string& path, Seen& seen) {
        const std::string here = path + "/" + node.value("name", "");
        const std::string name = node.value("name", "");
        const bool active = node.value("active", false);
        if (active && (name == "ReplyBubble" || name == "ResultBubble" || name == "AnswerBubble"))
            seen.bubbles.push_back(name);
        if (here == "/Scene/Canvas/Result") seen.result = active;
        if (here == "/Scene/Canvas/Result/Card/Name") seen.next = node.value("text", "");
        if (here == "/Scene/Canvas/Gameplay/Header/NickName") seen.header = node.value("text", "");
        if (here == "/Scene/Canvas/Gameplay/Header/LevelLabel") seen.level = node.value("text", "");
        // The check must come first: indexing a const json object with a key it lacks is
        // undefined.
        if (node.contains("children"))
            for (const json& child : node["children"]) Walk(child, here, seen);
    }
    static Seen SeenIn(const std::string& dump) {
        Seen seen;
        // With exceptions turned off, bad JSON gives a discarded value, which fails the
        // expectation below and leaves Seen at its defaults instead of throwing.
        const json tree = json::parse(dump, nullptr, false);
        EXPECT_FALSE(tree.is_discarded());
        if (!tree.is_discarded()) Walk(tree, "", seen);
        return seen;
    }

    fs::path dir;
};

// "one" has a single message: its skip ends the conversation.
TEST_F(ReplayTest, ScriptsOfTheEndOfAConversation) {
    struct Case {
        const char* script;
        bool result;
        const char* header;
        const char* level;
        std::vector<std::string> bubbles;
    };
    const Case cases[] = {
        // Skip, then skip and N again and again before the result, and N
        // under it: one answer, one sticker, one result naming the next.
        {"skip-at-the-end", true, "DAD", "LEVEL 1", {"ReplyBubble", "ResultBubble"}},
        // RESTART on the result: "one" again from its start, in a clean chat.
        {"restart", false, "DAD", "LEVEL 1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The script's name also names the data folder, so progress saved by one case cannot
        // change where the next one starts.
        const Outcome run =
            Dump(fs::path("tests/data/scripts") / (std::string(c.script) + ".jsonl"), c.script);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const Seen seen = SeenIn(run.out);
        EXPECT_EQ(seen.result, c.result);
        EXPECT_EQ(seen.header, c.header);
        EXPECT_EQ(seen.level, c.level);
        // Holds for the restart case too, where the result is hidden, because Walk reads the
        // card's text whether or not it is active.
        EXPECT_EQ(seen.next, "TIA");
        EXPECT_EQ(seen.bubbles, c.bubbles);
    }
}

TEST_F(ReplayTest, TheSameScriptGivesTheSameSceneEveryTime) {
    const fs::path script = "tests/data/scripts/skip-at-the-end.jsonl";
    // Separate data folders make both runs start without saved progress; sharing one could let the
    // second continue from the first.
    const Outcome first = Dump(script, "first");
    const Outcome second = Dump(script, "second");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Two empty dumps would compare equal, so the first must hold something.
    EXPECT_FALSE(first.out.empty());
    EXPECT_EQ(first.out, second.out);
}

TEST_F(ReplayTest, ABrokenLineIsRefusedBeforeAnythingRuns) {
    struct Case {
        const char* what;
        std::string text;
        int line;
    };
    const std::string size = "{\"size\":[540,960]}\n";
    const std::string down = "{\"t\":1,\"type\":\"down\",\"x\":10,\"y\":10,\"id\":0}\n";
    const Case cases[] = {
        {"no size first", down, 1},
        {"a size of nothing", "{\"size\":[0,960]}\n", 1},
        {"not JSON", size + down + "{\"t\":2,\n", 3},
        {"time going back", size + down + "{\"t\":0.5,\"type\":\"up\",\"x\":1,\"y\":1}\n", 3},
        {"an unknown type", size + "{\"t\":1,\"type\":\"jump\"}\n", 2},
        {"a pointer without y", size + "{\"t\":1,\"type\":\"move\",\"x\":3}\n", 2},
        {"an unknown key", size + down + "\n{\"t\":2,\"type\":\"key\",\"key\":\"Hyper\"}\n", 4},
        {"a bad modifier", size + "{\"t\":2,\"type\":\"key\",\"key\":\"M\",\"mods\":[\"alt\"]}\n",
         2},
        {"a resize to nothing", size + "{\"t\":2,\"type\":\"resize\",\"w\":-4,\"h\":9}\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path script = dir / "broken.jsonl";
        // The temporary stream closes at the end of this statement, so the script is fully on disk
        // before Dump starts the program.
        std::ofstream(script) << c.text;
        const Outcome run = Dump(script, "broken");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(script.string() + ":" + std::to_string(c.line) + ":"),
                  std::string::npos)
            << run.err;
        EXPECT_TRUE(run.out.empty());
        // A prefs file would show that the game had got as far as saving progress. The cases share
        // this data folder, so a file left by one would fail the later ones too.
        EXPECT_FALSE(fs::exists(dir / "broken" / "prefs.json"));
    }
}

}  // namespace
