#pragma once
// Authored(ref, owner, "field"): reads an authored reference that the scene
// must have wired. An unwired one reads as none and logs one error naming
// the component, its object's path and the field, once per object and field,
// so a template missing a part is loud instead of silently blank.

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

}  // namespace Engine
