#pragma once
// Runs one wordchat command with parsed options; returns the exit code.

#include "src/app/CommandLine.h"

namespace App {
int Run(const Options& options);
}
