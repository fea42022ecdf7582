// `wordchat autoplay` end to end: the real program plays whole content
// folders through the pointer path, and each conversation must finish with
// the replies its messages hold. Also the slips of --mistakes, repeatable
// runs for one seed, the report when the bot is stuck, and the bot playing
// under screenshot and dump-scene.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    json j;
    in >> j;
    return j;
}

void WriteJson(const fs::path& file, const json& j) {
    std::ofstream out(file);
    out << j.dump(2);
}

struct AutoplayRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::vector<json> lines;
    fs::path data;  // the run's data folder
};

class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("wordchat-autoplay-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs `wordchat autoplay` with a fresh data folder; args after the command.
    AutoplayRun Autoplay(const fs::path& content, const std::string& args,
                         const std::string& seed = "7") {
        AutoplayRun run = Wordchat(content, "autoplay " + args, seed);
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty()) continue;
            json j = json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
            run.lines.push_back(j);
        }
        return run;
    }
    // Any command, with its arguments.
    AutoplayRun Wordchat(const fs::path& content, const std::string& commandLine,
                         const std::string& seed) {
        static int runs = 0;
        const fs::path data = dir / ("data" + std::to_string(++runs));
        const fs::path errFile = dir / "stderr.txt";
        const std::string command = std::string(WORDCHAT_BIN) + " --content " + content.string() +
                                    " --data-dir " + data.string() + " --seed " + seed +
                                    " --log-level error " + commandLine + " 2>" + errFile.string();
        AutoplayRun run;
        run.data = data;
        FILE* pipe = ::popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        if (!pipe) return run;
        std::array<char, 4096> buffer{};
        std::size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            run.out.append(buffer.data(), n);
        const int status = ::pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream errIn(errFile);
        run.err.assign(std::istreambuf_iterator<char>(errIn), {});
        return run;
    }

    // A copy of a content folder whose level table plays every conversation
    // in it: the table's own first, then the others (test folders hold some
    // made for other tests) in name order.
    fs::path PlayableCopy(const fs::path& source) {
        const fs::path copy = dir / source.filename();
        fs::copy(source, copy, fs::copy_options::recursive);
        json table = ReadJson(copy / "level_table.json");
        std::set<std::string> listed;
        for (const json& entry : table["_level"])
            listed.insert(entry["levelData"].get<std::string>());
        std::set<std::string> others;
        for (const auto& file : fs::directory_iterator(copy / "conversations")) {
            const std::string id = "conversations/" + file.path().stem().string();
            if (!listed.count(id)) others.insert(id);
        }
        for (const std::string& id : others) table["_level"].push_back({{"levelData", id}});
        WriteJson(copy / "level_table.json", table);
        return copy;
    }

    // The conversation ids of the level table, in play order.
    static std::vector<std::string> Table(const fs::path& content) {
        std::vector<std::string> ids;
        const json table = ReadJson(content / "level_table.json");
        for (const json& entry : table["_level"]) {
            ids.push_back(entry["levelData"].get<std::string>());
        }
        return ids;
    }

    // The texts a message's reply may be sent as: '+' shown as a space and,
    // after a final emoji puzzle, each '~' in the link markup of the emoji
    // picked (its index in the conversation's emoji set, -1 outside it).
    static std::set<std::string> ExpectedReplies(const fs::path& content, const json& conversation,
                                                 const json& message) {
        std::string reply = message.value("finalMessage", std::string());
        for (char& c : reply) {
            if (c == '+') c = ' ';
        }
        const json puzzles = message.value("message", json::array());
        if (puzzles.empty() || puzzles.back().value("Type", std::string()) != "FinalEmoji")
            return {reply};
        std::vector<std::string> sprites;
        if (conversation.contains("EmojiesDictionary")) {
            const json set = ReadJson(
                content / (conversation["EmojiesDictionary"].get<std::string>() + ".json"));
            sprites = set["Sprites"].get<std::vector<std::string>>();
        }
        std::set<std::string> out;
        for (const json& emoji : puzzles.back()["emojies"]) {
            int index = -1;
            for (std::size_t i = 0; i < sprites.size(); ++i) {
                if (sprites[i] == emoji.get<std::string>()) index = static_cast<int>(i);
            }
            std::string text;
            for (char c : reply) {
                if (c == '~')
                    text += "<link=\"" + std::to_string(index) + "\">~</link>";
                else
                    text += c;
            }
            out.insert(text);
        }
        return out;
    }

    // Every line names the conversations of the table in order (looping),
    // with the level it was shown as, its message count and its replies.
    static void ExpectPlayedThrough(const fs::path& content, const AutoplayRun& run,
                                    int conversations) {
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_EQ(static_cast<int>(run.lines.size()), conversations) << run.out;
        const std::vector<std::string> table = Table(content);
        for (int i = 0; i < conversations; ++i) {
            const json& line = run.lines[static_cast<std::size_t>(i)];
            const std::string id = table[static_cast<std::size_t>(i) % table.size()];
            SCOPED_TRACE(line.dump());
            EXPECT_EQ(line["conversation"], id);
            EXPECT_EQ(line["levelToShow"], i);
            const json conversation = ReadJson(content / (id + ".json"));
            const json& messages = conversation["_messages"];
            EXPECT_EQ(line["messages"], messages.size());
            ASSERT_EQ(line["replies"].size(), messages.size());
            for (std::size_t m = 0; m < messages.size(); ++m) {
                const std::set<std::string> expected =
                    ExpectedReplies(content, conversation, messages[m]);
                EXPECT_EQ(expected.count(line["replies"][m].get<std::string>()), 1u)
                    << "message " << m << ": sent " << line["replies"][m] << ", expected one of "
                    << json(expected).dump();
            }
            EXPECT_GT(line["gameSeconds"].get<double>(), 0);
            EXPECT_GE(line["moves"].get<int>(), line["wrongMoves"].get<int>());
            // Every drop, swap and tap left the tiles where the game's rules say.
            EXPECT_EQ(line["surprises"], 0);
        }
    }

    fs::path dir;
};

const char* const kContents[] = {"assets/content", "tests/data/content_good",
                                 "tests/data/content_board", "tests/data/content_autoplay"};

TEST_F(AutoplayTest, PlaysEveryConversationWithTheRepliesOfItsMessages) {
    for (const char* source : kContents) {
        SCOPED_TRACE(source);
        const fs::path content = PlayableCopy(source);
        // Once round the table and into its first conversation again.
        const int conversations = static_cast<int>(Table(content).size()) + 1;
        const AutoplayRun run =
            Autoplay(content, "--conversations " + std::to_string(conversations));
        ExpectPlayedThrough(content, run, conversations);
        int moves = 0, taps = 0;
        for (const json& line : run.lines) {
            EXPECT_EQ(line["wrongMoves"], 0);
            EXPECT_EQ(line["stars"], 3) << "a clean conversation";
            EXPECT_GT(line["moves"], 0);
            moves += line["moves"].get<int>();
            taps += line["taps"].get<int>();
        }
        // Drags and taps, mixed.
        EXPECT_GT(taps, 0);
        EXPECT_LT(taps, moves);
    }
}

TEST_F(AutoplayTest, WrongMovesAreMendedAndTheRepliesStayRight) {
    int wrong = 0;
    for (const char* source : kContents) {
        SCOPED_TRACE(source);
        const fs::path content = PlayableCopy(source);
        const int conversations = static_cast<int>(Table(content).size());
        const AutoplayRun run = Autoplay(
            content, "--conversations " + std::to_string(conversations) + " --mistakes 0.3");
        ExpectPlayedThrough(content, run, conversations);
        for (const json& line : run.lines) wrong += line["wrongMoves"].get<int>();
    }
    EXPECT_GT(wrong, 0);
}

TEST_F(AutoplayTest, HintsBoughtOnTheWayKeepTheRepliesAndTheLinesAddUpToTheRecord) {
    int hints = 0;
    for (const char* source : kContents) {
        SCOPED_TRACE(source);
        const fs::path content = PlayableCopy(source);
        const int conversations = static_cast<int>(Table(content).size());
        const AutoplayRun run =
            Autoplay(content, "--conversations " + std::to_string(conversations) +
                                  " --mistakes 0.3 --hints 0.5");
        ExpectPlayedThrough(content, run, conversations);
        int stars = 0, coins = 0;
        for (const json& line : run.lines) {
            EXPECT_GE(line["stars"].get<int>(), 1);
            EXPECT_LE(line["stars"].get<int>(), 3);
            stars += line["stars"].get<int>();
            coins += line["coins"].get<int>();
            hints += line["hints"].get<int>();
        }
        const json record =
            json::parse(ReadJson(run.data / "prefs.json")["PlayerData"].get<std::string>());
        EXPECT_EQ(record["totalStars"], stars);
        EXPECT_EQ(record["money"], coins);
    }
    EXPECT_GT(hints, 0);
}

TEST_F(AutoplayTest, OneSeedPlaysTheSameGameTwice) {
    const fs::path content = PlayableCopy("tests/data/content_board");
    const std::string args = "--conversations 2 --mistakes 0.3";
    const AutoplayRun first = Autoplay(content, args, "42");
    const AutoplayRun second = Autoplay(content, args, "42");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    EXPECT_FALSE(first.out.empty());
}

TEST_F(AutoplayTest, StuckReportNamesTheConversationMessageAndPuzzle) {
    // A bot that always links a wrong emoji never solves an emoji puzzle; the
    // letter puzzles before it it mends and solves.
    const fs::path content = PlayableCopy("tests/data/content_autoplay");
    const AutoplayRun run = Autoplay(content, "--conversations 1 --mistakes 1");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.lines.empty()) << run.out;
    EXPECT_NE(run.err.find("nothing advanced for 120 game seconds"), std::string::npos) << run.err;
    EXPECT_NE(
        run.err.find("conversations/knots, message 4 of 7, puzzle 1 of 1 (SelectEmoji 'dog')"),
        std::string::npos)
        << run.err;
}

TEST_F(AutoplayTest, ABoardThatCanNeverBeSolvedIsRefusedBeforePlay) {
    // Pre-placed letters in every cell, one of them wrong: the board would be
    // judged failed as it is built, again and again, and no move could help.
    const fs::path content = PlayableCopy("tests/data/content_autoplay");
    json knots = ReadJson(content / "conversations/knots.json");
    knots["_messages"][0]["message"][0]["_setUpWord"] = "aaa";
    WriteJson(content / "conversations/knots.json", knots);
    const AutoplayRun run = Autoplay(content, "--conversations 1");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.lines.empty()) << run.out;
    EXPECT_NE(run.err.find("knots.json:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(": error: _messages[0].message[0]._setUpWord: fills every cell"),
              std::string::npos)
        << run.err;
}

// The first node named `name` in a dump-scene tree, depth first; null when none.
const json* FindNode(const json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    if (!node.contains("children")) return nullptr;
    for (const json& child : node["children"]) {
        if (const json* found = FindNode(child, name)) return found;
    }
    return nullptr;
}

TEST_F(AutoplayTest, ScreenshotAndDumpSceneLetTheBotPlayMeanwhile) {
    // Six seconds: the tutorial tapped away and the reply under way.
    std::string line[2];
    for (int autoplay = 0; autoplay < 2; ++autoplay) {
        const AutoplayRun run =
            Wordchat("assets/content",
                     std::string("dump-scene --seconds 6") + (autoplay ? " --autoplay" : ""), "7");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const json scene = json::parse(run.out, nullptr, false);
        ASSERT_FALSE(scene.is_discarded());
        const json* reply = FindNode(scene, "ReplyLine");
        ASSERT_NE(reply, nullptr);
        const json* text = FindNode(*reply, "Text");
        ASSERT_NE(text, nullptr);
        line[autoplay] = text->value("text", "");
        const json* tutorial = FindNode(scene, "Tutorial");
        ASSERT_NE(tutorial, nullptr);
        EXPECT_EQ((*tutorial)["active"].get<bool>(), autoplay == 0);
    }
    EXPECT_EQ(line[0], "___, ______!");
    EXPECT_NE(line[1], line[0]);

    const fs::path shot = dir / "shot.png";
    const AutoplayRun run =
        Wordchat("assets/content", "screenshot --autoplay --seconds 3 --out " + shot.string(), "7");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_GT(fs::file_size(shot), 0u);
}

TEST_F(AutoplayTest, ChancesOutsideZeroToOneAreUsageErrors) {
    for (const char* option : {"--mistakes", "--hints"}) {
        for (const char* chance : {"-0.1", "1.5", "often"}) {
            const AutoplayRun run = Autoplay("assets/content", std::string(option) + " " + chance);
            EXPECT_EQ(run.exitCode, 2) << option << " " << chance;
            EXPECT_TRUE(run.lines.empty());
        }
    }
}

}  // namespace
