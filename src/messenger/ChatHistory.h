#pragma once
// ChatHistory: the chat as the player last saw it, kept in a file of its own
// beside prefs.json (chat.json) so that a reopened game shows the bubbles
// posted so far. It keeps the current conversation and the last one before
// it, each as its bubbles in order with the message they belong to; every
// change rewrites the file atomically. The file is a convenience, never the
// progress: a missing or broken one is an empty chat and a warning.

#include <cstddef>
#include <string>
#include <vector>

namespace Engine {
class SaveWriter;
}

struct ChatBubble {
    enum class Kind { Answer, Picture, Reply, Sticker };
    Kind kind = Kind::Answer;
    int message = 0;      // index of the message it belongs to
    std::u16string text;  // Answer, Reply: as sent (before wrapping); Sticker: the closing text
    std::string picture;  // Picture: the sprite name; Sticker: the sticker's name
};

struct ChatConversation {
    std::string id;  // the conversation's content id
    bool finished = false;
    std::vector<ChatBubble> bubbles;
};

class ChatHistory {
public:
    // Anything larger is not a file we wrote (two conversations at the
    // bounds below stay under it): it is read as broken.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    // The oldest bubbles of a longer conversation are dropped.
    static constexpr std::size_t kMaxBubbles = 200;
    // Longer texts are cut when recorded.
    static constexpr std::size_t kMaxTextUnits = 500;

    // Loads path; a missing file is an empty history, a broken one a warning
    // naming it and an empty history (overwritten by the next change). With
    // a writer (which must outlive it), the file is written through it.
    explicit ChatHistory(std::string path, Engine::SaveWriter* writer = nullptr);
    // Waits for the writer to finish this history's saves.
    ~ChatHistory();
    ChatHistory(const ChatHistory&) = delete;
    ChatHistory& operator=(const ChatHistory&) = delete;

    // The one the messenger records into and restores from; none in tests
    // that do not set one.
    static ChatHistory* Shared() { return _shared; }
    static void SetShared(ChatHistory* history) { _shared = history; }

    // Each records what the chat is about to show and writes the file.
    // An answer (its picture, none if empty, and its lines) replaces what
    // was recorded for its message and later ones (a message played again);
    // a reply replaces the message's reply and drops later messages. The
    // sticker marks the conversation finished.
    void RecordAnswer(const std::string& conversation, int message, const std::string& picture,
                      const std::vector<std::u16string>& lines);
    void RecordReply(const std::string& conversation, int message, const std::u16string& text);
    void RecordSticker(const std::string& conversation, int message, const std::string& sticker,
                       const std::u16string& text);

    // While held (an author's preview, which must not touch the saved
    // game), changes stay in memory; releasing writes them if there were any.
    void HoldWrites() { _held = true; }
    void ReleaseWrites();

    // What to show when conversation is reopened at message: its bubbles of
    // the earlier messages and the answer of this one, if it was posted.
    // A finished conversation counts too: the progress may be a few steps
    // behind the chat (the files are saved one after the other, and a
    // kill can come between), and a conversation played again from the
    // start shows the same texts.
    std::vector<ChatBubble> Restore(const std::string& conversation, int message) const;

    const std::vector<ChatConversation>& Conversations() const { return _conversations; }
    const std::string& Path() const { return _path; }

private:
    // The conversation to record into: the kept one of that id, else (or
    // when a finished one is played fromTheStart) a new one, the list bounded.
    ChatConversation& Current(const std::string& conversation, bool fromTheStart);
    // Removes the bubbles of later messages and the reply of message (its
    // answer too withAnswers).
    static void DropFrom(ChatConversation& c, int message, bool withAnswers);
    void Append(ChatConversation& c, ChatBubble bubble);
    void Load();
    void Save();
    void Written(bool ok, const std::string& error);

    static inline ChatHistory* _shared = nullptr;
    std::string _path;
    Engine::SaveWriter* _writer = nullptr;
    std::vector<ChatConversation> _conversations;  // oldest first, at most two
    std::string _lastWriteError;
    bool _held = false;
    bool _changedWhileHeld = false;
};
