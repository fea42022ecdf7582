/*
 * Builds a JSON tree of a scene for reading as text. DumpScene makes a root node of the given size
 * and DumpNode fills in the objects below it by calling itself on their children. Positions are
 * turned from y up to y down with the height passed along, and numbers are rounded. Destroyed
 * objects and components that are no longer alive are left out.
 */
#include "engine/backend/headless/SceneDump.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AssetStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {
using Json = nlohmann::ordered_json;

// Rounds to two decimals and stores whole results as integers, so 3.004 prints as 3 and 12.346 as
// 12.35.
Json Number(float value) {
    const double rounded = std::round(static_cast<double>(value) * 100.0) / 100.0;
    // The limit keeps the cast within long long. NaN and infinity fail this test and stay doubles,
    // which the library prints as null.
    if (rounded == std::floor(rounded) && std::abs(rounded) < 1e15) {
        const auto whole = static_cast<long long>(rounded);
        return whole;  // -0 prints as 0
    }
    return rounded;
}

Json RectJson(float x, float y, float w, float h) {
    return Json::array({Number(x), Number(y), Number(w), Number(h)});
}

// Clamped first, so the result fits two hex digits; 0.5 gives 127.5, rounded to 128, or 80 in hex.
int Channel(float v) {
    return static_cast<int>(std::lround(Clamp01(v) * 255.0f));
}
}  // namespace

std::string ColorHex(float r, float g, float b, float a) {
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", Channel(r), Channel(g), Channel(b),
                  Channel(a));
    return buffer;
}

Json DumpNode(const GameObject& object, int height) {
    Json node;
    node["name"] = object.Name();
    node["active"] = object.ActiveInHierarchy();
    const float h = static_cast<float>(height);
    if (const RectTransform* rt = object.GetRectTransform()) {
        const Rect r = rt->WorldRect();
        // The top edge is y plus height, measured from below: with a screen height of 600, y 100
        // and height 50 give 450.
        node["rect"] = RectJson(r.x, h - (r.y + r.height), r.width, r.height);
    } else {
        const Vec3 p = object.GetTransform().Position();
        node["rect"] = RectJson(p.x, h - p.y, 0, 0);
    }
    Json components = Json::array();
    const Transform* transform = &object.GetTransform();
    const Text* text = nullptr;
    const Image* image = nullptr;
    for (const auto& component : object.Components()) {
        const Component* c = component.get();
        if (c == transform || !c->IsAlive()) continue;
        components.push_back(c->TypeName());
        // The first Text and the first Image found supply the details below; further ones appear
        // only by type name.
        if (!text) text = dynamic_cast<const Text*>(c);
        if (!image) image = dynamic_cast<const Image*>(c);
    }
    node["components"] = std::move(components);
    if (text) node["text"] = text->VisibleTextUtf8();
    if (image && image->GetSprite()) node["sprite"] = image->GetSprite()->name;
    // The image's color wins when the object has both.
    if (const Graphic* g = image ? static_cast<const Graphic*>(image) : text) {
        const Color c = g->EffectiveColor();
        node["color"] = ColorHex(c.r, c.g, c.b, c.a);
    }
    Json unwired = Json::array();
    // Unlike the list above, this pass includes the transform.
    for (const auto& component : object.Components()) {
        if (!component->IsAlive()) continue;
        for (const std::string& field : component->UnwiredParts())
            unwired.push_back(component->TypeName() + "." + field);
    }
    if (!unwired.empty()) node["unwired"] = std::move(unwired);
    Json children = Json::array();
    for (const auto& child : object.Children()) {
        // Skipping a destroyed child leaves out its whole subtree.
        if (!child->IsDestroyed()) children.push_back(DumpNode(*child, height));
    }
    node["children"] = std::move(children);
    return node;
}

Json DumpScene(const Scene& scene, int width, int height) {
    Json root;
    root["name"] = "Scene";
    root["active"] = true;
    root["rect"] = RectJson(0, 0, static_cast<float>(width), static_cast<float>(height));
    root["components"] = Json::array();
    Json children = Json::array();
    for (const auto& object : scene.Roots()) {
        if (!object->IsDestroyed()) children.push_back(DumpNode(*object, height));
    }
    root["children"] = std::move(children);
    return root;
}

std::string DumpSceneJson(const Scene& scene, int width, int height) {
    // The replace handler swaps invalid UTF-8 in names or text for a substitute character, where
    // the default would throw and lose the dump.
    return DumpScene(scene, width, height)
               .dump(2, ' ', false, nlohmann::json::error_handler_t::replace) +
           "\n";
}

}  // namespace Engine
