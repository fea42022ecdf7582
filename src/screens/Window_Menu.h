#pragma once
// Window_Menu: an overlay that closes itself at the next tap (tutorial hints
// over gameplay).

#include "engine/core/Routine.h"
#include "src/screens/IWindow.h"

namespace TAVU::WindowsManager {

class Window_Menu : public IWindow {
public:
    void Show() override;
    void Hide() override;

private:
    Engine::Routine WaitForTap();
    Engine::RoutineHandle _waiting;
};

}  // namespace TAVU::WindowsManager
