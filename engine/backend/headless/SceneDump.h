#pragma once
// SceneDump: the scene tree as one JSON document (dump-scene). The document
// is a node for the scene itself (name "Scene", the whole render size as its
// rect, no components) whose children are the top-level objects. Each node:
//   {"name", "active" (active in hierarchy), "rect": [x, y, w, h] (world rect
//    in pixels of the render size, origin top-left, y down; a node without a
//    rect is a zero-size rect at its position), "components": [class names,
//    the transform left out], then "text" (a Text's visible text), "sprite"
//    (an Image's sprite name), "color" ("#RRGGBBAA", the colour drawn: colour
//    times tint and CanvasGroup alpha) where they apply, "unwired" (only on
//    a node with a component missing authored parts: "Type.field" each, see
//    Component::UnwiredParts), and "children"}.
// Numbers are whole where the value is whole, else rounded to 1/100.

#include <string>

#include <nlohmann/json.hpp>

namespace Engine {

class GameObject;
class Scene;

nlohmann::ordered_json DumpScene(const Scene& scene, int width, int height);
nlohmann::ordered_json DumpNode(const GameObject& object, int height);
// The document as text, indented by two spaces, ending in a newline.
std::string DumpSceneJson(const Scene& scene, int width, int height);

// "#RRGGBBAA" of a colour (channels clamped to 0..1).
std::string ColorHex(float r, float g, float b, float a);

}  // namespace Engine
