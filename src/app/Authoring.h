#pragma once
// The building kit the prefab files author the scene with: named nodes,
// sprites of the asset store, pictures and rounded panels, so every part of
// the scene is made the same way.

#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "src/app/Theme.h"

namespace Engine {
class GameObject;
class Image;
class Text;
class Scene;
struct Sprite;
}  // namespace Engine

namespace App::Authoring {

// The sprite of the asset store by its full name ("image:images/x.png", "emoji:⭐").
const Engine::Sprite* Picture(std::string_view name);
// A child of parent.
Engine::GameObject& Node(Engine::Scene& scene, const char* name, Engine::GameObject& parent);
// A picture (or a plain colour without a sprite) that lets taps through unless raycast.
Engine::Image& AddImage(Engine::GameObject& node, const Engine::Sprite* sprite, Engine::Color color,
                        bool raycast = false);
// A rounded picture stretched between its corners, cut and sized as the
// theme's corners of that kind say.
Engine::Image& AddSliced(Engine::GameObject& node, const Engine::Sprite* sprite,
                         Engine::Color color, bool raycast = false,
                         Theme::Corners corners = Theme::kBoardCorners);

// How a label is set: a single line unless it wraps at its rect's width.
struct LabelStyle {
    bool bold = false;
    Engine::TextAlignment alignment = Engine::TextAlignment::MiddleCenter;
    bool wrapping = true;
};
// A label that lets taps through.
Engine::Text& AddLabel(Engine::GameObject& node, std::string_view text, float size,
                       Engine::Color color, LabelStyle style = {});

}  // namespace App::Authoring
