#include "engine/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine {

FolderLock::~FolderLock() {
    Release();
}

FolderLock::Result FolderLock::Acquire(const std::string& folder, std::string& error) {
    Release();
    const std::string path = folder + "/" + kFileName;
    // Never through a link: the lock file is ours, made private.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "could not open " + path + ": " + std::strerror(errno);
        return Result::Failed;
    }
#ifndef __EMSCRIPTEN__
    // The page runs once per browser profile; it has no second instance.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::Busy;
        error = "could not lock " + path + ": " + std::strerror(err);
        return Result::Failed;
    }
#endif
    _fd = fd;
    return Result::Locked;
}

void FolderLock::Release() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

}  // namespace Engine
