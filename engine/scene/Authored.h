#pragma once
// Authored(ref, owner, "field"): reads an authored reference that the scene
// must have wired. An unwired one reads as none and logs one error naming
// the component, its object's path and the field, once per object and field,
// so a template missing a part is loud instead of silently blank.
// Component::UnwiredParts says the same before anything reads the part:
// Unwired() builds its answer, UnwiredPartsOf() collects a whole scene's.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine {

template <typename T>
class Template;

namespace Detail {
void ReportUnwired(const Component& owner, const char* field);
}

template <typename T>
T* Authored(const Ref<T>& ref, const Component& owner, const char* field) {
    if (T* value = ref.Get()) return value;
    Detail::ReportUnwired(owner, field);
    return nullptr;
}

// One authored part for UnwiredParts: its field name and whether it is set
// (a reference, a plain pointer such as a sprite, or a template).
struct AuthoredPart {
    template <typename T>
    AuthoredPart(const char* field, const Ref<T>& ref)
        : field(field), wired(ref.Get() != nullptr) {}
    template <typename T>
    AuthoredPart(const char* field, const T* pointer) : field(field), wired(pointer != nullptr) {}
    template <typename T>
    AuthoredPart(const char* field, const Template<T>& recipe)
        : field(field), wired(static_cast<bool>(recipe)) {}
    const char* field;
    bool wired;
};

// The fields among parts that read none, in the order given; after those
// found already (a base class's).
std::vector<std::string> Unwired(std::initializer_list<AuthoredPart> parts);
std::vector<std::string> Unwired(std::vector<std::string> found,
                                 std::initializer_list<AuthoredPart> parts);

// Adds a list's entries that read none to found, as "field[i]", and the
// field itself when the list is empty and may not be.
template <typename T>
std::vector<std::string> UnwiredEntries(std::vector<std::string> found, const char* field,
                                        const std::vector<Ref<T>>& list, bool mayBeEmpty = false) {
    if (list.empty() && !mayBeEmpty) found.emplace_back(field);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) found.push_back(std::string(field) + "[" + std::to_string(i) + "]");
    }
    return found;
}

class Scene;
// Every component's unwired parts in the scene, its inactive objects too, as
// "PATH: Type.field" in tree order.
std::vector<std::string> UnwiredPartsOf(const Scene& scene);

}  // namespace Engine
