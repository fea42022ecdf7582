/*
 * Serves a file's bytes as one view, backed by a memory mapping or, when no mapping could be made,
 * by a string read in full, whose reader also supplies the error text.
 */
#include "engine/storage/MappedFile.h"

#include "engine/storage/Json.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace Engine {

std::unique_ptr<MappedFile> MappedFile::Open(const std::string& path, std::string& error) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<MappedFile> file(new MappedFile());
#ifndef __EMSCRIPTEN__
    // Checked as ReadTextFile checks it; a file that is not regular, or is
    // empty, is left to it (and its message).
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            const auto size = static_cast<std::size_t>(st.st_size);
            void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            // A mapping outlives its descriptor, which can therefore be closed at once.
            if (map != MAP_FAILED) {
                ::close(fd);
                file->_map = map;
                file->_mapSize = size;
                file->_bytes = std::string_view(static_cast<const char*>(map), size);
                return file;
            }
        }
        ::close(fd);
    }
#endif
    if (!ReadTextFile(path, file->_read, error)) return nullptr;
    // The view points into this object's own string, so _read must not change from here on.
    file->_bytes = file->_read;
    return file;
}

MappedFile::~MappedFile() {
#ifndef __EMSCRIPTEN__
    // Null when the bytes were read instead; _read then frees itself.
    if (_map) ::munmap(_map, _mapSize);
#endif
}

}  // namespace Engine
