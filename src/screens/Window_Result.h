#pragma once
// Window_Result: the result screen at the end of a conversation; it shows the
// next contact and its close control starts the next conversation.

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/screens/IWindow.h"

namespace TAVU::WindowsManager {

class Window_Result : public IWindow {
public:
    // Authored.
    Engine::Ref<Engine::GameObject> _confetti;
    Engine::Ref<Engine::Button> _closeResult;
    Engine::Ref<Engine::Image> _avatar;
    Engine::Ref<Engine::Text> _name;

    void SetUpResult(const Engine::Sprite* avatar, const std::u16string& name);
    void SetUp(const Engine::Sprite* image, const std::u16string& name) override;
    void Show() override;
    void Hide() override;
    void CloseResult();
    void RestartLevel();
    std::vector<std::string> UnwiredParts() const override;
};

}  // namespace TAVU::WindowsManager
