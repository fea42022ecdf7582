/*
 * Reads a start request, points the progress at it, and lets saving resume later. ParseStart
 * checks the text against the content, Apply holds the writes of both stores before it changes the
 * progress, and LateUpdate releases them once the progress differs from the request. The
 * component's request and store must match what Apply was given, since LateUpdate looks at nothing
 * else.
 */
#include "src/app/StartPoint.h"

#include <charconv>

#include "engine/storage/Prefs.h"
#include "src/content/ContentSet.h"
#include "src/content/LevelsData.h"
#include "src/messenger/ChatHistory.h"
#include "src/progress/PlayerStatistics.h"

using TAVU::PlayerStats::PlayerStatistics;

namespace App {

bool ParseStart(const std::string& text, const ContentSet& content, StartRequest& out,
                std::string& error) {
    std::string id = text;
    int message = 0;
    if (const auto colon = text.rfind(':'); colon != std::string::npos) {
        id = text.substr(0, colon);
        const std::string number = text.substr(colon + 1);
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), message);
        // from_chars stops at the first character that is no digit, so "2x" would pass as 2
        // without the check on end.
        if (number.empty() || ec != std::errc() || end != number.data() + number.size() ||
            message < 0) {
            error = "--start " + text + ": MESSAGE must be a message index (0, 1, ...)";
            return false;
        }
    }
    const LevelsData* found = content.FindLevels(id);
    if (!found && id.find('/') == std::string::npos)
        found = content.FindLevels("conversations/" + id);
    if (!found) {
        error = "--start " + text + ": no conversation '" + id + "'; the content has";
        for (const LevelsData* c : content.Conversations()) error += " " + c->Id();
        return false;
    }
    // Also refuses a conversation with no messages, even at the default index 0.
    if (message >= found->MessageCount()) {
        error = "--start " + text + ": " + found->Id() + " has " +
                std::to_string(found->MessageCount()) + " message(s), numbered from 0";
        return false;
    }
    out = {found, message};
    return true;
}

void StartPoint::Apply(const StartRequest& request, Engine::Prefs& store) {
    store.HoldWrites();
    if (ChatHistory* history = ChatHistory::Shared()) history->HoldWrites();
    PlayerStatistics::SetCurLevels(request.conversation);
    PlayerStatistics::SetLevel(request.message);
}

void StartPoint::LateUpdate() {
    // After the release this returns early, so coming back to the start message does not hold the
    // writes again.
    if (!store || !store->WritesHeld()) return;
    if (PlayerStatistics::CurLevels() != request.conversation ||
        PlayerStatistics::Level() != request.message) {
        store->ReleaseWrites();
        if (ChatHistory* history = ChatHistory::Shared()) history->ReleaseWrites();
    }
}

}  // namespace App
