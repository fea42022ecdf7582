#pragma once
// Event<Args...>: a multicast event that always holds a do-nothing handler,
// so raising it never meets an empty event. Handlers may subscribe or
// unsubscribe (themselves or others) while the event is being raised. A
// handler of an object (a component capturing this) is subscribed with its
// owner and dropped when the owner is destroyed, so it can never run on a
// freed subscriber.

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "engine/core/Ref.h"

namespace Engine {

using EventToken = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() {
        _handlers.push_back({0, [](Args...) {}, true, false, {}});
    }

    // Handlers run in subscription order; one added during a raise first runs
    // on the next raise.
    // For handlers that capture no object that can be destroyed.
    EventToken Subscribe(Handler handler) {
        EventToken token = ++_nextToken;
        _handlers.push_back({token, std::move(handler), true, false, {}});
        return token;
    }

    // Bound to owner's life: never runs once owner is destroyed.
    EventToken Subscribe(const Object& owner, Handler handler) {
        EventToken token = ++_nextToken;
        _handlers.push_back({token, std::move(handler), true, true, Ref<const Object>(&owner)});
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
            if (e.Live()) e.handler(args...);
        }
        if (--_raising == 0) Compact();
    }

    // Live handlers, the do-nothing one included.
    std::size_t HandlerCount() const {
        std::size_t n = 0;
        for (const auto& h : _handlers) n += h.Live() ? 1 : 0;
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
        bool owned;
        Ref<const Object> owner;
        bool Live() const { return live && (!owned || owner); }
    };
    void Compact() {
        std::erase_if(_handlers, [](const Entry& e) { return !e.Live(); });
    }

    std::deque<Entry> _handlers;
    EventToken _nextToken = 0;
    int _raising = 0;
};

}  // namespace Engine
