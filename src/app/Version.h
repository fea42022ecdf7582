/*
 * Holds the application's version string as a compile-time constant.
 */
#pragma once

namespace App {
inline constexpr const char* kVersion = "0.1.0";
}
