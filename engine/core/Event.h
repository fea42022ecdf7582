#pragma once
// Event<Args...>: a multicast event that always holds a do-nothing handler,
// so raising it never meets an empty event. Handlers may subscribe or
// unsubscribe (themselves or others) while the event is being raised.

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace Engine {

using EventToken = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() { _handlers.push_back({0, [](Args...) {}, true}); }

    // Handlers run in subscription order; one added during a raise first runs
    // on the next raise.
    EventToken Subscribe(Handler handler) {
        EventToken token = ++_nextToken;
        _handlers.push_back({token, std::move(handler), true});
        return token;
    }

    void Unsubscribe(EventToken token) {
        if (token == 0) return;  // the do-nothing handler stays
        for (auto& h : _handlers) {
            if (h.token == token) h.live = false;
        }
        if (_raising == 0) Compact();
    }

    void Raise(Args... args) {
        ++_raising;
        const std::size_t count = _handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            // A deque keeps this element in place while handlers subscribe;
            // unsubscribing only marks it.
            Entry& e = _handlers[i];
            if (e.live) e.handler(args...);
        }
        if (--_raising == 0) Compact();
    }

    // Live handlers, the do-nothing one included.
    std::size_t HandlerCount() const {
        std::size_t n = 0;
        for (const auto& h : _handlers) n += h.live ? 1 : 0;
        return n;
    }

    // Back to only the do-nothing handler (between tests, new game).
    void Clear() {
        for (std::size_t i = 1; i < _handlers.size(); ++i) _handlers[i].live = false;
        if (_raising == 0) Compact();
    }

private:
    struct Entry {
        EventToken token;
        Handler handler;
        bool live;
    };
    void Compact() {
        std::erase_if(_handlers, [](const Entry& e) { return !e.live; });
    }

    std::deque<Entry> _handlers;
    EventToken _nextToken = 0;
    int _raising = 0;
};

}  // namespace Engine
