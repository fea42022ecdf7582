#pragma once
// Runs one wordchat command with parsed options; returns the exit code.

#include "src/app/CommandLine.h"

#include <string>

namespace App {
int Run(const Options& options);
// The shipped assets folder, and the content folder the options name.
std::string AssetsDir();
std::string ContentDir(const Options& options);
// Start-up of the sound backend: the game's clips (ASSETS/sounds/NAME.wav)
// into the shared clip library, before a scene is built; one warning for
// each file that cannot be read.
void LoadSounds(const std::string& assetsDir);
}  // namespace App
