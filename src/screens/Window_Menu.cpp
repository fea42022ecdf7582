#include "src/screens/Window_Menu.h"

#include "engine/input/Input.h"

namespace TAVU::WindowsManager {

void Window_Menu::Show() {
    IWindow::Show();
    // Shown twice in a row: one wait is enough.
    StopRoutine(_waiting);
    _waiting = StartRoutine(WaitForTap());
}

void Window_Menu::Hide() {
    IWindow::Hide();
}

Engine::Routine Window_Menu::WaitForTap() {
    // A key closes it too, for keyboard players.
    co_await Engine::WaitUntil([] {
        return Engine::Input::PointerPressedThisFrame() ||
               Engine::Input::GetKeyDown(Engine::Key::Escape) ||
               Engine::Input::GetKeyDown(Engine::Key::Space) ||
               Engine::Input::GetKeyDown(Engine::Key::Enter);
    });
    Hide();
}

}  // namespace TAVU::WindowsManager
