#pragma once
// Shared pieces of the fuzz targets: a scratch folder of the process's own,
// and the properties every target checks of what the game logged.

#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace Fuzz {

// Stops the run with a message libFuzzer reports as a crash.
[[noreturn]] void Fail(std::string_view what, std::string_view detail = {});
inline void Check(bool ok, std::string_view what, std::string_view detail = {}) {
    if (!ok) Fail(what, detail);
}

// A fresh folder of this process under /tmp, emptied on every call.
const std::string& ScratchDir();
void EmptyScratch();
void WriteFile(const std::string& path, std::string_view bytes);

// Bad input is quoted in excerpts: no log line may grow with the input.
inline constexpr std::size_t kMaxLogLine = 2000;
void CheckLogLines(const Engine::LogCapture& log);

}  // namespace Fuzz
