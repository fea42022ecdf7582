#pragma once
// The checks of `wordchat check-content`, also run before the game starts:
// what the loader reports (parsing, types, enum names, references) plus the
// limits the game relies on but never checks while playing.

#include <functional>
#include <iosfwd>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/AssetStore.h"
#include "src/content/ContentProblem.h"
#include "src/content/ContentSet.h"
#include "src/content/EmojiNames.h"

// Rows of the puzzle board; a final word may break onto at most
// kBoardRows - 1 further rows.
inline constexpr int kBoardRows = 3;

// What the checks an author runs know beyond the content itself; each is
// skipped when unset.
struct CheckOptions {
    // Hints whose English name has no word starting with their letter.
    const EmojiNames* names = nullptr;
    // Emoji the shipped emoji font cannot draw (by their UTF-8 characters).
    std::function<bool(std::string_view emoji)> canDraw;
    // Letters in one row of cells that still fit the board at finger size.
    int maxRowLetters = 0;
    // Files the loader found errors in; what follows from those errors
    // elsewhere (an emoji missing from a broken set) is not reported again.
    std::set<std::string> brokenFiles;
};

// Appends the problems of a loaded set: authoring limits of the puzzles,
// letters missing from alphabets, replies the puzzles do not reveal exactly,
// puzzles that cannot be solved, ids that collide, conversations that are
// never played.
void CheckContent(const ContentSet& content, std::vector<ContentProblem>& problems,
                  const CheckOptions& options = {});

// LoadContent and then CheckContent; true when neither found an error.
bool LoadCheckedContent(const std::string& dir, ContentSet& out,
                        std::vector<ContentProblem>& problems,
                        Engine::AssetStore& assets = Engine::AssetStore::Shared(),
                        const CheckOptions& options = {});

// check-content prints at most this many problems, then a count of the rest.
inline constexpr std::size_t kMaxPrintedProblems = 300;

// What check-content prints besides the problems.
enum class CheckReport {
    Problems,  // only the problems
    Summary,   // then one line counting conversations, messages, puzzles and problems
    Table,     // the content as a table first, then the problems and the summary
};

// "check-content: 17 conversations, 60 messages, 150 puzzles (Default 60, ...); 0 errors, 2
// warnings"
std::string ContentSummary(const ContentSet& content, const std::vector<ContentProblem>& problems);
// One row per conversation, in play order (then those never played):
// conversation, messages, puzzle kinds, cells, longest word, sticker.
std::string ContentTable(const ContentSet& content);

// `wordchat check-content`: prints every problem as "FILE:LINE:COL: error:
// PATH: message", one per line (at most kMaxPrintedProblems, errors first),
// and returns the exit code: 1 if any was an error, else 0.
int CheckContentMain(const std::string& dir, std::ostream& out, const CheckOptions& options = {},
                     CheckReport report = CheckReport::Problems);
