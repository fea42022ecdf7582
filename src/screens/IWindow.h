#pragma once
// IWindow: one screen layer. Showing it activates its holder object, hiding
// it deactivates it; a screen may fill itself with the contact's picture and
// name.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/AssetStore.h"
#include "src/screens/Windows.h"

namespace TAVU::WindowsManager {

class IWindow : public Engine::Component {
public:
    virtual void Show();
    virtual void Hide();
    virtual void SetUp(const Engine::Sprite* image, const std::u16string& name);
    std::vector<std::string> UnwiredParts() const override;

    WindowStates state = WindowStates::disabled;
    Windows window = Windows::Menu;

    Engine::GameObject* WindowHolder() const { return _WindowHolder.Get(); }
    void SetWindowHolder(Engine::GameObject* holder) { _WindowHolder = holder; }

protected:
    Engine::Ref<Engine::GameObject> _WindowHolder;
};

}  // namespace TAVU::WindowsManager
