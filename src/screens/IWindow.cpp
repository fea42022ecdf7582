/*
 * Switches a screen layer on and off through its holder object; neither Show nor Hide touches the
 * state member.
 */
#include "src/screens/IWindow.h"

#include "engine/scene/Authored.h"

namespace TAVU::WindowsManager {

void IWindow::Show() {
    if (auto* holder = Engine::Authored(_WindowHolder, *this, "_WindowHolder"))
        holder->SetActive(true);
}

void IWindow::Hide() {
    if (auto* holder = Engine::Authored(_WindowHolder, *this, "_WindowHolder"))
        holder->SetActive(false);
}

// Does nothing by default, so a screen without picture or name need not override it.
void IWindow::SetUp(const Engine::Sprite*, const std::u16string&) {}

std::vector<std::string> IWindow::UnwiredParts() const {
    return Engine::Unwired({{"_WindowHolder", _WindowHolder}});
}

}  // namespace TAVU::WindowsManager
