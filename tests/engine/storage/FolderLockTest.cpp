// The one-game-per-folder lock: exclusive while held, given back by the
// system when its process dies, however it dies.
#include "engine/storage/FolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using Engine::FolderLock;

TEST(FolderLockTest, HeldByOneAtATimeAndFreedByAKill) {
    const fs::path dir =
        fs::temp_directory_path() / ("wordchat-lock-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string error;

    // A child takes the lock and is killed while holding it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FolderLock held;
        std::string e;
        const char ok = held.Acquire(dir.string(), e) == FolderLock::Result::Locked ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    FolderLock mine;
    EXPECT_EQ(mine.Acquire(dir.string(), error), FolderLock::Result::Busy);
    EXPECT_FALSE(mine.Held());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_EQ(mine.Acquire(dir.string(), error), FolderLock::Result::Locked) << error;
    struct stat st {};
    ASSERT_EQ(::stat((dir / FolderLock::kFileName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Two holders in one process exclude each other too.
    FolderLock other;
    EXPECT_EQ(other.Acquire(dir.string(), error), FolderLock::Result::Busy);
    mine.Release();
    EXPECT_EQ(other.Acquire(dir.string(), error), FolderLock::Result::Locked);

    // A lock file that is a link is not ours: refused, never followed.
    FolderLock none;
    const fs::path linked = dir / "linked";
    fs::create_directories(linked);
    fs::create_symlink(dir / "elsewhere", linked / FolderLock::kFileName);
    EXPECT_EQ(none.Acquire(linked.string(), error), FolderLock::Result::Failed);
    EXPECT_NE(error.find(FolderLock::kFileName), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
    ::close(ready[0]);
    ::close(ready[1]);
    fs::remove_all(dir);
}

}  // namespace
