/*
 * Creates named child nodes and puts pictures or labels on them. Callers make a node first, then
 * pass it to an Add function, which attaches the component and returns a reference for further
 * settings; sliced panels start as plain images.
 */
#include "src/app/Authoring.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/AssetStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace App::Authoring {

const Sprite* Picture(std::string_view name) {
    return AssetStore::Shared().GetSprite(name);
}

GameObject& Node(Scene& scene, const char* name, GameObject& parent) {
    return scene.CreateObject(name, &parent);
}

Image& AddImage(GameObject& node, const Sprite* sprite, Color color, bool raycast) {
    Image* image = node.AddComponent<Image>();
    image->SetColor(color);
    if (sprite) image->SetSprite(sprite);
    image->SetRaycastTarget(raycast);
    return *image;
}

Image& AddSliced(GameObject& node, const Sprite* sprite, Color color, bool raycast,
                 Theme::Corners corners) {
    Image& image = AddImage(node, sprite, color, raycast);
    image.SetType(ImageType::Sliced);
    const float border = corners.border;
    image.SetSlicedBorder(border, border, border, border);
    // Ratio of the border cut from the sprite to the corner size wanted: a border of 40 with a
    // size of 20 gives 2, drawing the corners at half scale. The size must not be zero.
    image.SetPixelsPerUnitMultiplier(border / corners.size);
    return image;
}

Text& AddLabel(GameObject& node, std::string_view text, float size, Color color, LabelStyle style) {
    Text* label = node.AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetBold(style.bold);
    label->SetAlignment(style.alignment);
    label->SetWrapping(style.wrapping);
    label->SetRaycastTarget(false);
    return *label;
}

}  // namespace App::Authoring
