#pragma once
// Pool: hands out board units by kind, reusing idle ones (oldest first) and
// otherwise cloning the first authored template of that kind.
// UnitTemplate: an authored template as the pool sees it.

#include <deque>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentSingleton.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "src/board/IPoolable.h"

// A template of a board unit: the recipe that clones it, the unit type its
// clones report, and a detached sample of the component it makes. The sample
// is never part of a scene; it answers "is this a T" without cloning and
// takes the calls made "on the template" (Cell::InstantiateCell).
class UnitTemplate {
public:
    UnitTemplate() = default;

    template <typename C>
    static UnitTemplate Of(UnitType type, Engine::Template<C> recipe) {
        static_assert(std::is_base_of_v<Engine::Component, C>);
        UnitTemplate t;
        t._type = type;
        t._sample = std::make_unique<C>();
        t._recipe = Engine::Template<Engine::Component>(
            [recipe = std::move(recipe)](Engine::Scene&,
                                         Engine::GameObject* parent) -> Engine::Component* {
                return recipe.Instantiate(parent);
            });
        return t;
    }

    explicit operator bool() const { return static_cast<bool>(_sample); }
    UnitType Type() const { return _type; }
    // The sample as a T, or none when the template does not make a T.
    template <typename T>
    T* As() const {
        return Engine::ComponentCast<T>(_sample.get());
    }
    // A fresh clone under parent (none: at the scene root).
    Engine::Component* Clone(Engine::GameObject* parent) const {
        return _recipe.Instantiate(parent);
    }
    template <typename T>
    T* Clone(Engine::GameObject* parent) const {
        return Engine::ComponentCast<T>(Clone(parent));
    }

private:
    UnitType _type = UnitType::Cell;
    // shared so that templates can be copied into several lists
    std::shared_ptr<Engine::Component> _sample;
    Engine::Template<Engine::Component> _recipe;
};

class Pool : public Engine::ComponentSingleton<Pool> {
public:
    // Authored: the templates, searched in order.
    std::vector<UnitTemplate> IPullableTemplates;
    // Idle units of each kind, oldest first; a kind's list appears the first
    // time a unit of that kind is handed back.
    std::map<UnitType, std::deque<Engine::Ref<Engine::Component>>> pullableLists;

    // Hands a unit back: Off(), then it waits at the end of its kind's list.
    void Add(IPoolable* unit);

    // A unit of that kind as a T: the oldest idle one (Reset, re-parented
    // keeping its local values, scaled to localscale) or a clone of the
    // first matching template (Reset, re-parented; localscale not applied).
    // Logs "prefab not found" and returns none without a template.
    template <typename T>
    T* Get(UnitType type, Engine::Vec3 localscale, Engine::Transform* parent = nullptr) {
        if (Engine::Component* idle = TakeIdle(type, localscale, parent))
            return Engine::ComponentCast<T>(idle);
        for (const UnitTemplate& t : IPullableTemplates) {
            if (!t || !t.As<T>() || !t.As<IPoolable>() || t.Type() != type) continue;
            return Engine::ComponentCast<T>(CloneTemplate(t, parent));
        }
        WarnNotFound();
        return nullptr;
    }

private:
    Engine::Component* TakeIdle(UnitType type, Engine::Vec3 localscale, Engine::Transform* parent);
    Engine::Component* CloneTemplate(const UnitTemplate& t, Engine::Transform* parent);
    void WarnNotFound();
};
