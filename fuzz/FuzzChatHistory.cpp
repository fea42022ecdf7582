// The chat.json text. Properties: whatever the file holds, the history read
// from it keeps to its bounds; once the game has recorded into it and
// written it, a reread gives the same history; log lines stay short.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "src/messenger/ChatHistory.h"

namespace {

bool Same(const ChatHistory& a, const ChatHistory& b) {
    const auto& x = a.Conversations();
    const auto& y = b.Conversations();
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i].id != y[i].id || x[i].finished != y[i].finished ||
            x[i].bubbles.size() != y[i].bubbles.size())
            return false;
        for (std::size_t k = 0; k < x[i].bubbles.size(); ++k) {
            const ChatBubble& p = x[i].bubbles[k];
            const ChatBubble& q = y[i].bubbles[k];
            if (p.kind != q.kind || p.message != q.message || p.text != q.text ||
                p.picture != q.picture)
                return false;
        }
    }
    return true;
}

void CheckBounds(const ChatHistory& history) {
    Fuzz::Check(history.Conversations().size() <= 2, "more than two conversations kept");
    for (const ChatConversation& c : history.Conversations())
        Fuzz::Check(c.bubbles.size() <= ChatHistory::kMaxBubbles,
                    "a conversation grew past its bound");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::EmptyScratch();
    const std::string path = Fuzz::ScratchDir() + "/chat.json";
    Fuzz::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
    Engine::LogCapture log;
    ChatHistory read(path);
    CheckBounds(read);
    // The game's next change: an answer in the conversation read last.
    const std::string id = read.Conversations().empty() ? std::string("conversations/x")
                                                        : read.Conversations().back().id;
    read.RecordAnswer(id, 0, "", {u"hi"});
    CheckBounds(read);
    ChatHistory again(path);
    Fuzz::Check(Same(read, again), "a reread history differs from what was written");
    Fuzz::CheckLogLines(log);
    return 0;
}
