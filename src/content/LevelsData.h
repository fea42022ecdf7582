#pragma once
// One conversation with one contact: its messages, each with the word puzzles
// that reveal the player's reply, plus the contact's name, picture, alphabet,
// emoji set and closing bubble. Read-only while the game runs.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/AssetStore.h"
#include "src/content/ContentAsset.h"

class AlphabetDictionary;
class EmojiesDictionary;
class ResultMessageData;

// A reply split into its words at every ' ' and '+', empty pieces kept.
std::vector<std::u16string> SplitReply(const std::u16string& text);

// A stable run-time number for a conversation id: FNV-1a of the UTF-8 id,
// kept to 31 bits and never 0, so it is the same on every run and machine.
int InstanceIdFor(std::string_view id);

class LevelsData : public ContentAsset {
public:
    enum class MessageType : std::int32_t {
        Default,
        WithoutEmoji,
        Reverse,
        SelectEmoji,
        Chain,
        Gap,
        FinalEmoji,
    };

    // One column of a chain puzzle; the first sprite as authored is the right one.
    struct Column {
        std::vector<const Engine::Sprite*> Rows;
    };

    // One word puzzle of a message.
    class Words {
    public:
        MessageType Type = MessageType::Default;

        // The stored texts upper-cased; what the board is built from.
        std::u16string finalWord() const;
        std::u16string setUpWord() const;
        // As authored (the loader and the content check use these).
        const std::u16string& StoredFinalWord() const { return _finalWord; }
        const std::u16string& StoredSetUpWord() const { return _setUpWord; }
        void SetFinalWord(std::u16string text) { _finalWord = std::move(text); }
        void SetSetUpWord(std::u16string text) { _setUpWord = std::move(text); }

        std::vector<const Engine::Sprite*> emojies;
        int RightEmoji = 0;
        std::vector<Column> chain;
        bool Randomize = true;

    private:
        std::u16string _finalWord;
        std::u16string _setUpWord;
    };

    // One exchange: the contact's bubbles and the reply the puzzles reveal.
    class Message {
    public:
        std::vector<Words> message;
        std::u16string finalMessage;
        std::vector<std::u16string> _words;  // reserved by the format; nothing reads it
        std::u16string answer;
        std::vector<std::u16string> answers;
        const Engine::Sprite* answerPicture = nullptr;

        const std::u16string& FinalMessage() const { return finalMessage; }
        // Reply word n: the reply split at every ' ' and '+', empty pieces
        // kept, in stored case; none when n is outside.
        std::optional<std::u16string> GetFinalMesageWord(int n) const;
        // How many reply words GetFinalMesageWord numbers (at least 1).
        int FinalMessageWordCount() const;
    };

    LevelsData();

    std::u16string nickName = u"DAD";
    const Engine::Sprite* avatar = nullptr;
    const ResultMessageData* resultMessage = nullptr;
    const ::EmojiesDictionary* EmojiesDictionary = nullptr;

    // The message at sublevel; none at or past the end. A negative index is
    // outside the contract: logged as an error, none.
    const Message* GetMessage(int sublevel) const;
    int MessageCount() const { return static_cast<int>(_messages.size()); }
    void SetMessages(std::vector<Message> messages) { _messages = std::move(messages); }
    void AddMessage(Message message) { _messages.push_back(std::move(message)); }

    const AlphabetDictionary* LevelsDictinary() const { return _levelsDictinary; }
    void SetLevelsDictinary(const AlphabetDictionary* dictionary) { _levelsDictinary = dictionary; }

    // Also sets the instance number from the id.
    void SetId(std::string id) override;
    int InstanceID() const { return _instanceID; }

private:
    std::vector<Message> _messages;
    const AlphabetDictionary* _levelsDictinary = nullptr;
    int _instanceID;
};

inline constexpr std::array<const char*, 7> kMessageTypeNames = {
    "Default", "WithoutEmoji", "Reverse", "SelectEmoji", "Chain", "Gap", "FinalEmoji",
};

inline const char* MessageTypeName(LevelsData::MessageType type) {
    auto i = static_cast<std::size_t>(type);
    return i < kMessageTypeNames.size() ? kMessageTypeNames[i] : "";
}
