// Storage costs: one durable preferences write (waited for, or handed to
// the save writer), and the UTF-8 to UTF-16
// conversion every loaded string goes through.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Utf16.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SaveWriter.h"

using namespace Engine;

namespace {

// One SetString is a whole atomic write: temp file, fsync, rename, folder
// fsync. The figure is dominated by the disk under /tmp. /writer:1 is the
// game's way, through a save writer: what the caller waits for (the store
// made into text and handed over; the writes themselves, gathered, follow
// on the writer's thread and are flushed outside the timing).
void BM_PrefsWrite200Bytes(benchmark::State& state) {
    char pattern[] = "/tmp/wordchat-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::string dir = pattern;
    {
        SaveWriter writer;
        Prefs prefs(dir + "/prefs.json", state.range(0) == 1 ? &writer : nullptr);
        std::string value(200, 'x');
        int n = 0;
        for (auto _ : state) {
            value[0] = static_cast<char>('a' + n++ % 26);
            benchmark::DoNotOptimize(prefs.SetString("PlayerData", value));
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_PrefsWrite200Bytes)->ArgName("writer")->Arg(0)->Arg(1)->UseRealTime();

// 200 characters (code points) of chat text: plain ASCII, or Latin, Cyrillic
// and emoji mixed.
void BM_Utf8ToUtf16_200Chars(benchmark::State& state) {
    const std::u32string mixed =
        U"Hello, \u043F\u0440\u0438\u0432\u0435\u0442! \U0001F436\U0001F431 ";
    const std::u32string ascii = U"The quick brown fox jumps over the lazy dog. ";
    const std::u32string& source = state.range(0) == 0 ? ascii : mixed;
    std::string text;
    for (std::size_t i = 0; i < 200; ++i) AppendUtf8(text, source[i % source.size()]);
    for (auto _ : state) benchmark::DoNotOptimize(Utf8ToUtf16(text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Utf8ToUtf16_200Chars)->ArgName("mixed")->Arg(0)->Arg(1);

}  // namespace
