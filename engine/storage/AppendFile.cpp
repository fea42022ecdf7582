#include "engine/storage/AppendFile.h"

#include <cerrno>
#include <cstring>

#include "engine/storage/Json.h"

namespace Engine {

AppendFile::~AppendFile() {
    Close();
}

bool AppendFile::Open(const std::string& path, std::string& error) {
    Close();
    if (const auto slash = path.find_last_of('/'); slash != std::string::npos && slash > 0) {
        if (!EnsureFolder(path.substr(0, slash), error)) return false;
    }
    _file = std::fopen(path.c_str(), "ab");
    if (!_file) {
        error = std::strerror(errno);
        return false;
    }
    _path = path;
    return true;
}

bool AppendFile::AppendLine(std::string_view line, std::string& error) {
    if (!_file) {
        error = "not open";
        return false;
    }
    const bool written = std::fwrite(line.data(), 1, line.size(), _file) == line.size() &&
                         std::fputc('\n', _file) != EOF && std::fflush(_file) == 0;
    if (!written) error = std::strerror(errno);
    return written;
}

void AppendFile::Close() {
    if (_file) std::fclose(_file);
    _file = nullptr;
}

}  // namespace Engine
