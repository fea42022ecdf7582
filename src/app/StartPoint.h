#pragma once
// --start ID[:MESSAGE]: plays a chosen conversation and message for authors
// without touching the saved game. The store's writes (and the chat
// history's) are held for the whole run, so a preview never writes
// prefs.json or chat.json, however far it is played.

#include <string>

namespace Engine {
class Prefs;
}
class ContentSet;
class LevelsData;
class LevelTable;

namespace App {

struct StartRequest {
    const LevelsData* conversation = nullptr;
    int message = 0;
};

// Parses "ID[:MESSAGE]" against the content; ID may leave out
// "conversations/". On failure, error says what is wrong and what exists.
bool ParseStart(const std::string& text, const ContentSet& content, StartRequest& out,
                std::string& error);

// Points the progress at the request with the store's writes held. The
// finished count and the level shown become the conversation's place in the
// table (when it has one), so the header, the tutorial card and "Next up"
// follow the conversation on screen rather than the saved game.
void ApplyStart(const StartRequest& request, const LevelTable& table, Engine::Prefs& store);

}  // namespace App
