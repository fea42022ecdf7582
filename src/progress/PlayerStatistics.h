#pragma once
// The player's progress: which conversation and message are being played, how
// many conversations are finished, and a few counters. One process-wide
// record, loaded on first use and written through to the preferences store
// under "PlayerData" on every change (or, inside a WriteBatch, once at its end).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

class LevelsData;

namespace Engine {
class Prefs;
}

namespace TAVU::PlayerStats {

class PlayerStatistics {
public:
    // The saved record; members in this order are also the order of the text.
    struct Data {
        int level = 0;
        int totalStars = 0;
        int money = 0;
        int lastEarned = 0;
        int keys = 0;
        const LevelsData* curLevels = nullptr;  // stored as {"instanceID":N}, 0 for none
        int curCategoryInSequence = 0;
        int levelToShow = 0;
        bool isInstall = false;

        // One JSON object without whitespace.
        std::string ToJson() const;
        // Members missing from text keep their first-run values; others are
        // ignored; a conversation number no loaded conversation has reads as
        // none. A member of the wrong type is logged and keeps its first-run
        // value; one outside its range (negative counts, keys past 0 to 3) is
        // logged and clamped; *repaired then says so. False (with error) when
        // text is not a JSON object.
        static bool FromJson(std::string_view text, Data& out, std::string& error,
                             bool* repaired = nullptr);
    };

    // Holds the writes of the preferences store while one step of the game
    // runs (a puzzle solved or failed, a hint bought, a message or a
    // conversation finished, a skip, a restart): a kill between the changes
    // of one step must not leave a record no player could reach, nor
    // earnings (RewardsStore) that disagree with it. The outermost batch
    // writes the whole store once at its end, if anything was set
    // meanwhile. Batches nest.
    class WriteBatch {
    public:
        WriteBatch();
        ~WriteBatch();
        WriteBatch(const WriteBatch&) = delete;
        WriteBatch& operator=(const WriteBatch&) = delete;

    private:
        Engine::Prefs* _store;
    };

    using ConversationLookup = std::function<const LevelsData*(int instanceID)>;

    static constexpr std::string_view DataKey = "PlayerData";
    // Where a "PlayerData" text is kept when loading could not take it as it
    // was: not JSON (a new game starts over it), or members repaired. The
    // newest copy is under this key, older ones under "<key>-2" up to
    // "<key>-<kMaxCorruptCopies>", the oldest dropped beyond that or once
    // the copies pass kMaxCorruptBytes in all.
    static constexpr std::string_view CorruptDataKey = "PlayerData.corrupt";
    static constexpr int kMaxCorruptCopies = 5;
    static constexpr std::size_t kMaxCorruptBytes = 128 * 1024;

    // Where the record lives and how a stored conversation number is found
    // again (ContentSet::FindLevelsByInstanceID). Call before the first use.
    static void SetUp(Engine::Prefs* store, ConversationLookup lookup);
    // Forgets the live record, the event handlers and the earnings state
    // (RewardsStore); the next use loads again. For tests and for a fresh scene.
    static void Reset();

    // Properties: setting one writes the whole record.
    static const LevelsData* CurLevels();
    static void SetCurLevels(const LevelsData* data);
    static int TotalStars();
    static void SetTotalStars(int value);
    static int CurCategorieInSequence();
    static void SetCurCategorieInSequence(int value);
    static int Level();
    static void SetLevel(int value);
    static bool IsInstall();
    static void SetIsInstall(bool value);
    static int LevelToShow();
    static void SetLevelToShow(int value);
    static int Money();
    static void SetMoney(int value);
    static int LastEarned();
    static void SetLastEarned(int value);
    static int Keys();
    static void SetKeys(int value);

    static void UpLevel();
    static void UpCategorie();
    static void UpLvlToShow();
    static void ChangeSendDeviceIdToAttributionState();
    // At most 3 keys; raises KeyUpdated and logs "key++ = N" when it adds one.
    static void AddKey();
    // False (and nothing happens) at 0 keys.
    static bool RemoveKey();
    static void AddMoney(int collectedMoney, Engine::Vec3 pos);
    // Never leaves the balance below 0; raises MoneyUpdated with -_money even
    // when it was clamped.
    static void RemoveMoney(int _money);
    static void AddStars(int count);
    static void ResetStars();
    static void SaveData();

    // If Level is not a message index of CurLevels (the content was cut
    // since it was saved), logs a warning and restarts the conversation at
    // message 0. True when it changed Level. Loading does this by itself for
    // a stored conversation; the game manager calls it after taking the
    // conversation from the level table.
    static bool MendLevel();

    static Engine::Event<int>& KeyUpdated();
    static Engine::Event<int, Engine::Vec3>& MoneyUpdated();

    // The live record.
    static const Data& Record();
};

}  // namespace TAVU::PlayerStats
