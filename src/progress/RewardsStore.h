#pragma once
// RewardsStore: what the conversation being played has earned so far, kept
// in the preferences store under its own key beside the saved record (not
// in it), so that its stars can be given at its end after the game was
// reopened, and given only once. A step of play that changes both goes to
// disk in one write (PlayerStatistics::WriteBatch). One process-wide state,
// loaded on first use.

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
    // Hints bought in this play, in order: the puzzle (message, puzzle) and
    // the step each gave (the cell it filled, counted in reading order, or
    // the chain column it linked), so that a board built again gets them
    // back without paying twice.
    struct Hint {
        int message = 0;
        int puzzle = 0;
        int step = 0;
        bool operator==(const Hint&) const = default;
    };
    std::vector<Hint> hints;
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
    // as its fresh value, with a warning naming source (where it was read);
    // text that is not a JSON object reads as a fresh state, with one
    // warning. Only 'hints', which older versions did not write, may be
    // missing without a word.
    static ConversationEarnings FromJson(std::string_view text, const std::string& source);
};

class RewardsStore {
public:
    // The key in the preferences store.
    static constexpr std::string_view DataKey = "Rewards";
    // Where earlier versions kept the state, beside prefs.json: read when the
    // store has none, removed once the store has it on disk.
    static constexpr std::string_view LegacyFileName = "rewards.json";
    // A larger text is not ours: read as a fresh state.
    static constexpr std::size_t kMaxBytes = 64 * 1024;

    static ConversationEarnings& Current();
    // Puts the state into the preferences store, which writes it (with the
    // record, inside a WriteBatch; never while a preview holds the writes).
    static void Save();
    // Forgets the state; the next use loads again.
    static void Reset();
};

}  // namespace TAVU::PlayerStats
