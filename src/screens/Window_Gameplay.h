#pragma once
// Window_Gameplay: the gameplay header: the contact's picture and name, the
// level label and the skip control (also the N key).

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/screens/IWindow.h"

namespace TAVU::WindowsManager {

class Window_Gameplay : public IWindow {
public:
    // Authored.
    Engine::Ref<Engine::Button> _skipLevelButton;
    Engine::Ref<Engine::Text> _text;
    Engine::Ref<Engine::Image> _avatar;
    Engine::Ref<Engine::Text> _nickName;

    void SetUpData(const Engine::Sprite* avatar, const std::u16string& name);
    void SetUp(const Engine::Sprite* image, const std::u16string& name) override;
    void Show() override;
    void Hide() override;
    void SkipLevel();
    std::vector<std::string> UnwiredParts() const override;

protected:
    void Update() override;

private:
    void RefreshLevelLabel();
    static int LevelOnScreen();
    Engine::ButtonListener _skipBinding = 0;
};

}  // namespace TAVU::WindowsManager
