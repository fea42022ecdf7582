// The "PlayerData" record text. Properties: text that reads gives a record
// whose own text reads back to the same record and the same text, with
// nothing left to repair; every member is inside its range; log lines stay
// short.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "src/progress/PlayerStatistics.h"

using TAVU::PlayerStats::PlayerStatistics;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Engine::LogCapture log;
    PlayerStatistics::Data first;
    std::string error;
    if (PlayerStatistics::Data::FromJson(text, first, error)) {
        Fuzz::Check(first.keys >= 0 && first.keys <= 3, "keys out of range");
        Fuzz::Check(first.money >= 0 && first.curCategoryInSequence >= 0 && first.levelToShow >= 0,
                    "a count is negative");
        const std::string written = first.ToJson();
        PlayerStatistics::Data second;
        bool repaired = true;
        Fuzz::Check(PlayerStatistics::Data::FromJson(written, second, error, &repaired),
                    "the record's own text does not read", written);
        Fuzz::Check(!repaired, "the record's own text needed repair", written);
        Fuzz::Check(second.ToJson() == written, "a reread record differs", written);
    } else {
        Fuzz::Check(!error.empty(), "a refused record gave no reason");
        Fuzz::Check(error.size() <= Fuzz::kMaxLogLine, "the reason grew with the input", error);
    }
    Fuzz::CheckLogLines(log);
    return 0;
}
