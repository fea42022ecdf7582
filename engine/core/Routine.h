#pragma once
// Routine: a C++20 coroutine that the frame loop resumes. A routine function
// returns Routine and co_awaits WaitSeconds, NextFrame, WaitUntil or another
// Routine. Starting it (RoutineScheduler::Start, usually through
// Component::StartRoutine) runs it at once up to its first wait. It never
// resumes once stopped or once its owner is destroyed; its frame is then
// destroyed, so its locals' destructors run.
//
// Never make a capturing lambda a coroutine: the captures die with the lambda.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace Engine {

namespace Detail {
struct RoutineState;
}

class Routine {
public:
    struct promise_type;
    using Handle = Co::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        Co::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        Detail::RoutineState* state = nullptr;
        Co::coroutine_handle<> continuation;  // the routine awaiting this one
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        Co::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(_handle); }

    // co_await on a Routine runs it as a step of the awaiting one.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    Co::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : _handle(h) {}
    Handle Release() { return std::exchange(_handle, {}); }
    Handle _handle;
};

// Resumes on the first frame whose scaled game time reaches now + seconds.
struct WaitSeconds {
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Tests the condition once per frame, from the next frame on; resumes on the
// first frame where it holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

struct RoutineHandle {
    std::uint64_t id = 0;
    bool IsValid() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

namespace Detail {
enum class WaitKind : std::uint8_t { None, Seconds, Frame, Until };

struct RoutineState {
    std::uint64_t id = 0;
    Ref<Object> owner;
    bool hasOwner = false;
    Routine::Handle top;          // destroying it frees the whole chain
    Co::coroutine_handle<> leaf;  // the innermost routine, resumed next
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::uint64_t waitFrame = 0;  // the frame the wait began in
    std::function<bool()> condition;
    bool running = false;
    bool finished = false;  // ran to its end or was stopped
};
}  // namespace Detail

// Owns the started routines and resumes them, in start order, once per frame.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine up to its first wait inside this call. An invalid
    // routine, or one that finishes at once, gives a handle that is no longer
    // running.
    RoutineHandle Start(Routine routine, Object* owner = nullptr);
    void Stop(RoutineHandle handle);
    void StopAll(const Object* owner);
    // Those whose owner reads none: after a whole subtree was destroyed.
    void StopOrphaned();
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const;

    // One frame: resumes each routine whose wait is over. Call after
    // Time::BeginFrame.
    void Tick();

    // For a frame loop that sleeps when nothing is pending: game seconds
    // until the earliest timed wait is over (0 when a routine waits for the
    // next frame; infinity when none is timed). A WaitUntil counts as
    // pending on nothing: its condition is state, and the state changes only
    // in frames that run anyway (input, a timed wait); a condition on the
    // clock must be a WaitSeconds instead.
    double SecondsUntilNextResume() const;
    // Grows whenever a routine starts or resumes: a frame in which it grew
    // changed something.
    std::uint64_t Activity() const { return _activity; }

private:
    void Resume(Detail::RoutineState& state);
    void Finish(Detail::RoutineState& state);
    void Compact();

    std::vector<std::unique_ptr<Detail::RoutineState>> _states;
    std::uint64_t _nextId = 0;
    std::uint64_t _activity = 0;
    int _ticking = 0;
};

}  // namespace Engine
