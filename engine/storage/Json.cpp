/*
 * Parses JSON with errors that give line and column, and reads, lists and atomically replaces
 * files. ParseJson scans the text, parses it, and parses a second time only to locate an error.
 * WriteTextFileAtomic writes a temporary file beside the target, syncs it, renames it over the
 * target and then syncs the folder; that order is what lets a crash leave either the old contents
 * or the new. RemoveStaleTempFiles recognises leftovers by the temporary name built there, so the
 * two must change together. The write hook and the replaced-file listener are shared by the whole
 * process.
 */
#include "engine/storage/Json.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Utf16.h"

namespace Engine {

namespace {

using Json = nlohmann::json;

std::string OsReason(int err) {
    return std::strerror(err);
}

std::string Failure(const std::string& what, int err) {
    return what + ": " + OsReason(err);
}

// Only interested in the first error: the DOM parse already failed, this pass
// finds out where and why.
struct ErrorFinder {
    std::size_t position = 0;
    std::string message;

    // These callbacks are the set that sax_parse requires of its handler. Returning true keeps the
    // parser going until it reaches the error; parse_error returns false to stop it there.
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(Json::number_integer_t) { return true; }
    bool number_unsigned(Json::number_unsigned_t) { return true; }
    bool number_float(Json::number_float_t, const std::string&) { return true; }
    bool string(std::string&) { return true; }
    bool binary(Json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(std::string&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t pos, const std::string&, const Json::exception& ex) {
        position = pos;
        message = ex.what();
        return false;
    }
};

// The library's message starts "[json.exception...] parse error at line L,
// column C: " with a byte column; we put our own position in front instead.
std::string ParseErrorReason(const std::string& what) {
    std::size_t column = what.find("column ");
    std::size_t colon = column == std::string::npos ? column : what.find(": ", column);
    std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
    // "last read" quotes the raw input: maybe megabytes of it, maybe not UTF-8.
    const std::string lastRead = "last read: '";
    std::size_t quoted = reason.find(lastRead);
    if (quoted == std::string::npos) return Excerpt(reason, 200);
    std::string_view input = std::string_view(reason).substr(quoted + lastRead.size());
    // A closing quote at the very end comes off before the cut and is put back after it, so a
    // shortened excerpt still ends in a quote.
    if (!input.empty() && input.back() == '\'') input.remove_suffix(1);
    return Excerpt(std::string_view(reason).substr(0, quoted), 200) + lastRead + Excerpt(input) +
           "'";
}

// Line and character column (from 1) of byte at in text.
std::string LineColumn(std::string_view text, std::size_t at) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// What the parser must not see: a NUL byte (it ends its input there) or
// nesting past kMaxJsonDepth. One pass, no memory.
bool PreScan(std::string_view text, std::string& error) {
    // Brackets are only counted, not paired by kind, and stray closing ones can take depth below
    // zero; such errors are left to the parser.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0') {
            error = LineColumn(text, i) + ": a NUL byte; the file is damaged or not text";
            return false;
        }
        // Brackets inside a string do not nest. The escaped flag lasts for one character, so a
        // quote after a backslash does not end the string, but a quote after two backslashes does.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                error = LineColumn(text, i) + ": nested deeper than " +
                        std::to_string(kMaxJsonDepth) + " arrays and objects";
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// Follows symbolic links from path to the name that is not one (which may
// not exist yet). Gives up after 40 hops, as the system does.
std::string ResolveLinks(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(4096, '\0');
        ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0) return path;
        // readlink adds no terminator and returns the length, so the buffer is cut to it.
        target.resize(static_cast<std::size_t>(n));
        if (target[0] == '/') {
            path = target;
        } else {
            // A relative target counts from the folder of the link, not from the working
            // directory: "a/link" pointing to "../b" becomes "a/../b".
            std::size_t slash = path.find_last_of('/');
            path = slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
        }
    }
    return path;
}

// write may take only part of the text, so the loop goes on from where it stopped. On failure
// errno is left for the caller to report.
bool WriteAll(int fd, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Works on the text alone: "save.json" gives ".", "/save.json" gives "/" and "a/b/save.json" gives
// "a/b".
std::string ParentFolder(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Some file systems cannot sync a folder; they say so with EINVAL.
bool SyncFolder(const std::string& dir, std::string& error) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = Failure("could not open folder " + dir + " to sync it", errno);
        return false;
    }
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    // errno is saved first because close may overwrite it.
    int err = errno;
    ::close(fd);
    if (!ok) error = Failure("could not sync folder " + dir, err);
    return ok;
}

// A static inside the function is built on first use, so a hook can be set at any time without
// regard to the order in which globals are initialised. SetAtomicWriteHook assigns through the
// reference.
AtomicWriteHook& WriteHook() {
    static AtomicWriteHook hook;
    return hook;
}

FileReplacedListener& ReplacedListener() {
    static FileReplacedListener listener;
    return listener;
}

// With no hook set the answer is None, and the write goes on as usual.
AtomicWriteFault Inject(AtomicWriteStage stage, const std::string& path) {
    const AtomicWriteHook& hook = WriteHook();
    return hook ? hook(stage, path) : AtomicWriteFault::None;
}

const char* StageName(AtomicWriteStage stage) {
    switch (stage) {
        case AtomicWriteStage::TempWritten:
            return "after writing the temporary file";
        case AtomicWriteStage::TempSynced:
            return "before the rename";
        case AtomicWriteStage::Renamed:
            return "after the rename";
    }
    return "?";
}

// Decides how JsonPath::Key writes a key: bare after a dot, or quoted in brackets. The empty key
// needs the brackets, or it would leave no trace in the path.
bool IsPlainName(std::string_view key) {
    if (key.empty()) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

const char* KindOfEntry(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Walks the tree depth first, carrying the path relative to root, which is also the form in which
// results are stored. The order is whatever readdir gives; ListFiles sorts afterwards.
void ListInto(const std::string& root, const std::string& relative, const std::string& suffix,
              std::vector<std::string>& out, std::string* error,
              std::vector<SkippedEntry>* skipped) {
    const std::string folder = relative.empty() ? root : root + "/" + relative;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        // Only the first failure is kept, and only if the caller passed an empty string. A
        // subfolder that cannot be opened does not stop the walk, so the list can be partial while
        // error is set.
        if (error != nullptr && error->empty()) *error = Failure(folder, errno);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Besides hidden files this drops "." and "..", which would otherwise make the recursion
        // go round in circles.
        if (name.empty() || name[0] == '.') continue;
        const std::string rel = relative.empty() ? name : relative + "/" + name;
        const std::string full = root + "/" + rel;
        struct stat st {};
        // stat tells what a link leads to and the lstat below tells whether there was a link; both
        // answers are needed to sort the entry.
        if (::stat(full.c_str(), &st) != 0) {
            if (skipped) skipped->push_back({rel, "a link to nothing"});
            continue;
        }
        struct stat link {};
        const bool isLink = ::lstat(full.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
        if (S_ISDIR(st.st_mode)) {
            // Linked folders are not entered, since a link to a folder further up would repeat the
            // walk inside itself.
            if (!isLink) ListInto(root, rel, suffix, out, error, skipped);
            if (skipped && isLink) skipped->push_back({rel, "a link to a folder"});
        } else if (S_ISREG(st.st_mode)) {
            // The name must be longer than the suffix, so a bare extension does not count as a
            // file of that kind. An empty suffix takes each regular file that is not hidden.
            if (name.size() > suffix.size() && name.ends_with(suffix)) out.push_back(rel);
        } else if (skipped) {
            skipped->push_back(
                {rel, std::string(isLink ? "a link to " : "") + KindOfEntry(st.st_mode)});
        }
    }
    ::closedir(dir);
}

}  // namespace

// out is assigned only on success; after a failure it still holds what the caller had in it.
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error) {
    if (!PreScan(text, error)) return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // The last argument turns exceptions off: bad input comes back as a discarded value, which
    // carries no reason. Hence the second pass below, paid for only when there is an error.
    Json parsed = Json::parse(first, last, nullptr, false);
    if (!parsed.is_discarded()) {
        out = std::move(parsed);
        return true;
    }
    ErrorFinder finder;
    Json::sax_parse(first, last, &finder);
    // The library counts the offending byte as read, and the end of input
    // as one more.
    const std::size_t at = std::min(finder.position > 0 ? finder.position - 1 : 0, text.size());
    error = LineColumn(text, at) + ": " + ParseErrorReason(finder.message);
    return false;
}

// The limit counts characters, not bytes, so a multi-byte character is never cut in half. The
// result is valid UTF-8 whatever the input.
std::string Excerpt(std::string_view text, std::size_t maxChars) {
    std::string out;
    std::size_t chars = 0;
    std::size_t i = 0;
    while (i < text.size() && chars < maxChars) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how long the sequence is: 110xxxxx two bytes, 1110xxxx three,
        // 11110xxx four. Zero marks a byte that cannot start a character.
        std::size_t length = c < 0x80           ? 1
                             : (c >> 5) == 0x6  ? 2
                             : (c >> 4) == 0xE  ? 3
                             : (c >> 3) == 0x1E ? 4
                                                : 0;
        std::string_view piece = text.substr(i, length == 0 ? 1 : length);
        // A bad sequence costs one byte and one character, and reading resumes at the very next
        // byte, so a damaged byte does not swallow good text after it. A sequence cut off by the
        // end of the text lands here too.
        if (length == 0 || piece.size() < length || !IsValidUtf8(piece)) {
            out += "\xEF\xBF\xBD";  // U+FFFD
            i += 1;
        } else {
            // One log line per entry: no line breaks or other controls.
            out += c < 0x20 || c == 0x7F ? std::string(" ") : std::string(piece);
            i += length;
        }
        ++chars;
    }
    // The dots come on top of maxChars, and only when something was left out: a text of exactly
    // maxChars characters gets none.
    if (i < text.size()) out += "...";
    return out;
}

namespace {

// stat follows links, so a link to a folder counts as a folder.
bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates each missing level in turn, private to the user: "a/b/c" makes "a", then "a/b", then
// "a/b/c". Levels made before a failure are left in place.
bool MakeFolders(const std::string& dir, std::string& error) {
    if (IsFolder(dir)) return true;
    // The search starts at 1 so that the leading slash of an absolute path is not taken for a
    // separator after an empty name. When no slash is left, substr gives the whole path, which is
    // the last level.
    for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        std::string prefix = dir.substr(0, slash);
        // EEXIST is no error here, because upper levels usually exist and another process may
        // create one meanwhile. It also covers a plain file of that name, which the check after
        // the loop finds.
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            error = Failure("could not create folder " + prefix, errno);
            return false;
        }
        if (slash == std::string::npos) break;
    }
    if (!IsFolder(dir)) {
        error = "could not create folder " + dir + ": a file of that name is in the way";
        return false;
    }
    return true;
}

}  // namespace

// out is replaced only once the whole file has been read; on failure it keeps its old contents.
bool ReadTextFile(const std::string& path, std::string& out, std::string& error,
                  std::size_t maxBytes) {
    // Non-blocking, so that opening a FIFO returns at once to be refused.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = Failure(path, errno);
        return false;
    }
    // The check is made on the open descriptor, not on the path, so the file judged is the file
    // read even if the name is given to another one meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = Failure(path, errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error =
            path + (S_ISDIR(st.st_mode) ? ": is a folder, not a file" : ": is not a regular file");
        ::close(fd);
        return false;
    }
    auto tooLarge = [&](std::size_t size) {
        error = path + ": is " + std::to_string(size) + " bytes, more than the " +
                std::to_string(maxBytes) + " a file of this kind may have";
        ::close(fd);
        return false;
    };
    // Checked before reserve, so that an oversized file does not first claim its size in memory.
    if (static_cast<std::size_t>(st.st_size) > maxBytes)
        return tooLarge(static_cast<std::size_t>(st.st_size));
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    // The length is checked before each read, including the one that finds the end, so text passes
    // maxBytes by at most one buffer before it is refused.
    char buffer[16384];
    for (;;) {
        // It may grow while we read.
        if (text.size() > maxBytes) return tooLarge(text.size());
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Failure(path, errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    out = std::move(text);
    return true;
}

bool EnsureFolder(const std::string& dir, std::string& error) {
    return MakeFolders(dir, error);
}

// lstat does not follow links, so a link to nothing still counts as existing.
bool PathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A file that was not there counts as removed, so calling this twice succeeds twice.
bool RemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

// False does not always mean that the old contents are still there: if the folder cannot be
// synced, the rename has already happened and path holds the new text.
bool WriteTextFileAtomic(const std::string& givenPath, std::string_view text, std::string& error) {
    // A rename over a link would replace the link: write its target instead.
    const std::string path = ResolveLinks(givenPath);
    const std::string dir = ParentFolder(path);
    if (!MakeFolders(dir, error)) return false;

    // The temporary file sits in the target's folder because rename cannot move a file across file
    // systems. The process id keeps two processes from writing to the same one.
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    // Made afresh, never opened through whatever already has the name: a
    // link planted there would have us replace the file it points at.
    int fd = -1;
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a leftover of this process id can be in the way; unlink
        // removes a link itself, not its target.
        if (fd < 0 && errno == EEXIST) ::unlink(temp.c_str());
    }
    if (fd < 0) {
        error = Failure("could not create " + temp, errno);
        return false;
    }
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // Whoever made the file private (or shared) meant it to stay so.
        ::fchmod(fd, old.st_mode & 07777);
    }
    // The callers build the reason before this runs, since close and unlink may both overwrite
    // errno. The return value is always false, so that a step can fail in one statement.
    auto fail = [&](std::string why) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        error = std::move(why);
        return false;
    };
    // Returns true when the hook wants this write to end here.
    auto injected = [&](AtomicWriteStage stage) {
        AtomicWriteFault fault = Inject(stage, path);
        if (fault == AtomicWriteFault::None) return false;
        std::string why = std::string("simulated ") +
                          (fault == AtomicWriteFault::Crash ? "crash " : "failure ") +
                          StageName(stage) + " of " + path;
        // Once renamed, the temporary name is gone and there is nothing to clean up, so a
        // simulated failure at that stage is handled like a crash.
        if (fault == AtomicWriteFault::Fail && stage != AtomicWriteStage::Renamed) {
            fail(why);
            return true;
        }
        if (fd >= 0) ::close(fd);  // a dead process leaves its files as they are
        error = why;
        return true;
    };

    if (!WriteAll(fd, text)) return fail(Failure("could not write " + temp, errno));
    if (injected(AtomicWriteStage::TempWritten)) return false;
    // The contents must be on disk before the rename; otherwise a power cut could leave the
    // target's name on an empty or partial file.
    if (::fsync(fd) != 0) return fail(Failure("could not sync " + temp, errno));
    int closed = ::close(fd);
    // Cleared before the result is looked at, so that fail does not close the same number a second
    // time.
    fd = -1;
    if (closed != 0) return fail(Failure("could not write " + temp, errno));
    if (injected(AtomicWriteStage::TempSynced)) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail(Failure("could not rename " + temp + " to " + path, errno));
    if (injected(AtomicWriteStage::Renamed)) return false;
    // The rename itself is an entry in the folder and survives a power cut only once the folder is
    // synced. The listener comes last, hears of completed writes only, and gets the path with its
    // links resolved.
    if (!SyncFolder(dir, error)) return false;
    if (const FileReplacedListener& listener = ReplacedListener()) listener(path);
    return true;
}

void SetFileReplacedListener(FileReplacedListener listener) {
    ReplacedListener() = std::move(listener);
}

// Resolves links just as the write does, because the temporary files lie beside the link's target
// and not beside the link.
int RemoveStaleTempFiles(const std::string& givenPath) {
    const std::string path = ResolveLinks(givenPath);
    const std::string dir = ParentFolder(path);
    const std::size_t slash = path.find_last_of('/');
    const std::string prefix =
        (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp-";
    DIR* folder = ::opendir(dir.c_str());
    if (folder == nullptr) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        // One to nine characters must follow the prefix. With at most nine digits the number stays
        // below 2^31, so neither stol nor the cast to pid_t can overflow.
        if (!name.starts_with(prefix) || name.size() == prefix.size() ||
            name.size() > prefix.size() + 9)
            continue;
        const std::string digits = name.substr(prefix.size());
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        // Signal 0 sends nothing and only asks whether the process exists. This process's own id
        // counts as gone, on the ground that such a file was left by an earlier process with the
        // same id; so this must not run while this process is writing the same file.
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // EPERM means the process lives under another user: leave its file.
        const bool gone = pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
        const std::string full = dir + "/" + name;
        // Whatever it is (a file, a link, a FIFO), unlink takes the name
        // away without following it; a folder stays.
        struct stat st {};
        if (gone && ::lstat(full.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) &&
            ::unlink(full.c_str()) == 0)
            ++removed;
    }
    ::closedir(folder);
    return removed;
}

// An empty hook switches the injection off again.
void SetAtomicWriteHook(AtomicWriteHook hook) {
    WriteHook() = std::move(hook);
}

std::vector<std::string> ListFiles(const std::string& dir, const std::string& ext,
                                   std::string* error, std::vector<SkippedEntry>* skipped) {
    // "json" and ".json" mean the same, and an empty ext lists files of any name.
    std::string suffix = ext.empty() || ext[0] == '.' ? ext : "." + ext;
    std::vector<std::string> out;
    ListInto(dir, "", suffix, out, error, skipped);
    // readdir promises no order; sorting gives the same list for the same files on each run.
    std::sort(out.begin(), out.end());
    if (skipped) {
        std::sort(skipped->begin(), skipped->end(),
                  [](const SkippedEntry& a, const SkippedEntry& b) { return a.path < b.path; });
    }
    return out;
}

// Returns a longer copy and leaves this path as it was, so one parent can serve many children.
// Key("a") followed by Key("b c") reads a["b c"].
JsonPath JsonPath::Key(std::string_view key) const {
    JsonPath child = *this;
    // Paths end up in messages: a long key shows as an excerpt.
    if (IsPlainName(key) && key.size() <= 80) {
        if (!child._text.empty()) child._text += '.';
        child._text += key;
    } else {
        child._text += '[';
        // dump adds the quotes and escapes those inside the key, so a key containing a quote or a
        // bracket cannot be mistaken for path syntax.
        child._text += Json(Excerpt(key)).dump(-1, ' ', false, Json::error_handler_t::replace);
        child._text += ']';
    }
    return child;
}

// No dot goes before the bracket: Key("items") followed by Index(0) reads items[0].
JsonPath JsonPath::Index(std::size_t index) const {
    JsonPath child = *this;
    child._text += '[' + std::to_string(index) + ']';
    return child;
}

// The text is empty only before the first step, since even an empty key adds brackets, so "(top)"
// stands for the document itself.
std::string JsonPath::ToString() const {
    return _text.empty() ? "(top)" : _text;
}

}  // namespace Engine
