#pragma once
// Reads a content folder (level_table.json, ui_settings.json, conversations/,
// alphabets/, emoji_sets/, results/) into a ContentSet. Keys are the records'
// field names, enums are written by name, sprites by sprite name, and records
// refer to each other by id (path under the folder without ".json"); a
// missing field keeps the record's default.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/storage/AssetStore.h"
#include "src/content/ContentProblem.h"
#include "src/content/ContentSet.h"

// A content file larger than this is refused; none comes near it.
inline constexpr std::size_t kMaxContentFileBytes = 4 * 1024 * 1024;
// The longest text (in UTF-16 units) a content string may hold: far more
// than a chat bubble shows, far less than what would take the layout
// hundreds of megabytes.
inline constexpr std::size_t kMaxContentTextUnits = 1000;

// Clears out and loads dir into it. Loading goes on past errors so that one
// run reports them all: each problem (file, JSON path, what is wrong) is
// appended to problems. Returns true when no error was found; warnings
// (unknown fields, files that are not content) do not count.
bool LoadContent(const std::string& dir, ContentSet& out, std::vector<ContentProblem>& problems,
                 Engine::AssetStore& assets = Engine::AssetStore::Shared());
