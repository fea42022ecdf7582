/*
 * Keeps the chat's bubbles by conversation, in memory and in one JSON file. The constructor loads
 * the file, all or nothing. The Record methods find their conversation through Current, change its
 * bubbles and end in Save, which rewrites the whole file through the SaveWriter, or directly when
 * there is none; both ways report to Written. The list runs from oldest to newest, with the one
 * being played at the back. While writes are held, Save just notes the change and ReleaseWrites
 * catches up.
 */
#include "src/messenger/ChatHistory.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Utf16.h"
#include "engine/storage/Json.h"
#include "engine/storage/SaveWriter.h"

namespace {

constexpr int kFormatVersion = 1;
// Indexed by the value of ChatBubble::Kind when writing and turned back into it when reading, so
// the order must match the enum, and a new kind needs a name here or KindName reads past the end.
constexpr std::array<std::string_view, 4> kKindNames = {"answer", "picture", "reply", "sticker"};

std::string_view KindName(ChatBubble::Kind kind) {
    return kKindNames[static_cast<std::size_t>(kind)];
}

bool KindFromName(std::string_view name, ChatBubble::Kind& out) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (kKindNames[i] == name) {
            out = static_cast<ChatBubble::Kind>(i);
            return true;
        }
    }
    return false;
}

std::u16string Cut(const std::u16string& text) {
    return text.size() > ChatHistory::kMaxTextUnits ? text.substr(0, ChatHistory::kMaxTextUnits)
                                                    : text;
}

// One bubble of the file; false (with the reason) for anything we did not write.
bool ReadBubble(const nlohmann::json& j, ChatBubble& out, std::string& error) {
    if (!j.is_object()) {
        error = "a bubble is not an object";
        return false;
    }
    const auto kind = j.find("kind");
    // The type test has to come before get_ref, which throws on anything but a string.
    // KindFromName also fills out.kind as part of the condition.
    if (kind == j.end() || !kind->is_string() ||
        !KindFromName(kind->get_ref<const std::string&>(), out.kind)) {
        error = "a bubble has no known kind";
        return false;
    }
    const auto message = j.find("message");
    // Compared as long long, so that 3000000000 is refused by the range test before the value is
    // narrowed to int.
    if (message == j.end() || !message->is_number_integer() || message->get<long long>() < 0 ||
        message->get<long long>() > 1'000'000) {
        error = "a bubble has no message index";
        return false;
    }
    out.message = message->get<int>();
    // Text and picture may be missing, since Save leaves empty ones out; present with another
    // type, they fail the bubble.
    if (const auto text = j.find("text"); text != j.end()) {
        if (!text->is_string()) {
            error = "a bubble's text is not a string";
            return false;
        }
        out.text = Cut(Engine::Utf8ToUtf16(text->get_ref<const std::string&>()));
    }
    if (const auto picture = j.find("picture"); picture != j.end()) {
        if (!picture->is_string()) {
            error = "a bubble's picture is not a string";
            return false;
        }
        out.picture = picture->get<std::string>();
    }
    return true;
}

// On false, out may be half filled, so the caller must drop it.
bool ReadConversation(const nlohmann::json& j, ChatConversation& out, std::string& error) {
    const auto id = j.is_object() ? j.find("id") : j.end();
    if (id == j.end() || !id->is_string()) {
        error = "a conversation has no id";
        return false;
    }
    out.id = id->get<std::string>();
    const auto finished = j.find("finished");
    // A missing or non-boolean flag reads as not finished and does not fail the file.
    out.finished = finished != j.end() && finished->is_boolean() && finished->get<bool>();
    const auto bubbles = j.find("bubbles");
    if (bubbles == j.end() || !bubbles->is_array()) {
        error = "a conversation has no bubbles list";
        return false;
    }
    for (const nlohmann::json& b : *bubbles) {
        ChatBubble bubble;
        // One bad bubble fails its conversation, and through Load the whole file.
        if (!ReadBubble(b, bubble, error)) return false;
        out.bubbles.push_back(std::move(bubble));
    }
    // The newest bubbles stay: were the limit 3, a list of five would lose its first two.
    if (out.bubbles.size() > ChatHistory::kMaxBubbles)
        out.bubbles.erase(out.bubbles.begin(),
                          out.bubbles.end() - static_cast<long>(ChatHistory::kMaxBubbles));
    return true;
}

}  // namespace

ChatHistory::ChatHistory(std::string path, Engine::SaveWriter* writer)
    : _path(std::move(path)), _writer(writer) {
    Load();
}

// Save gives the writer callbacks that capture this object, so pending writes are flushed while it
// still exists.
ChatHistory::~ChatHistory() {
    if (_writer) _writer->Flush();
}

void ChatHistory::Load() {
    // What this run still has on its way to the file is read back, and no
    // temporary file of ours is in flight while they are cleared.
    if (_writer) _writer->Flush();
    Engine::RemoveStaleTempFiles(_path);
    // No file is no error: the list stays empty and nothing is logged.
    if (!Engine::PathExists(_path)) return;
    std::string text, error;
    nlohmann::json doc;
    // Collected apart from _conversations, so a file that fails halfway through leaves nothing of
    // itself in the list.
    std::vector<ChatConversation> read;
    bool ok = Engine::ReadTextFile(_path, text, error, kMaxFileBytes) &&
              Engine::ParseJson(text, doc, error);
    if (ok) {
        const auto version = doc.is_object() ? doc.find("version") : doc.end();
        const auto list = doc.is_object() ? doc.find("conversations") : doc.end();
        if (version == doc.end() || !version->is_number_integer() ||
            version->get<long long>() != kFormatVersion || list == doc.end() || !list->is_array()) {
            ok = false;
            error = "not a chat history of version " + std::to_string(kFormatVersion);
        } else {
            for (const nlohmann::json& c : *list) {
                ChatConversation conversation;
                // The assignment is intended: it carries the failure out of the loop to the check
                // below.
                if (!(ok = ReadConversation(c, conversation, error))) break;
                read.push_back(std::move(conversation));
            }
        }
    }
    if (!ok) {
        Engine::Log::Warning("chat history " + _path + " cannot be read (" + error +
                             "); the chat starts empty and the file is replaced on the next "
                             "message");
        return;
    }
    // Bounded as written; a longer list was not written by us, keep the newest.
    if (read.size() > 2) read.erase(read.begin(), read.end() - 2);
    _conversations = std::move(read);
}

// _held has to be cleared before Save, which would otherwise note the change again and write
// nothing. However many changes were made while held, they go out in one write.
void ChatHistory::ReleaseWrites() {
    _held = false;
    if (_changedWhileHeld) Save();
    _changedWhileHeld = false;
}

void ChatHistory::Save() {
    if (_held) {
        _changedWhileHeld = true;
        return;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const ChatConversation& c : _conversations) {
        nlohmann::json bubbles = nlohmann::json::array();
        for (const ChatBubble& b : c.bubbles) {
            nlohmann::json j = {{"kind", KindName(b.kind)}, {"message", b.message}};
            if (!b.text.empty()) j["text"] = Engine::Utf16ToUtf8(b.text);
            if (!b.picture.empty()) j["picture"] = b.picture;
            bubbles.push_back(std::move(j));
        }
        list.push_back({{"id", c.id}, {"finished", c.finished}, {"bubbles", std::move(bubbles)}});
    }
    const nlohmann::json doc = {{"version", kFormatVersion}, {"conversations", std::move(list)}};
    // Invalid UTF-8 (a sprite name) must not stop the write.
    std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // With a writer the outcome comes through the callback; without one the file is written here
    // and Written is called directly.
    if (_writer) {
        _writer->Poll();
        _writer->Save(_path, std::move(text),
                      [this](bool ok, const std::string& error) { Written(ok, error); });
        return;
    }
    std::string error;
    const bool ok = Engine::WriteTextFileAtomic(_path, text, error);
    Written(ok, error);
}

// A success forgets the last error, so the same failure is logged again after a good write: fail,
// fail, success, fail gives two warnings.
void ChatHistory::Written(bool ok, const std::string& error) {
    if (ok) {
        _lastWriteError.clear();
        return;
    }
    // Once per failure, not once per bubble.
    if (error != _lastWriteError)
        Engine::Log::Warning(
            "chat history: cannot write (" + error +
            "); the chat of this run will not come back when the game is reopened");
    _lastWriteError = error;
}

// Finds or creates the conversation to record into and leaves it at the back, unfinished. The
// reference points into _conversations, so it must not be used after the list changes again.
ChatConversation& ChatHistory::Current(const std::string& conversation, bool fromTheStart) {
    if (!_conversations.empty() && _conversations.back().id == conversation &&
        !_conversations.back().finished)
        return _conversations.back();
    const auto kept = std::find_if(_conversations.begin(), _conversations.end(),
                                   [&](const ChatConversation& c) { return c.id == conversation; });
    // With [A, B] kept, asking for A turns the list into [B, A]. A finished conversation that is
    // begun from the start is not taken up but falls through, to be replaced by an empty one.
    if (kept != _conversations.end() && !(kept->finished && fromTheStart)) {
        // The progress is behind the chat (saved a step or more before it):
        // taken up where the progress is, as the current one.
        std::rotate(kept, kept + 1, _conversations.end());
        _conversations.back().finished = false;
        return _conversations.back();
    }
    // Only the last one before it is kept, and never a second copy of this one.
    std::erase_if(_conversations, [&](const ChatConversation& c) { return c.id == conversation; });
    // With [A, B] kept and C new, A goes and the list becomes [B, C], so it holds two at most.
    if (_conversations.size() > 1)
        _conversations.erase(_conversations.begin(), _conversations.end() - 1);
    _conversations.push_back(ChatConversation{conversation, false, {}});
    return _conversations.back();
}

// Makes room for recording a message again. Later messages go and earlier ones stay; of the
// message itself the reply and sticker go, and its answers and pictures too if withAnswers is set.
// For message 2, everything of 3 is dropped and everything of 1 is kept.
void ChatHistory::DropFrom(ChatConversation& c, int message, bool withAnswers) {
    std::erase_if(c.bubbles, [&](const ChatBubble& b) {
        if (b.message != message) return b.message > message;
        return b.kind == ChatBubble::Kind::Reply || b.kind == ChatBubble::Kind::Sticker ||
               withAnswers;
    });
}

void ChatHistory::Append(ChatConversation& c, ChatBubble bubble) {
    bubble.text = Cut(bubble.text);
    c.bubbles.push_back(std::move(bubble));
    // Removing one is enough, as each call adds one and ReadConversation trims what is loaded to
    // the same limit.
    if (c.bubbles.size() > kMaxBubbles) c.bubbles.erase(c.bubbles.begin());
}

void ChatHistory::RecordAnswer(const std::string& conversation, int message,
                               const std::string& picture,
                               const std::vector<std::u16string>& lines) {
    // Message 0 counts as the start, so a finished conversation begins again empty; a later
    // message reopens it with its bubbles.
    ChatConversation& c = Current(conversation, message == 0);
    // Dropping the old answers first means that recording the same message twice replaces it
    // instead of doubling it.
    DropFrom(c, message, true);
    if (!picture.empty()) Append(c, {ChatBubble::Kind::Picture, message, {}, picture});
    for (const std::u16string& line : lines)
        if (!line.empty()) Append(c, {ChatBubble::Kind::Answer, message, line, {}});
    Save();
}

void ChatHistory::RecordReply(const std::string& conversation, int message,
                              const std::u16string& text) {
    ChatConversation& c = Current(conversation, false);
    // The answers to this message stay, while an earlier reply to it is replaced.
    DropFrom(c, message, false);
    Append(c, {ChatBubble::Kind::Reply, message, text, {}});
    Save();
}

void ChatHistory::RecordSticker(const std::string& conversation, int message,
                                const std::string& sticker, const std::u16string& text) {
    ChatConversation& c = Current(conversation, false);
    // Nothing is dropped first, as DropFrom would also take out the reply already recorded for
    // this message.
    Append(c, {ChatBubble::Kind::Sticker, message, text, sticker});
    // Must follow Current, which clears the flag on a conversation it takes up again, and precede
    // Save, so that it reaches the file.
    c.finished = true;
    Save();
}

// Copies the bubbles that stand before the reply to the given message: for message 2, everything
// of 0 and 1, plus the answers and pictures of 2 but not its reply or sticker. An unknown
// conversation gives an empty list.
std::vector<ChatBubble> ChatHistory::Restore(const std::string& conversation, int message) const {
    std::vector<ChatBubble> shown;
    for (const ChatConversation& c : _conversations) {
        if (c.id != conversation) continue;
        for (const ChatBubble& b : c.bubbles) {
            const bool answer =
                b.kind == ChatBubble::Kind::Answer || b.kind == ChatBubble::Kind::Picture;
            if (b.message < message || (b.message == message && answer)) shown.push_back(b);
        }
    }
    return shown;
}
