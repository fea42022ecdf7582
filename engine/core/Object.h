#pragma once
// Base of everything a Ref<T> can point at: scene objects and components.
// An object is "alive" until it is destroyed; destruction is announced at once
// (MarkDestroyed) even when the memory is freed later, so Refs read none.

#include <cassert>
#include <memory>

namespace Engine {

namespace Detail {
// Shared between an object and the Refs to it; outlives the object.
struct Life {
    bool alive = true;
};
}  // namespace Detail

class Object {
public:
    Object() : _life(std::make_shared<Detail::Life>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { _life->alive = false; }

    bool IsAlive() const { return _life->alive; }

protected:
    // Refs read none from here on; the object itself may live a little longer.
    void MarkDestroyed() { _life->alive = false; }

private:
    template <typename T>
    friend class Ref;
    std::shared_ptr<Detail::Life> _life;
};

}  // namespace Engine
