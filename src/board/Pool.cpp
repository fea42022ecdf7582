/*
 * Queues returned units by kind and hands them out again, oldest first. Get tries TakeIdle, then
 * CloneTemplate, and warns only if no template matches; both paths call Reset before re-parenting.
 */
#include "src/board/Pool.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

void Pool::Add(IPoolable* unit) {
    if (!unit) return;
    // Off runs even for a unit that is not a Component and so is never queued.
    unit->Off();
    auto* component = dynamic_cast<Engine::Component*>(unit);
    if (!component) return;
    pullableLists[unit->Type()].emplace_back(component);
}

Engine::Component* Pool::TakeIdle(UnitType type, Engine::Vec3 localscale,
                                  Engine::Transform* parent) {
    auto found = pullableLists.find(type);
    if (found == pullableLists.end()) return nullptr;
    auto& idle = found->second;
    while (!idle.empty()) {
        Engine::Component* component = idle.front().Get();
        // Popping before the check discards dead entries: with two dead and one live, the third
        // pass returns the live one.
        idle.pop_front();
        // A unit destroyed while idle never comes back.
        auto* unit = Engine::ComponentCast<IPoolable>(component);
        if (!unit) continue;
        unit->Reset();
        Engine::Transform* node = unit->Transform();
        // Without a live parent, localscale is not applied here either.
        if (parent && parent->IsAlive() && node && node->IsAlive()) {
            node->SetParent(parent, false);
            node->SetLocalScale(localscale);
        }
        return component;
    }
    return nullptr;
}

Engine::Component* Pool::CloneTemplate(const UnitTemplate& t, Engine::Transform* parent) {
    Engine::Component* clone = t.Clone(nullptr);
    auto* unit = Engine::ComponentCast<IPoolable>(clone);
    if (!unit) return clone;
    unit->Reset();
    Engine::Transform* node = unit->Transform();
    if (parent && parent->IsAlive() && node) node->SetParent(parent, false);
    return clone;
}

void Pool::WarnNotFound() {
    Engine::Log::Warning("prefab not found", this);
}
