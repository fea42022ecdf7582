/*
 * Fills the gameplay header and turns a button click or the N key into a level skip. Show binds
 * the button and Hide unbinds it, sharing `_skipBinding`, which is nonzero only while a listener
 * is bound. Both inputs end in SkipLevel, which hands over to the GameManager and then rewrites
 * the level label.
 */
#include "src/screens/Window_Gameplay.h"

#include "engine/core/Utf16.h"
#include "engine/input/Input.h"
#include "engine/scene/Authored.h"
#include "src/game/GameManager.h"
#include "src/progress/PlayerStatistics.h"
#include "src/screens/WindowManager.h"

using TAVU::PlayerStats::PlayerStatistics;

namespace TAVU::WindowsManager {

void Window_Gameplay::SetUpData(const Engine::Sprite* avatar, const std::u16string& name) {
    if (auto* image = Engine::Authored(_avatar, *this, "_avatar")) image->SetSprite(avatar);
    if (auto* label = Engine::Authored(_nickName, *this, "_nickName"))
        label->SetText(Engine::ToUpper(name));
}

void Window_Gameplay::SetUp(const Engine::Sprite* image, const std::u16string& name) {
    SetUpData(image, name);
}

void Window_Gameplay::Show() {
    IWindow::Show();
    // Bound once: showing the screen again does not bind a second time.
    if (auto* button = Engine::Authored(_skipLevelButton, *this, "_skipLevelButton");
        button && _skipBinding == 0) {
        _skipBinding = button->AddListener(*this, [this] { SkipLevel(); });
    }
    RefreshLevelLabel();
}

void Window_Gameplay::Hide() {
    IWindow::Hide();
    if (auto* button = _skipLevelButton.Get(); button && _skipBinding != 0)
        button->RemoveListener(_skipBinding);
    // Back to zero, or the next Show would take the button for bound and leave it dead.
    _skipBinding = 0;
}

void Window_Gameplay::Update() {
    // Under a card or the result screen the key belongs to them.
    if (!Engine::Input::GetKeyDown(Engine::Key::N)) return;
    // Without a manager no overlay can be reported, so the key still skips.
    if (WindowManager* windows = WindowManager::WindowsManager();
        windows && windows->OverlayShown())
        return;
    SkipLevel();
}

void Window_Gameplay::SkipLevel() {
    if (GameManager* manager = GameManager::Instance()) manager->SkipLevel();
    // Read again after the skip, because the level on screen may have changed.
    RefreshLevelLabel();
}

int Window_Gameplay::LevelOnScreen() {
    const GameManager* manager = GameManager::Instance();
    // With no GameManager running, the number comes from the player's progress instead.
    return manager ? manager->LevelOnScreen() : PlayerStatistics::LevelToShow();
}

void Window_Gameplay::RefreshLevelLabel() {
    // Levels count from zero but are shown from one, so 0 reads "LEVEL 1". Widening before the
    // addition keeps the largest int from overflowing.
    if (auto* label = Engine::Authored(_text, *this, "_text"))
        label->SetText("LEVEL " + std::to_string(static_cast<long long>(LevelOnScreen()) + 1));
}

std::vector<std::string> Window_Gameplay::UnwiredParts() const {
    return Engine::Unwired(IWindow::UnwiredParts(), {{"_skipLevelButton", _skipLevelButton},
                                                     {"_text", _text},
                                                     {"_avatar", _avatar},
                                                     {"_nickName", _nickName}});
}

}  // namespace TAVU::WindowsManager
