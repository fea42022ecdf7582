/*
 * Pairs an object's address with a counted hold on its Life record. Get reads the record's alive
 * flag, not the object, and the hold keeps that record readable after the object's memory is gone.
 * Dereferencing, tests and comparisons go through Get; copies add a hold, moves hand it over, and
 * Reset and the destructor give it back.
 */
#pragma once
// Ref<T>: a weak reference to an Object that reads as none once the object is
// destroyed. Use it for every reference that outlives one call.

#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace Engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            _object = object;
            // The cast needs T to be a complete type derived from Object wherever a Ref is built
            // from a pointer.
            _life = static_cast<const Object*>(object)->_life;
            _life->Hold();
        }
    }
    // Goes through Get, so converting a Ref whose object is destroyed gives an empty one, whereas
    // a plain copy keeps the address for Unchecked.
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}
    Ref(const Ref& other) : _object(other._object), _life(other._life) {
        if (_life) _life->Hold();
    }
    Ref(Ref&& other) noexcept
        : _object(std::exchange(other._object, nullptr)),
          _life(std::exchange(other._life, nullptr)) {}
    Ref& operator=(const Ref& other) {
        // Hold comes before Release: on self-assignment by the last holder, the reverse order
        // would free the record and then use it.
        if (other._life) other._life->Hold();
        if (_life) _life->Release();
        _object = other._object;
        _life = other._life;
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            if (_life) _life->Release();
            _object = std::exchange(other._object, nullptr);
            _life = std::exchange(other._life, nullptr);
        }
        return *this;
    }
    ~Ref() {
        if (_life) _life->Release();
    }

    T* Get() const { return (_life && _life->alive) ? _object : nullptr; }
    // The pointer as given, even once destroyed: for identity only.
    T* Unchecked() const { return _object; }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferencing a Ref that reads none");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() {
        if (_life) _life->Release();
        _object = nullptr;
        _life = nullptr;
    }

    // Two Refs to different destroyed objects compare equal, since both read none.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* _object = nullptr;
    Detail::Life* _life = nullptr;
};

}  // namespace Engine
