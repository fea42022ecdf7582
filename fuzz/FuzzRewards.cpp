// The earnings text (the "Rewards" value of prefs.json). Properties:
// whatever the input, it reads as a state whose own text reads back to the
// same state and the same text without a warning; that text grows no faster
// than the input (no input makes memory balloon); log lines stay short.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "src/progress/RewardsStore.h"

using TAVU::PlayerStats::ConversationEarnings;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Engine::LogCapture log;
    const ConversationEarnings first = ConversationEarnings::FromJson(text, "rewards.json");
    Fuzz::CheckLogLines(log);
    const std::string written = first.ToJson();
    Fuzz::Check(written.size() <= 2 * size + 256, "the state grew past its input", written);
    Fuzz::Check(first.wrongMoves >= 0 && first.stars >= 0 && first.pass >= 0, "a count is negative",
                written);
    log.Clear();
    const ConversationEarnings second = ConversationEarnings::FromJson(written, "rewards.json");
    Fuzz::Check(log.Entries().empty(), "the state's own text needed repair", written);
    Fuzz::Check(second == first, "a reread state differs", written);
    Fuzz::Check(second.ToJson() == written, "a reread state writes other text", written);
    return 0;
}
