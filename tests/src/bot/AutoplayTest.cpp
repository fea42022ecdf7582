// `wordchat autoplay` end to end: the real program plays whole content
// folders through the pointer path, and each conversation must finish with
// the replies its messages hold. Also the slips of --mistakes, repeatable
// runs for one seed, and the report when the bot is stuck.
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

// Kinds the bot plays so far; a message with any other is left out of the
// copied content.
const std::set<std::string> kPlayable = {"Default",     "WithoutEmoji", "Reverse",
                                         "SelectEmoji", "Gap",          "FinalEmoji"};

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

    // Runs the program with a fresh data folder; args after the command's options.
    AutoplayRun Autoplay(const fs::path& content, const std::string& args,
                         const std::string& seed = "7") {
        static int runs = 0;
        const fs::path data = dir / ("data" + std::to_string(++runs));
        const fs::path errFile = dir / "stderr.txt";
        const std::string command = std::string(WORDCHAT_BIN) + " --content " + content.string() +
                                    " --data-dir " + data.string() + " --seed " + seed +
                                    " --log-level error autoplay " + args + " 2>" +
                                    errFile.string();
        AutoplayRun run;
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
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty()) continue;
            json j = json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
            run.lines.push_back(j);
        }
        return run;
    }

    // A copy of a content folder with only what its level table plays, and
    // without the messages the bot cannot play yet (or conversations left
    // empty by that).
    fs::path PlayableCopy(const fs::path& source) {
        const fs::path copy = dir / source.filename();
        fs::copy(source, copy, fs::copy_options::recursive);
        json table = ReadJson(copy / "level_table.json");
        std::set<fs::path> played;
        for (const json& entry : table["_level"])
            played.insert(copy / (entry["levelData"].get<std::string>() + ".json"));
        for (const auto& file : fs::directory_iterator(copy / "conversations")) {
            if (!played.count(file.path())) fs::remove(file.path());
        }
        json kept = json::array();
        for (const json& entry : table["_level"]) {
            const fs::path file = copy / (entry["levelData"].get<std::string>() + ".json");
            json conversation = ReadJson(file);
            json messages = json::array();
            for (const json& m : conversation["_messages"]) {
                bool playable = true;
                for (const json& puzzle : m.value("message", json::array())) {
                    playable = playable &&
                               kPlayable.count(puzzle.value("Type", std::string("Default"))) > 0;
                }
                if (playable) messages.push_back(m);
            }
            if (messages.empty()) continue;
            conversation["_messages"] = messages;
            WriteJson(file, conversation);
            kept.push_back(entry);
        }
        table["_level"] = kept;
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
    // "two" of content_good ends on a chain puzzle, which the bot cannot play yet.
    const fs::path content = dir / "content";
    fs::copy("tests/data/content_good", content, fs::copy_options::recursive);
    WriteJson(content / "level_table.json",
              json::parse(R"({"_level":[{"levelData":"conversations/two"}]})"));
    const AutoplayRun run = Autoplay(content, "--conversations 1");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.lines.empty()) << run.out;
    EXPECT_NE(run.err.find("120 game seconds"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("conversations/two, message 2 of 2, puzzle 1 of 1 (Chain"),
              std::string::npos)
        << run.err;
}

TEST_F(AutoplayTest, MistakeChanceOutsideZeroToOneIsAUsageError) {
    for (const char* chance : {"-0.1", "1.5", "often"}) {
        const AutoplayRun run = Autoplay("assets/content", std::string("--mistakes ") + chance);
        EXPECT_EQ(run.exitCode, 2) << chance;
        EXPECT_TRUE(run.lines.empty());
    }
}

}  // namespace
