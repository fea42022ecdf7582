#pragma once
// AppendFile: a file that only grows by whole lines, each handed to the
// system in one write as soon as it is made (event logs that must survive a
// crash up to their last line).

#include <string>
#include <string_view>

namespace Engine {

class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens (creating it, private to the user, if need be) for appending;
    // false with the reason. Only a regular file is taken: a FIFO or a
    // device in its place is refused at once, without waiting for a reader.
    // A file whose last line was cut off (a full disk, a crash) gets its
    // next line on a line of its own.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return _fd >= 0; }
    const std::string& Path() const { return _path; }
    // Writes line and a newline; false with the reason.
    bool AppendLine(std::string_view line, std::string& error);
    void Close();

private:
    int _fd = -1;
    std::string _path;
    // The file ends in a torn line: the next write starts a new one first.
    bool _tornTail = false;
};

}  // namespace Engine
