#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/scene/LayoutSystem.h"
#include "engine/scene/LayoutUtility.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace Engine {

GameObject::GameObject(Key, Scene& scene, std::string name)
    : _scene(&scene), _name(std::move(name)) {
    // The transform and a few components: one allocation instead of three.
    _components.reserve(4);
}

GameObject::~GameObject() {
    // Children before components, so a child's teardown can still reach us.
    _children.clear();
    _components.clear();
}

int GameObject::SiblingIndex() const {
    return _parent ? IndexInParent() : 0;
}

int GameObject::SearchIndexInParent() const {
    const auto& siblings = _parent->_children;
    const int count = static_cast<int>(siblings.size());
    // Outwards from the last known place: a child moves by the few siblings
    // put in or taken out before it.
    const int hint = std::min(_siblingHint, count - 1);
    for (int d = 0; d <= count; ++d) {
        const int below = hint - d, above = hint + d;
        if (below < 0 && above >= count) break;
        if (below >= 0 && siblings[static_cast<std::size_t>(below)].get() == this)
            return _siblingHint = below;
        if (above < count && siblings[static_cast<std::size_t>(above)].get() == this)
            return _siblingHint = above;
    }
    assert(false && "a child missing from its parent");
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    const int from = SiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) return;
    auto self = std::move(siblings[static_cast<std::size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
    _siblingHint = to;
    ++Transform::_generation;
    StructureChanged();
    _scene->MarkLayoutChildrenChanged(*_parent, std::min(from, to));
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (_destroyed) return;
    GameObject* target = parent ? parent : _scene->_root.get();
    if (target == _parent) return;
    for (GameObject* p = target; p; p = p->_parent) {
        assert(p != this && "SetParent would make a cycle");
        if (p == this) return;
    }
    const Vec3 world = keepWorldPosition ? _transform->Position() : Vec3();
    const Vec3 lossy = keepWorldPosition ? _transform->LossyScale() : Vec3();
    const bool wasActive = _activeInHierarchy;

    GameObject* old = _parent;
    auto& siblings = old->_children;
    const int oldIndex = IndexInParent();
    const auto it = siblings.begin() + oldIndex;
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    target->_children.push_back(std::move(self));
    _parent = target;
    _siblingHint = static_cast<int>(target->_children.size()) - 1;
    if (_rectTransform && _rectTransform->Stretches()) {
        --old->_stretchedChildren;
        ++target->_stretchedChildren;
    }
    ++Transform::_generation;
    StructureChanged();

    if (keepWorldPosition) {
        Vec3 parentScale = target->_parent ? target->_transform->LossyScale() : Vec3::One();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        _transform->SetLocalScale({div(lossy.x, parentScale.x), div(lossy.y, parentScale.y),
                                   div(lossy.z, parentScale.z)});
        _transform->SetPosition(world);
    }
    RefreshActiveInHierarchy();
    old->MarkSubtreeChanged();
    // Its own stamp may be shared with its old parents already (NewStamp).
    target->MarkSubtreeChanged();
    MarkStretchedSubtreeChanged();  // a new parent, a new rect for stretched nodes
    _scene->MarkLayoutChildrenChanged(*old, oldIndex);
    _scene->MarkLayoutDirty(*this);
    // Under a parent as active as the old one, every component is as it was.
    if (_activeInHierarchy != wasActive) _scene->SyncTree(*this);
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (const auto& c : current->_children) {
            if (c->_name == part) {
                next = c.get();
                break;
            }
        }
        current = next;
    }
    return const_cast<GameObject*>(current);
}

void GameObject::MarkStretchedSubtreeChanged() {
    const std::uint64_t stamp = NewStamp();
    MarkSubtreeChanged(stamp);
    MarkStretched(stamp);
}

void GameObject::MarkStretched(std::uint64_t stamp) {
    // A long list placed by a layout group stretches none of its rows.
    if (_stretchedChildren == 0) return;
    for (const auto& child : _children) {
        const RectTransform* rt = child->_rectTransform;
        if (!rt ||
            (rt->AnchorMin().x == rt->AnchorMax().x && rt->AnchorMin().y == rt->AnchorMax().y))
            continue;
        child->_subtreeStamp = stamp;  // its parents have it already
        child->MarkStretched(stamp);
    }
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active || _destroyed) return;
    _activeSelf = active;
    MarkSubtreeChanged();
    RefreshActiveInHierarchy();
    // What changed while it was away is laid out when it comes back.
    if (active) _scene->Layout().Touch(*this);
    if (_parent) _scene->MarkLayoutChildrenChanged(*_parent, IndexInParent());
    _scene->SyncTree(*this);
}

void GameObject::RefreshActiveInHierarchy() {
    const bool parentActive = !_parent || _parent->_activeInHierarchy;
    const bool now = _activeSelf && parentActive;
    if (now == _activeInHierarchy) {
        // Children may still differ after a re-parent.
        for (auto& c : _children) c->RefreshActiveInHierarchy();
        return;
    }
    _activeInHierarchy = now;
    ++Transform::_generation;
    for (auto& c : _children) c->RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._gameObject = this;
    if (!_transform) {  // the scene's root: CreateObject sets it without casting
        _transform = dynamic_cast<Transform*>(&c);
        assert(_transform && "the first component of an object is its transform");
        _rectTransform = dynamic_cast<RectTransform*>(_transform);
    }
    _components.push_back(std::move(component));
    _layoutCapBits |= LayoutUtility::CapBitsOf(c);
    MarkSubtreeChanged();
    StructureChanged();
    _scene->Register(c);
}

void GameObject::RefreshLayoutCapBits() {
    _layoutCapBits = 0;
    for (const auto& c : _components) _layoutCapBits |= LayoutUtility::CapBitsOf(*c);
}

}  // namespace Engine
