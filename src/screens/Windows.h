#pragma once
// Screen identifiers and the states the window manager leaves them in.

#include <cstdint>

namespace TAVU::WindowsManager {

enum class Windows : std::int32_t { Menu, Gameplay, Result, Tutorial2 };
enum class WindowStates : std::int32_t { enabled, disabled };

}  // namespace TAVU::WindowsManager
