#include "src/app/Authoring.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/AssetStore.h"
#include "engine/ui/Image.h"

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

Image& AddSliced(GameObject& node, const Sprite* sprite, Color color, bool raycast, float border) {
    Image& image = AddImage(node, sprite, color, raycast);
    image.SetType(ImageType::Sliced);
    image.SetSlicedBorder(border, border, border, border);
    return image;
}

}  // namespace App::Authoring
