#pragma once
// --start ID[:MESSAGE]: plays a chosen conversation and message for authors
// without touching the saved game. The progress is pointed there with the
// store's writes held (and the chat history's); StartPoint releases them once
// play moves on (another message or conversation), so a preview leaves
// prefs.json and chat.json as they were.

#include <string>

#include "engine/scene/Component.h"

namespace Engine {
class Prefs;
}
class ContentSet;
class LevelsData;

namespace App {

struct StartRequest {
    const LevelsData* conversation = nullptr;
    int message = 0;
};

// Parses "ID[:MESSAGE]" against the content; ID may leave out
// "conversations/". On failure, error says what is wrong and what exists.
bool ParseStart(const std::string& text, const ContentSet& content, StartRequest& out,
                std::string& error);

class StartPoint : public Engine::Component {
public:
    // Points the progress at the request with the store's writes held.
    static void Apply(const StartRequest& request, Engine::Prefs& store);

    StartRequest request;
    Engine::Prefs* store = nullptr;

protected:
    void LateUpdate() override;
};

}  // namespace App
