#pragma once
// AppendFile: a file that only grows by whole lines, each handed to the
// system as soon as it is written (event logs that must survive a crash
// up to their last line).

#include <cstdio>
#include <string>
#include <string_view>

namespace Engine {

class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens (creating it if need be) for appending; false with the reason.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return _file != nullptr; }
    const std::string& Path() const { return _path; }
    // Writes line and a newline, then flushes; false with the reason.
    bool AppendLine(std::string_view line, std::string& error);
    void Close();

private:
    std::FILE* _file = nullptr;
    std::string _path;
};

}  // namespace Engine
