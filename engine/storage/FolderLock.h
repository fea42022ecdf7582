#pragma once
// FolderLock: one process at a time on a data folder. Holds an exclusive
// lock on a file in the folder for as long as the object lives; the system
// drops it when the process dies, so a crash never leaves the folder locked.

#include <string>

namespace Engine {

class FolderLock {
public:
    // The lock file inside the folder.
    static constexpr const char* kFileName = "lock";

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Result { Locked, Busy, Failed };
    // Takes the lock on folder (which must exist) without waiting. Busy when
    // another process holds it; Failed (with the reason in error) when the
    // lock file cannot be made or opened.
    Result Acquire(const std::string& folder, std::string& error);
    bool Held() const { return _fd >= 0; }
    void Release();

private:
    int _fd = -1;
};

}  // namespace Engine
