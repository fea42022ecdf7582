/*
 * Carries out a component's requests through its object and scene, and gives its class a number
 * and a readable name. Enabling and routines are forwarded to the scene, so the component must be
 * attached by then. ClassIndex falls back to FindClassIndex and IndexOfClass, whose numbers
 * ComponentCast uses as positions in its offset table. TypeName shortens what QualifiedTypeName
 * returns, which tries PlainTypeName before any demangler.
 */
#include "engine/scene/Component.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutSystem.h"
#include "engine/scene/LayoutUtility.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace Engine {

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}
RectTransform* Component::GetRectTransform() const {
    return _gameObject->GetRectTransform();
}
Scene& Component::GetScene() const {
    return _gameObject->GetScene();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_gameObject) _gameObject->MarkSubtreeChanged();
    // A layout that goes into its node next sees the change.
    if (_gameObject && !_destroyed) {
        // A component that is neither layout element nor controller leaves the layout untouched.
        const LayoutCaps caps = LayoutUtility::CapsOf(*this);
        if (caps.element || caps.controller) GetScene().Layout().Touch(*_gameObject);
    }
    if (!_destroyed) GetScene().Sync(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // A destroyed component starts nothing and hands back an empty handle.
    if (_destroyed) return {};
    return GetScene().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    GetScene().Routines().Stop(handle);
}
void Component::StopAllRoutines() {
    GetScene().Routines().StopAll(this);
}

int Component::FindClassIndex() const {
    _classIndex = IndexOfClass(typeid(*this));
    return _classIndex;
}

int Component::IndexOfClass(const std::type_info& type) {
    // Looked up once per new component not made by its type: by the type's
    // address first, as hashing its name shows when a board's worth of
    // them is made.
    static std::unordered_map<const std::type_info*, int> byAddress;
    static std::unordered_map<std::type_index, int> indices;
    // And before the map, a small table by address: a board makes a few
    // hundred components of a dozen classes.
    struct Recent {
        const std::type_info* type = nullptr;
        int index = -1;
    };
    static Recent recent[256];
    // Drops the low three address bits and lets the next eight pick one of 256 slots. Two types
    // sharing a slot overwrite each other, which costs a map lookup but never gives a wrong
    // number, since the full address is compared.
    Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(&type) >> 3) & 255];
    if (slot.type == &type) return slot.index;
    int index = 0;
    if (auto it = byAddress.find(&type); it != byAddress.end()) {
        index = it->second;
    } else {
        const auto next = static_cast<int>(indices.size());
        // emplace keeps an existing entry, so a class met through a second type_info address gets
        // its old number back and next goes unused.
        index = indices.emplace(std::type_index(type), next).first->second;
        byAddress.emplace(&type, index);
    }
    slot = {&type, index};
    return index;
}

std::string Component::QualifiedTypeName(const std::type_info& type) {
    const char* mangled = type.name();
    if (std::string plain = PlainTypeName(mangled); !plain.empty()) return plain;
#ifdef __EMSCRIPTEN__
    return mangled;
#else
    int status = 0;
    // The demangler returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return (status == 0 && demangled) ? demangled.get() : mangled;
#endif
}

std::string Component::PlainTypeName(std::string_view mangled) {
    // <name> ::= N <source-name>+ E | <source-name>, with
    // <source-name> ::= <length> <identifier>.
    const bool nested = !mangled.empty() && mangled.front() == 'N';
    std::size_t at = nested ? 1 : 0;
    std::string name;
    while (at < mangled.size() && mangled[at] >= '1' && mangled[at] <= '9') {
        std::size_t length = 0;
        while (at < mangled.size() && mangled[at] >= '0' && mangled[at] <= '9') {
            length = length * 10 + static_cast<std::size_t>(mangled[at++] - '0');
            // Leaving here also keeps a long run of digits from overflowing length.
            if (length > mangled.size()) return {};
        }
        if (length > mangled.size() - at) return {};
        const std::string_view part = mangled.substr(at, length);
        at += length;
        if (!name.empty()) name += "::";
        name += part.starts_with("_GLOBAL__N") ? "(anonymous namespace)" : std::string(part);
        if (!nested) break;
    }
    if (nested) {
        if (at >= mangled.size() || mangled[at] != 'E') return {};
        ++at;
    }
    // Leftover characters mean the name is more than a plain class.
    return at == mangled.size() && !name.empty() ? name : std::string();
}

std::string Component::TypeName() const {
    std::string name = QualifiedTypeName(typeid(*this));
    // Drop template arguments' namespaces too: keep what follows the last "::"
    // outside angle brackets.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':')
            start = i + 2;
    }
    // For A::B<C::D> the second :: sits at depth 1 and is passed over, so start is 3 and the
    // result is B<C::D>.
    return name.substr(start);
}

}  // namespace Engine
