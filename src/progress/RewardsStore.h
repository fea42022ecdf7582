#pragma once
// RewardsStore: what the conversation being played has earned so far, kept
// in rewards.json beside the preferences file (not in the saved record), so
// that its stars can be given at its end after the game was reopened, and
// given only once. One process-wide state, loaded on first use.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TAVU::PlayerStats {

struct ConversationEarnings {
    // The play it belongs to: the conversation's content id and the finished
    // count (CurCategorieInSequence) it was played at. Empty id: none yet.
    std::string conversation;
    int pass = 0;
    // Wrong boards and wrong chains of this play.
    int wrongMoves = 0;
    // Messages skipped in this play, sorted.
    std::vector<int> skipped;
    // Puzzles (message, puzzle) that have earned their coin in this pass; a
    // replay or a reopen solving them again earns nothing more.
    std::vector<std::pair<int, int>> paid;
    // The stars were given (AddStars), and how many.
    bool awarded = false;
    int stars = 0;
    // RESTART replays the conversation just finished: the next start of it
    // is the same pass for the awards.
    bool replay = false;

    bool operator==(const ConversationEarnings&) const = default;

    // One JSON object without whitespace, members in the order above.
    std::string ToJson() const;
    // Never fails: a member missing, of the wrong type or out of range reads
    // as its fresh value, with a warning naming source (the file); text that
    // is not a JSON object reads as a fresh state, with one warning.
    static ConversationEarnings FromJson(std::string_view text, const std::string& source);
};

class RewardsStore {
public:
    static constexpr std::string_view FileName = "rewards.json";
    // Larger files are not ours: read as a fresh state.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    // The file; by default rewards.json in the folder of the preferences
    // store (SaveUtil), none without a store (kept in memory only).
    static void SetPath(std::string path);
    static std::string Path();

    static ConversationEarnings& Current();
    // Writes the state (atomically). While the preferences store holds its
    // writes (a preview), the write waits for Flush after the release.
    static void Save();
    static void Flush();
    // Forgets the state and the path; the next use loads again.
    static void Reset();
};

}  // namespace TAVU::PlayerStats
