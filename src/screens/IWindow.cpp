#include "src/screens/IWindow.h"

namespace TAVU::WindowsManager {

void IWindow::Show() {
    if (auto* holder = _WindowHolder.Get()) holder->SetActive(true);
}

void IWindow::Hide() {
    if (auto* holder = _WindowHolder.Get()) holder->SetActive(false);
}

void IWindow::SetUp(const Engine::Sprite*, const std::u16string&) {}

}  // namespace TAVU::WindowsManager
