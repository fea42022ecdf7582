#pragma once
// SaveWriter: replaces whole files atomically (WriteTextFileAtomic) on a
// thread of its own, so that a save never makes a frame wait for the disk.
// Saves are gathered for a moment (kSettle) and only the newest content
// asked for a file is kept while it waits; files are written one at a time,
// in the order they were last asked for, so one file's versions reach the
// disk in order. Results come back on the thread that asks (Poll, Flush).
// The browser build has no threads: there every save is written before
// Save returns.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

class SaveWriter {
public:
    // ok false with the reason as WriteTextFileAtomic gives it. Called on
    // the asking thread, from Save (inline writes), Poll or Flush.
    using Done = std::function<void(bool ok, const std::string& error)>;

    enum class Mode { Background, Inline };

    explicit SaveWriter(Mode mode = Mode::Background);
    // Writes what is still waiting, then stops the thread.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Makes text the next content of path. A save of path still waiting is
    // dropped for it (its done then hears how this one went) and path
    // moves to the end of the queue.
    void Save(const std::string& path, std::string text, Done done = {});
    // Reports the saves that finished since the last call.
    void Poll();
    // Waits until everything asked for is on disk (or failed), then
    // reports it: call it before the process ends and before reading back
    // a file saved through here.
    void Flush();
    // True while anything asked for has not been reported yet.
    bool Busy() const;

private:
    struct Job {
        std::string path;
        std::string text;
        std::vector<Done> done;  // the dropped saves' callbacks too, oldest first
    };
    struct Result {
        bool ok = true;
        std::string error;
        std::vector<Done> done;
    };

    // How long the thread lets saves gather before it writes them; a
    // Flush cuts it short.
    static constexpr std::chrono::milliseconds kSettle{20};

    void Run();
    static void Report(std::vector<Result>& results);

    const Mode _mode;
    mutable std::mutex _mutex;
    std::condition_variable _wake;      // the thread: a job arrived, or stop
    std::condition_variable _finished;  // Flush: a job was written
    std::deque<Job> _queue;             // waiting, in the order they were last asked for
    std::vector<Result> _results;       // written, not yet reported
    bool _writing = false;
    bool _stop = false;
    int _flushes = 0;  // Flush calls waiting
    std::thread _thread;
};

}  // namespace Engine
