#pragma once
// Ref<T>: a weak reference to an Object that reads as none once the object is
// destroyed. Use it for every reference that outlives one call.

#include <cstddef>
#include <memory>
#include <type_traits>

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
            _life = static_cast<const Object*>(object)->_life;
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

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
        _object = nullptr;
        _life.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* _object = nullptr;
    std::shared_ptr<Detail::Life> _life;
};

}  // namespace Engine
