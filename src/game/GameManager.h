#pragma once
// GameManager: the spine of the game. It starts play, walks the level loop
// (puzzle, next puzzle, reply, next message, end of conversation, next
// conversation) and switches to the result screen and back, driving the
// board, the chat, the screens and the progress in a fixed order.

#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/ComponentSingleton.h"
#include "engine/storage/AssetStore.h"
#include "src/content/LevelTable.h"
#include "src/screens/Windows.h"

class LevelsData;
class ResultMessageData;

class GameManager : public Engine::ComponentSingleton<GameManager> {
public:
    bool Win() const { return _win; }

    // Authored.
    LevelTable levelsDataKeyValuePair;
    float _delayBeforeResultScreen = 0.75f;
    int ChainTutorialLevel = 1;
    int ReverseTutorial = 1;
    int WordReverseTutorial = 1;
    int WithoutTutorial = 1;
    // The count at which the Menu overlay explains the FinalEmoji board;
    // none (-1) unless set.
    int FinalEmojiTutorial = -1;

    // The preferences key of the finished count whose tutorial card was last
    // shown (kept beside the progress record, not in it).
    static constexpr std::string_view kTutorialShownKey = "TutorialShown";

    // Raised with LevelToShow when play of a conversation starts.
    static inline Engine::Event<int> LevelStarted;
    // Raised with (won, place, level) when the last reply is sent.
    static inline Engine::Event<bool, int, int> LevelFinished;

    // The builder's puzzle cursor in the current message.
    static int CurrentPuzzle();

    void InitialSetUp();
    static void PlayLevel(const LevelsData* levelsData);
    static void RestartLevel();
    void FilledWord(bool success);
    void FilledMessage();
    void NextLevel();
    void SkipLevel();
    void GoToResult(bool win);
    void GoToGamePlay();
    void GoToMainMenu();
    // RESTART on the result screen: the conversation just finished plays
    // again from its first message. Finishing it again leads on to the same
    // next conversation and is not counted finished a second time.
    void ReplayFinished();
    // True while the conversation on screen is one already finished and
    // played again (also while LevelFinished is raised at its end): its
    // finish counts nothing.
    bool Replaying() const { return _replaying; }
    // The level number of the conversation on screen (LevelToShow counts the
    // conversation the progress names, which a replay, or the end of a
    // conversation, has already passed).
    int LevelOnScreen() const;
    // The finished-conversation count the conversation on screen was started
    // at (what picks its tutorial card).
    int FinishedBeforeOnScreen() const;
    // From the last reply of a conversation until the next one starts:
    // nothing may skip or send into the old chat.
    bool ConversationOver() const { return _conversationOver; }
    Engine::Routine SendResultMessage(const ResultMessageData* messageData);
    Engine::Routine DoStartTutorial(float delay, TAVU::WindowsManager::Windows window);

    // The application is quitting.
    void OnApplicationQuit();

protected:
    void Awake() override;
    void Start() override;

private:
    // The current conversation's emoji pool, none without an emoji set.
    static const std::vector<const Engine::Sprite*>* EmojiPool();
    static void PostAnswers(int messageIndex, bool waitTyping);
    // A fresh start of the progress's conversation at its first message:
    // clean chat, masked reply, first board, header, tutorial, LevelStarted.
    void BeginConversation();
    // Opens the tutorial card of the conversation about to start at message 0,
    // unless it was seen already (also in an earlier run).
    void ScheduleTutorial();
    // The stored conversation is the table entry before the finished count:
    // a replay the player left and came back to.
    bool StoredReplay() const;
    bool _win = false;
    bool _replaying = false;
    bool _conversationOver = false;
    const LevelsData* _finished = nullptr;
};
