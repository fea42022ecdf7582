#include "engine/storage/AppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // Non-blocking, so that a FIFO opens at once, to be refused below.
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "it is not a regular file";
        return false;
    }
    char last = '\n';
    _tornTail = st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n';
    _fd = fd;
    _path = path;
    return true;
}

bool AppendFile::AppendLine(std::string_view line, std::string& error) {
    if (_fd < 0) {
        error = "not open";
        return false;
    }
    // One write: a crash or a full disk cuts at most this line.
    std::string text;
    text.reserve(line.size() + 2);
    if (_tornTail) text += '\n';
    text += line;
    text += '\n';
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(_fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "nothing was written";
            // Whatever part reached the file is a torn line now.
            if (done > 0) _tornTail = text[done - 1] != '\n';
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    _tornTail = false;
    return true;
}

void AppendFile::Close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    _tornTail = false;
}

}  // namespace Engine
