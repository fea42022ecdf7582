#pragma once
// File access and JSON helpers for everything the game loads or saves: all
// reads and writes of files go through here. Nothing in here throws.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

// Arrays and objects nested deeper than this are refused before parsing:
// a file of nothing but '[' would otherwise take gigabytes to reject.
inline constexpr int kMaxJsonDepth = 64;

// Parses text (a leading UTF-8 byte order mark is allowed). On failure out is
// left alone and error reads like "line 3, column 7: syntax error while
// parsing object - unexpected '}'; expected string literal"; columns count
// characters, from 1. A NUL byte anywhere is an error (the parser would stop
// there and take the document before it for the whole file), and so is
// nesting deeper than kMaxJsonDepth. Quoted input in error is cut to an
// Excerpt.
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error);

// Bad input quoted in a message: at most maxChars characters (UTF-8 kept
// whole, invalid bytes replaced), "..." appended when cut.
std::string Excerpt(std::string_view text, std::size_t maxChars = 80);

// Reads a whole regular file of at most maxBytes. error is "<path>: <reason>".
// Anything but a regular file (a folder, a FIFO, a device) is refused without
// blocking, and so is a larger file.
inline constexpr std::size_t kNoSizeLimit = static_cast<std::size_t>(-1);
bool ReadTextFile(const std::string& path, std::string& out, std::string& error,
                  std::size_t maxBytes = kNoSizeLimit);

// True if anything (file, folder, ...) is at path.
bool PathExists(const std::string& path);
// Removes the file (a link itself, never what it points at); true when
// nothing is at path afterwards.
bool RemoveFile(const std::string& path);
// Makes the folder and its parents as needed, private to the user (0700);
// false with the reason (also when something that is not a folder is in the
// way).
bool EnsureFolder(const std::string& dir, std::string& error);

// Replaces path with text so that a crash at any moment leaves either the old
// or the new file: writes "<path>.tmp-<process id>" in the same folder, fsyncs
// it, renames it over path, then fsyncs the folder. Missing parent folders
// are created. On failure the old file is untouched, the temporary file is
// removed, and error names the path that failed and the OS reason.
// A path that is a symbolic link is written through the link: the file it
// points at is replaced, and the link stays. A replaced file keeps its
// permission bits; a new one is private to the user (0600). The temporary
// file is always created afresh, never opened through a link.
bool WriteTextFileAtomic(const std::string& path, std::string_view text, std::string& error);

// Removes the temporary files that WriteTextFileAtomic left beside path
// (through a link, beside its target) when a process was killed mid-write:
// those whose process is gone, or is this one (a write of ours is never in
// flight when this runs). Anything but a folder under such a name goes,
// links included (the link, never what it points at). Returns how many it
// removed.
int RemoveStaleTempFiles(const std::string& path);

// Called after every completed WriteTextFileAtomic with the path replaced: a
// backend whose files live in memory copies them to lasting storage there.
// Pass nullptr to remove.
using FileReplacedListener = std::function<void(const std::string& path)>;
void SetFileReplacedListener(FileReplacedListener listener);

// Tests only: a hook that WriteTextFileAtomic calls after each step, able to
// make the write fail there or stop it dead as a crash would (leaving the
// temporary file behind). Pass nullptr to remove.
enum class AtomicWriteStage { TempWritten, TempSynced, Renamed };
enum class AtomicWriteFault { None, Fail, Crash };
using AtomicWriteHook = std::function<AtomicWriteFault(AtomicWriteStage, const std::string& path)>;
void SetAtomicWriteHook(AtomicWriteHook hook);

// Regular files under dir (at any depth) whose names end in "." + ext (ext
// given with or without its dot; empty means every file), as sorted paths
// relative to dir joined with '/'. Names starting with '.' are skipped, and
// folders reached through a symbolic link are not entered. A missing or
// unreadable dir gives an empty list and, if asked, an error.
// With skipped, also what was passed over that a reader may have meant as a
// file: FIFOs, devices, sockets, links to nothing or to a folder.
struct SkippedEntry {
    std::string path;  // relative to dir
    std::string what;  // "a FIFO", "a link to a device", "a folder", ...
};
std::vector<std::string> ListFiles(const std::string& dir, const std::string& ext,
                                   std::string* error = nullptr,
                                   std::vector<SkippedEntry>* skipped = nullptr);

// Where a value sits inside a JSON document, for error messages. Renders keys
// joined by '.' and array elements as [index], e.g.
// "_messages[2].message[0].Type"; a key that is not a plain name (empty,
// or holding anything but letters, digits and '_') renders as ["the key"]
// in JSON quoting; the document itself renders as "(top)".
class JsonPath {
public:
    JsonPath() = default;

    JsonPath Key(std::string_view key) const;
    JsonPath Index(std::size_t index) const;
    bool IsTop() const { return _text.empty(); }
    std::string ToString() const;

private:
    std::string _text;
};

}  // namespace Engine
