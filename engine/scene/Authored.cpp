/*
 * Finds authored fields left unset and names them by object path, type and field.
 * Detail::ReportUnwired logs a single field when a read finds it empty, while UnwiredPartsOf walks
 * a whole scene and gathers what each living component returns from UnwiredParts. The Unwired
 * overloads turn a list of parts into the field names such an answer holds.
 */
#include "engine/scene/Authored.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine {

namespace {

// Names are prepended on the way up: C under B under a parentless A gives A/B/C.
std::string PathOf(const GameObject& object) {
    std::string path = object.Name();
    for (const GameObject* o = object.Parent(); o; o = o->Parent()) path = o->Name() + "/" + path;
    return path;
}

void CollectUnwired(const GameObject& object, std::vector<std::string>& out) {
    for (const auto& component : object.Components()) {
        if (!component->IsAlive()) continue;
        for (const std::string& field : component->UnwiredParts())
            out.push_back(PathOf(object) + ": " + component->TypeName() + "." + field);
    }
    for (const auto& child : object.Children()) {
        // A destroyed child takes its whole subtree out of the listing; activity is not checked.
        if (!child->IsDestroyed()) CollectUnwired(*child, out);
    }
}

}  // namespace

void Detail::ReportUnwired(const Component& owner, const char* field) {
    // Few entries ever: a wiring fault is rare, and dead objects are dropped.
    static std::vector<std::pair<Ref<const GameObject>, std::string>> reported;
    std::erase_if(reported, [](const auto& entry) { return !entry.first; });
    const GameObject& object = owner.GetGameObject();
    // Entries match on the object and the field's text, so two components of one object that share
    // a field name log once.
    bool seen = std::any_of(reported.begin(), reported.end(), [&](const auto& entry) {
        return entry.first.Get() == &object && entry.second == field;
    });
    if (seen) return;
    reported.emplace_back(&object, field);
    Log::Error(
        owner.TypeName() + " on " + PathOf(object) + ": authored field " + field + " is not set",
        &owner);
}

std::vector<std::string> Unwired(std::initializer_list<AuthoredPart> parts) {
    return Unwired({}, parts);
}

std::vector<std::string> Unwired(std::vector<std::string> found,
                                 std::initializer_list<AuthoredPart> parts) {
    for (const AuthoredPart& part : parts) {
        if (!part.wired) found.emplace_back(part.field);
    }
    return found;
}

std::vector<std::string> UnwiredPartsOf(const Scene& scene) {
    std::vector<std::string> out;
    for (const auto& root : scene.Roots()) {
        if (!root->IsDestroyed()) CollectUnwired(*root, out);
    }
    return out;
}

}  // namespace Engine
