#pragma once
// The checks of `wordchat check-content`, also run before the game starts:
// what the loader reports (parsing, types, enum names, references) plus the
// limits the game relies on but never checks while playing.

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/storage/AssetStore.h"
#include "src/content/ContentProblem.h"
#include "src/content/ContentSet.h"

// Rows of the puzzle board; a final word may break onto at most
// kBoardRows - 1 further rows.
inline constexpr int kBoardRows = 3;

// Appends the problems of a loaded set: authoring limits of the puzzles,
// letters missing from alphabets, replies the puzzles do not reveal exactly,
// ids that collide, conversations that are never played.
void CheckContent(const ContentSet& content, std::vector<ContentProblem>& problems);

// LoadContent and then CheckContent; true when neither found an error.
bool LoadCheckedContent(const std::string& dir, ContentSet& out,
                        std::vector<ContentProblem>& problems,
                        Engine::AssetStore& assets = Engine::AssetStore::Shared());

// `wordchat check-content`: prints every problem as "FILE: PATH: message",
// one per line, and returns the exit code: 1 if any was an error, else 0.
int CheckContentMain(const std::string& dir, std::ostream& out);
