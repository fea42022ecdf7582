#pragma once
// Authored(ref, owner, "field"): reads an authored reference that the scene
// must have wired. An unwired one reads as none and logs one error naming
// the component, its object's path and the field, once per object and field,
// so a template missing a part is loud instead of silently blank.
// Component::UnwiredParts says the same before anything reads the part:
// Unwired() builds its answer, UnwiredPartsOf() collects a whole scene's.

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine {

namespace Detail {
void ReportUnwired(const Component& owner, const char* field);
}

template <typename T>
T* Authored(const Ref<T>& ref, const Component& owner, const char* field) {
    if (T* value = ref.Get()) return value;
    Detail::ReportUnwired(owner, field);
    return nullptr;
}

// One authored part for UnwiredParts: its field name and whether it is set.
struct AuthoredPart {
    template <typename T>
    AuthoredPart(const char* field, const Ref<T>& ref)
        : field(field), wired(ref.Get() != nullptr) {}
    const char* field;
    bool wired;
};

// The fields among parts that read none, in the order given; after those
// found already (a base class's).
std::vector<std::string> Unwired(std::initializer_list<AuthoredPart> parts);
std::vector<std::string> Unwired(std::vector<std::string> found,
                                 std::initializer_list<AuthoredPart> parts);

class Scene;
// Every component's unwired parts in the scene, its inactive objects too, as
// "PATH: Type.field" in tree order.
std::vector<std::string> UnwiredPartsOf(const Scene& scene);

}  // namespace Engine
