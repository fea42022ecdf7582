#pragma once
// MappedFile: a whole read-only file in memory for as long as it is needed,
// mapped where the system can (a large font is then only read where it is
// used, and nothing is copied), else read in full (the browser).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class MappedFile {
public:
    // The file at path, or none with error "<path>: <reason>"; anything but
    // a regular file is refused, as ReadTextFile refuses it.
    static std::unique_ptr<MappedFile> Open(const std::string& path, std::string& error);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view Bytes() const { return _bytes; }

private:
    MappedFile() = default;

    void* _map = nullptr;  // the mapping, if mapped
    std::size_t _mapSize = 0;
    std::string _read;  // the bytes, if read instead
    std::string_view _bytes;
};

}  // namespace Engine
