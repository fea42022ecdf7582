#include "engine/storage/SaveWriter.h"

#include <algorithm>
#include <utility>

#include "engine/storage/Json.h"

namespace Engine {

#ifdef __EMSCRIPTEN__
// No threads in the page: always inline.
SaveWriter::SaveWriter(Mode) : _mode(Mode::Inline) {}
#else
SaveWriter::SaveWriter(Mode mode) : _mode(mode) {
    if (_mode == Mode::Background) _thread = std::thread([this] { Run(); });
}
#endif

SaveWriter::~SaveWriter() {
    Flush();
    if (!_thread.joinable()) return;
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    _thread.join();
}

void SaveWriter::Save(const std::string& path, std::string text, Done done) {
    if (_mode == Mode::Inline) {
        // Earlier results first, so that they are reported in order.
        Poll();
        std::string error;
        const bool ok = WriteTextFileAtomic(path, text, error);
        if (done) done(ok, error);
        return;
    }
    {
        std::lock_guard lock(_mutex);
        Job job{path, std::move(text), {}};
        const auto waiting = std::find_if(_queue.begin(), _queue.end(),
                                          [&](const Job& j) { return j.path == path; });
        if (waiting != _queue.end()) {
            job.done = std::move(waiting->done);
            _queue.erase(waiting);
        }
        if (done) job.done.push_back(std::move(done));
        _queue.push_back(std::move(job));
    }
    _wake.notify_one();
}

void SaveWriter::Poll() {
    std::vector<Result> results;
    {
        std::lock_guard lock(_mutex);
        results.swap(_results);
    }
    Report(results);
}

void SaveWriter::Flush() {
    std::vector<Result> results;
    {
        std::unique_lock lock(_mutex);
        ++_flushes;
        _wake.notify_one();
        _finished.wait(lock, [this] { return _queue.empty() && !_writing; });
        --_flushes;
        results.swap(_results);
    }
    Report(results);
}

bool SaveWriter::Busy() const {
    std::lock_guard lock(_mutex);
    return !_queue.empty() || _writing || !_results.empty();
}

void SaveWriter::Report(std::vector<Result>& results) {
    for (Result& r : results)
        for (Done& done : r.done) done(r.ok, r.error);
}

void SaveWriter::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
        if (_queue.empty()) return;  // stopping, and nothing left
        // Saves come in bursts (a reply, the next answer and the progress in
        // one frame, a frame after another when played fast): a moment's
        // wait writes each file once for the whole burst.
        _wake.wait_for(lock, kSettle, [this] { return _stop || _flushes > 0; });
        // What came meanwhile waits for the next round.
        for (std::size_t n = _queue.size(); n > 0 && !_queue.empty(); --n) {
            Job job = std::move(_queue.front());
            _queue.pop_front();
            _writing = true;
            lock.unlock();
            Result result;
            result.ok = WriteTextFileAtomic(job.path, job.text, result.error);
            result.done = std::move(job.done);
            lock.lock();
            _writing = false;
            _results.push_back(std::move(result));
            _finished.notify_all();
        }
    }
}

}  // namespace Engine
