#pragma once
// The wordchat command line: options shared by every command, and the
// command with its own options. Parsing only; running is the app's job.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace App {

enum class Command { Play, Autoplay, CheckContent, Screenshot, DumpScene };

struct Options {
    Command command = Command::Play;
    std::string contentDir;  // empty: the shipped assets/content
    std::string dataDir;     // empty: XDG data home
    std::optional<std::uint64_t> seed;
    float fixedStep = 0;
    std::string logFile;
    Engine::LogLevel logLevel = Engine::LogLevel::Info;
    std::optional<std::string> appLink;  // the link the game was opened with
    bool mute = false;                   // no sound this run (the stored choice stays)
    std::string start;  // ID[:MESSAGE]: where play starts, the saved game untouched

    int conversations = 1;  // autoplay
    double mistakes = 0;    // autoplay: chance of a wrong move
    double hints = 0;       // autoplay: chance of buying a hint when one is for sale
    bool watch = false;     // check-content: again on every change; play: reload on change
    bool table = false;     // check-content: the content as a table
    std::string out;        // screenshot
    float seconds = 2;      // screenshot, dump-scene
    int width = 540;
    int height = 960;
    bool autoplay = false;  // screenshot, dump-scene: the bot plays meanwhile
};

struct ParseResult {
    // Set when the program should exit at once (help, version, bad usage).
    std::optional<int> exitCode;
    Options options;
};

// Prints help, version and usage errors itself.
ParseResult ParseCommandLine(int argc, char** argv);

const char* CommandName(Command command);

// The data directory: --data-dir, else $XDG_DATA_HOME/wordchat, else
// ~/.local/share/wordchat.
std::string ResolveDataDir(const Options& options);

}  // namespace App
