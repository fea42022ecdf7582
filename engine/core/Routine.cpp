/*
 * Drives chains of coroutines, each described by one RoutineState: top is the outermost frame and
 * leaf the one to resume. Awaiting a Routine moves leaf inward, and its final suspend moves leaf
 * back out. A wait writes its kind and deadline into the state and suspends, which returns control
 * to Resume; Tick later tests them against the game clock and frame number. Ending takes two
 * steps: Finish destroys the frames, and Compact removes the entry once no Tick is in progress.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {
// Game time is summed in doubles; a wait of 0.75 s at 1/60 s a frame must
// resume on frame 45 despite rounding.
constexpr double kTimeEpsilon = 1e-6;

// The state is set by Start or inherited from an awaiting routine, so a coroutine reached in
// neither way has none.
Detail::RoutineState& StateOf(Routine::Handle h) {
    assert(h.promise().state && "a wait was awaited outside a started routine");
    return *h.promise().state;
}
}  // namespace

Co::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.state) p.state->leaf = p.continuation;
        // Returning the handle transfers control straight to the awaiting routine, so a long
        // series of awaited routines does not deepen the stack.
        return p.continuation;
    }
    // The frame is still suspended here and cannot destroy itself; Resume sees the flag and calls
    // Finish.
    if (p.state) p.state->finished = true;
    return Co::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing gives access to the exception's text. The process ends either way, so the
        // message has to be logged first.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an exception");
    }
    std::terminate();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

// The child takes over the parent's state, so a wait inside it is recorded where Tick looks.
// Returning its handle starts it at once, within the same frame.
Co::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = _handle.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state) child.state->leaf = _handle;
    return _handle;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    Detail::RoutineState& s = StateOf(h);
    s.wait = Detail::WaitKind::Seconds;
    // Zero or negative seconds still suspend until a later frame, because Tick skips a wait that
    // began in the current one.
    s.until = Time::GameTime() + seconds;
    s.waitFrame = Time::FrameCount();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    Detail::RoutineState& s = StateOf(h);
    s.wait = Detail::WaitKind::Frame;
    s.waitFrame = Time::FrameCount();
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    Detail::RoutineState& s = StateOf(h);
    s.wait = Detail::WaitKind::Until;
    s.condition = std::move(condition);
    s.waitFrame = Time::FrameCount();
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Object* owner) {
    if (!routine.IsValid()) return {};
    auto state = std::make_unique<Detail::RoutineState>();
    state->id = ++_nextId;
    state->hasOwner = owner != nullptr;
    state->owner = owner;
    state->top = routine.Release();
    state->top.promise().state = state.get();
    state->leaf = state->top;
    // Refers to the heap object, not to the vector's element: the routine may start others while
    // it runs, and a growing _states moves the pointers but not the states.
    Detail::RoutineState& s = *state;
    _states.push_back(std::move(state));
    Resume(s);
    // The id is copied now because Compact may free s.
    RoutineHandle handle{s.id};
    if (s.finished && _ticking == 0) Compact();
    return handle;
}

void RoutineScheduler::Resume(Detail::RoutineState& s) {
    ++_activity;
    // The old wait is cleared before resuming, since the routine writes its next one during
    // resume(); clearing afterwards would erase it.
    s.wait = Detail::WaitKind::None;
    s.condition = nullptr;
    s.running = true;
    s.leaf.resume();
    s.running = false;
    if (s.finished) Finish(s);
}

void RoutineScheduler::Finish(Detail::RoutineState& s) {
    s.finished = true;
    // A routine can stop itself, directly or through code it calls. Destroying a coroutine while
    // it executes is undefined behaviour, so only the flag is set, and Resume calls Finish again
    // when control returns.
    if (s.running) return;  // destroyed once it suspends
    if (s.top) {
        // Destroying the outermost frame destroys the awaited inner ones too.
        Routine::Handle top = std::exchange(s.top, {});
        // s.top is already empty here, so a call that comes back through a local's destructor
        // cannot destroy the frame twice.
        top.destroy();
    }
    s.condition = nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& s : _states) {
        if (s->id == handle.id && !s->finished) {
            Finish(*s);
            break;
        }
    }
    if (_ticking == 0) Compact();
}

void RoutineScheduler::StopAll(const Object* owner) {
    for (auto& s : _states) {
        // Also ends routines whose own owner is already destroyed, whoever that was. Routines
        // started without an owner are left alone, even when the argument is null.
        if (s->hasOwner && !s->finished && (s->owner.Get() == owner || !s->owner)) Finish(*s);
    }
    if (_ticking == 0) Compact();
}

void RoutineScheduler::StopOrphaned() {
    for (auto& s : _states) {
        if (s->hasOwner && !s->finished && !s->owner) Finish(*s);
    }
    if (_ticking == 0) Compact();
}

void RoutineScheduler::StopEverything() {
    for (auto& s : _states) {
        if (!s->finished) Finish(*s);
    }
    if (_ticking == 0) Compact();
}

// Ids start at 1, so a default handle matches nothing, and a routine already removed by Compact
// reads as not running.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& s : _states) {
        if (s->id == handle.id) return !s->finished;
    }
    return false;
}

double RoutineScheduler::SecondsUntilNextResume() const {
    const double now = Time::GameTime();
    double next = std::numeric_limits<double>::infinity();
    for (const auto& s : _states) {
        if (s->finished) continue;
        switch (s->wait) {
            case Detail::WaitKind::Seconds:
                // An overdue wait counts as 0, not as negative time: with now = 3.5, a deadline of
                // 5 gives 1.5 and one of 3 gives 0.
                next = std::min(next, std::max(0.0, s->until - now));
                break;
            case Detail::WaitKind::Frame:
            case Detail::WaitKind::None:
                return 0;
            case Detail::WaitKind::Until:
                break;
        }
    }
    return next;
}

std::size_t RoutineScheduler::RunningCount() const {
    std::size_t n = 0;
    for (const auto& s : _states) n += s->finished ? 0 : 1;
    return n;
}

void RoutineScheduler::Tick() {
    // While this is above zero, Start and the Stop functions leave Compact to the pass, so indices
    // stay valid when a resumed routine starts or stops others. It is a count so that only the
    // outermost pass compacts.
    ++_ticking;
    const double now = Time::GameTime();
    const std::uint64_t frame = Time::FrameCount();
    // Routines started during this pass are appended and already ran once.
    const std::size_t count = _states.size();
    bool ended = false;  // a pass that sees none finished leaves the list alone
    for (std::size_t i = 0; i < count; ++i) {
        Detail::RoutineState& s = *_states[i];
        if (s.finished) {
            ended = true;
            continue;
        }
        if (s.hasOwner && !s.owner) {
            Finish(s);
            ended = true;
            continue;
        }
        // A wait begun in frame 10 is first tested in frame 11, so a routine looping on short
        // waits advances at most once per frame.
        if (s.waitFrame >= frame) continue;
        bool ready = false;
        switch (s.wait) {
            case Detail::WaitKind::Seconds:
                ready = now + kTimeEpsilon >= s.until;
                break;
            case Detail::WaitKind::Frame:
                ready = true;
                break;
            case Detail::WaitKind::Until:
                ready = s.condition();
                break;
            case Detail::WaitKind::None:
                ready = true;
                break;
        }
        if (ready && !s.finished) Resume(s);
        if (s.finished) ended = true;
    }
    --_ticking;
    // Routines started in the pass may have finished at once.
    for (std::size_t i = count; i < _states.size() && !ended; ++i) ended = _states[i]->finished;
    if (_ticking == 0 && ended) Compact();
}

// Frees the frames that finished routines still hold, then erases their entries. Running ones are
// kept because Resume is still using their state, and the erase preserves start order, which is
// the order Tick resumes in.
void RoutineScheduler::Compact() {
    for (auto& s : _states) {
        if (s->finished && s->top && !s->running) Finish(*s);
    }
    std::erase_if(_states, [](const std::unique_ptr<Detail::RoutineState>& s) {
        return s->finished && !s->top && !s->running;
    });
}

}  // namespace Engine
