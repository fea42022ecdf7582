#pragma once
// WindowManager: switches the screen layers on and off by identifier, either
// exclusively or on top of what is shown.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/storage/AssetStore.h"
#include "src/screens/IWindow.h"
#include "src/screens/Windows.h"

namespace TAVU::WindowsManager {

class WindowManager : public Engine::Component {
public:
    // The cached manager, found by a scene search when unset or destroyed.
    static WindowManager* WindowsManager();

    void SetUp(Windows window, const Engine::Sprite* image, const std::u16string& name);
    void Show(Windows window, bool additive = true);
    void Hide(Windows window);
    // A screen other than gameplay (a tutorial card, the result) is up.
    bool OverlayShown() const;

    // Authored: the screens, in the order they are visited.
    std::vector<Engine::Ref<IWindow>> _windows;

    std::vector<std::string> UnwiredParts() const override;

protected:
    void Start() override;

private:
    static inline Engine::Ref<WindowManager> windowManager;
};

}  // namespace TAVU::WindowsManager
