// What `wordchat autoplay` leaves behind for the outside services: the
// level events of each conversation and the session event, in order, in
// DATA/analytics.jsonl, the "SendEvent: " lines in the log, and no clip
// asked for that does not exist; and the saves, all on disk when it exits.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A file that cannot be opened gives an empty list, not an error, so a missing file shows up in
// the size checks of the caller.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Builds the logged form of a level event, where a key and its value are joined without a
// separator: level 0 gives "level_number0 level_nameLevel_0 level_count0" and so on. The finish
// form stops at the word "time" because the elapsed time differs from run to run, so callers
// compare it as a prefix.
std::string Expected(int level, bool finish) {
    std::string line = "info SendEvent:  level_number" + std::to_string(level) +
                       " level_nameLevel_" + std::to_string(level) + " level_count" +
                       std::to_string(level) + " level_diffstandart level_loop1 level_randomFalse";
    return finish ? line + " resultWon time" : line;
}

TEST(AutoplayReportsTest, TwoConversationsLeaveTheirLevelEventsAndOneSession) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir =
        fs::temp_directory_path() / ("wordchat-autoplay-reports-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string command =
        std::string(WORDCHAT_BIN) + " --data-dir " + (dir / "data").string() + " --log-file " +
        (dir / "log.txt").string() + " --seed 5 autoplay --conversations 2 >" +
        (dir / "out.txt").string();
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. WEXITSTATUS has a meaning only after
    // WIFEXITED holds.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    std::vector<json> events;
    for (const std::string& line : Lines(dir / "data" / "analytics.jsonl"))
        events.push_back(json::parse(line));
    // Two conversations with a start and a finish each, plus one session event: 2 * 2 + 1 = 5. The
    // lines below index into the list, so a wrong count must stop the test here.
    ASSERT_EQ(events.size(), 5u);
    const char* names[] = {"level_start", "level_finish", "level_start", "level_finish",
                           "game_session_time"};
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["event"], names[i]) << i;
        EXPECT_EQ(events[i]["service"], i == 4 ? "attribution" : "analytics") << i;
    }
    for (int conversation = 0; conversation < 2; ++conversation) {
        // Conversation 1 has its start at index 2 and its finish at index 3.
        const json& start = events[2 * conversation]["params"];
        const json& finish = events[2 * conversation + 1]["params"];
        // The parameters are an array of key and value pairs, not an object, so this comparison
        // pins their order as well as their types: the level number is a number and level_random a
        // boolean.
        EXPECT_EQ(
            start,
            json::parse(R"([["level_number",)" + std::to_string(conversation) +
                        R"(],["level_name","Level_)" + std::to_string(conversation) +
                        R"("],["level_count",)" + std::to_string(conversation) +
                        R"(],["level_diff","standart"],["level_loop",1],["level_random",false]])"));
        // A finish repeats the six pairs of its start and adds result, time and progress.
        ASSERT_EQ(finish.size(), 9u);
        for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(finish[i], start[i]);
        EXPECT_EQ(finish[6], json::parse(R"(["result","Won"])"));
        EXPECT_EQ(finish[7][0], "time");
        EXPECT_TRUE(finish[7][1].is_number_integer());
        EXPECT_EQ(finish[8], json::parse(R"(["progress",1])"));
    }
    const json& session = events[4]["params"];
    ASSERT_EQ(session.size(), 5u);
    EXPECT_EQ(session[0][0], "deviceId");
    std::ifstream idFile(dir / "data" / "device_id");
    std::string id;
    std::getline(idFile, id);
    EXPECT_EQ(session[0][1], id);
    EXPECT_EQ(session[1][0], "af_event_start");
    EXPECT_EQ(session[2][0], "af_event_end");
    EXPECT_EQ(session[3][0], "session_time");
    // The values of the session event are strings and are converted before the subtraction: a
    // start of "100" and an end of "130" need a session_time of "30".
    EXPECT_EQ(
        std::stol(session[3][1].get<std::string>()),
        std::stol(session[2][1].get<std::string>()) - std::stol(session[1][1].get<std::string>()));
    EXPECT_EQ(session[4][0], "af_level");

    const std::vector<std::string> log = Lines(dir / "log.txt");
    std::vector<std::string> sent;
    for (const std::string& line : log) {
        if (line.find("SendEvent: ") != std::string::npos) sent.push_back(line);
        EXPECT_EQ(line.find("no audio required"), std::string::npos) << line;
        // An empty id would be found at position 0 of any line, so an unreadable device_id file
        // fails here too.
        EXPECT_EQ(line.find(id), std::string::npos) << "the device identifier is never logged";
    }
    // The four level events leave such a line; the session event, the fifth in the sink, does not.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], Expected(0, false));
    // rfind with position 0 can match only at the start of the line, which makes this a prefix
    // test.
    EXPECT_EQ(sent[1].rfind(Expected(0, true), 0), 0u) << sent[1];
    EXPECT_EQ(sent[2], Expected(1, false));
    EXPECT_EQ(sent[3].rfind(Expected(1, true), 0), 0u) << sent[3];

    // The saves are written behind the game's back; the command waits for them.
    std::ifstream prefsFile(dir / "data" / "prefs.json");
    // PlayerData is a string that itself holds JSON, so it takes a second parse to reach the
    // record.
    const json record = json::parse(json::parse(prefsFile)["PlayerData"].get<std::string>());
    EXPECT_EQ(record["curCategoryInSequence"], 2);
    std::ifstream chatFile(dir / "data" / "chat.json");
    const json chat = json::parse(chatFile);
    ASSERT_EQ(chat["conversations"].size(), 2u);
    EXPECT_TRUE(chat["conversations"][1]["finished"]);
    // A failed ASSERT returns before this line and leaves the folder in place.
    fs::remove_all(dir);
}

}  // namespace
