/*
 * Runs the result screen. Show turns on the close button and the confetti, opens the window and
 * fills in the contact that the player's progress points to; Hide takes the button's listeners off
 * again. Closing asks the GameManager to go to gameplay, while a restart tells Rewards first and
 * the GameManager second.
 */
#include "src/screens/Window_Result.h"

#include "engine/core/Utf16.h"
#include "engine/scene/Authored.h"
#include "src/content/LevelsData.h"
#include "src/game/GameManager.h"
#include "src/game/Rewards.h"
#include "src/progress/PlayerStatistics.h"
#include "src/screens/WindowManager.h"

using TAVU::PlayerStats::PlayerStatistics;

namespace TAVU::WindowsManager {

void Window_Result::SetUpResult(const Engine::Sprite* avatar, const std::u16string& name) {
    if (auto* image = Engine::Authored(_avatar, *this, "_avatar")) image->SetSprite(avatar);
    if (auto* label = Engine::Authored(_name, *this, "_name"))
        label->SetText(Engine::ToUpper(name));
}

void Window_Result::SetUp(const Engine::Sprite* image, const std::u16string& name) {
    SetUpResult(image, name);
}

void Window_Result::Show() {
    if (auto* button = Engine::Authored(_closeResult, *this, "_closeResult")) {
        button->GetGameObject().SetActive(true);
        button->AddListener(*this, [this] { CloseResult(); });
    }
    if (auto* confetti = Engine::Authored(_confetti, *this, "_confetti")) confetti->SetActive(true);
    IWindow::Show();
    // The progress already names the next conversation.
    const LevelsData* next = PlayerStatistics::CurLevels();
    // Runs last, so it replaces any picture and name given earlier through SetUp. With no
    // conversation to name, a null sprite and an empty name are set, so the previous contact does
    // not linger.
    SetUpResult(next ? next->avatar : nullptr, next ? next->nickName : std::u16string());
}

void Window_Result::Hide() {
    IWindow::Hide();
    // Show keeps no listener id, so the whole list is cleared; a listener bound to this button
    // elsewhere would go too.
    if (auto* button = Engine::Authored(_closeResult, *this, "_closeResult"))
        button->RemoveAllListeners();
}

void Window_Result::CloseResult() {
    if (GameManager* manager = GameManager::Instance()) manager->GoToGamePlay();
}

void Window_Result::RestartLevel() {
    // Before the replay starts: its stars were given already. One write for both.
    TAVU::PlayerStats::PlayerStatistics::WriteBatch step;
    // `step` stays in scope until the function returns, so it spans both calls below.
    if (Rewards* rewards = Rewards::Instance()) rewards->Restarting();
    if (GameManager* manager = GameManager::Instance()) manager->ReplayFinished();
}

std::vector<std::string> Window_Result::UnwiredParts() const {
    return Engine::Unwired(IWindow::UnwiredParts(), {{"_confetti", _confetti},
                                                     {"_closeResult", _closeResult},
                                                     {"_avatar", _avatar},
                                                     {"_name", _name}});
}

}  // namespace TAVU::WindowsManager
