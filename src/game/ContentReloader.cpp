/*
 * Polls a folder by comparing snapshots, and on a difference loads a separate content set that
 * replaces the playing one only after it passes the check. Reload then repoints the level table
 * and the player's progress at the new set before the board is built, so the order of its steps
 * matters.
 */
#include "src/game/ContentReloader.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/board/LevelBuilder.h"
#include "src/content/ContentCheck.h"
#include "src/content/ContentSet.h"
#include "src/game/GameManager.h"
#include "src/progress/PlayerStatistics.h"

using TAVU::PlayerStats::PlayerStatistics;

namespace App {

FolderSnapshot SnapshotFolder(const std::string& dir) {
    FolderSnapshot files;
    std::error_code ec;
    // The error code keeps the walk from throwing: a missing folder or a failed step ends it with
    // the files gathered so far.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code timeError;
        if (it->is_regular_file(timeError))
            files[it->path().string()] = it->last_write_time(timeError);
    }
    return files;
}

void ContentReloader::Start() {
    _seen = SnapshotFolder(dir);
}

void ContentReloader::Update() {
    _wait -= Engine::Time::UnscaledDeltaTime();
    if (_wait > 0) return;
    _wait = interval;
    FolderSnapshot now = SnapshotFolder(dir);
    // A file added, removed or given a new time makes the maps differ.
    if (now == _seen) return;
    // Stored before loading, so broken content is reported once and tried again only after another
    // change.
    _seen = std::move(now);
    Reload();
}

bool ContentReloader::Reload() {
    auto content = std::make_unique<ContentSet>();
    std::vector<ContentProblem> problems;
    const bool ok = LoadCheckedContent(dir, *content, problems);
    for (const ContentProblem& p : problems) {
        Engine::Log::Write(p.severity == ProblemSeverity::Warning ? Engine::LogLevel::Warning
                                                                  : Engine::LogLevel::Error,
                           FormatProblem(p));
    }
    if (!ok) {
        Engine::Log::Error("--watch: " + dir + " has errors; still playing the last good content");
        return false;
    }
    GameManager* manager = GameManager::Instance();
    const LevelsData* current = PlayerStatistics::CurLevels();
    // The old conversation is matched by id, as its pointer belongs to the previous set; without a
    // match the table's first entry is played.
    const LevelsData* replaced = current ? content->FindLevels(current->Id()) : nullptr;
    if (!replaced && content->Table().Count() > 0)
        replaced = content->Table().GetLevel(0)->levelData;
    content->MakeResourceRoot();
    if (manager) manager->levelsDataKeyValuePair = content->Table();
    // The same message again, from its first puzzle; a message that is gone
    // gives way to the last one there is.
    if (replaced && PlayerStatistics::Level() >= replaced->MessageCount())
        PlayerStatistics::SetLevel(std::max(0, replaced->MessageCount() - 1));
    PlayerStatistics::SetCurLevels(replaced);
    LevelBuilder::curWord = 0;
    LevelBuilder::AdditionalWordsOffset = 0;
    if (LevelBuilder* builder = LevelBuilder::Instance()) builder->InitialSetUp();
    GameManager::PlayLevel(replaced);
    // Moving the pointer leaves the set itself in place, so the table and progress set above still
    // point to live data.
    _loaded.push_back(std::move(content));
    ++_reloads;
    Engine::Log::Info("--watch: reloaded " + dir);
    return true;
}

}  // namespace App
