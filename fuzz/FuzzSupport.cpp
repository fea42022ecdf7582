/*
 * Gives a fuzz process one scratch folder, named by its process id, and turns a broken property
 * into a message on stderr and an abort. The folder is made on first use and keeps its path for
 * the whole run, so files of one input stay for the next unless EmptyScratch is called in between.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Fuzz {

void Fail(std::string_view what, std::string_view detail) {
    std::fprintf(stderr, "fuzz property broken: %.*s\n%.*s\n", static_cast<int>(what.size()),
                 what.data(), static_cast<int>(detail.size() > 2000 ? 2000 : detail.size()),
                 detail.data());
    // abort runs no static destructors, so the scratch folder of a failed run stays on disk.
    std::abort();
}

namespace {
// Removed with the process.
struct Scratch {
    std::string dir = std::filesystem::temp_directory_path().string() + "/wordchat-fuzz-" +
                      std::to_string(::getpid());
    Scratch() { std::filesystem::create_directories(dir); }
    ~Scratch() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};
}  // namespace

const std::string& ScratchDir() {
    static const Scratch scratch;
    return scratch.dir;
}

void EmptyScratch() {
    for (const auto& entry : std::filesystem::directory_iterator(ScratchDir()))
        std::filesystem::remove_all(entry.path());
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void CheckLogLines(const Engine::LogCapture& log) {
    for (const Engine::LogEntry& entry : log.Entries())
        Check(entry.message.size() <= kMaxLogLine, "a log line grew with the input", entry.message);
}

}  // namespace Fuzz
