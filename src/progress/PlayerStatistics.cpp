#include "src/progress/PlayerStatistics.h"

#include <cstdint>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/Json.h"
#include "engine/storage/Prefs.h"
#include "src/content/LevelsData.h"
#include "src/progress/RewardsStore.h"
#include "src/progress/SaveUtil.h"

namespace TAVU::PlayerStats {

namespace {

struct State {
    bool loaded = false;
    int batchDepth = 0;
    bool writeHeld = false;
    PlayerStatistics::Data data;
    PlayerStatistics::ConversationLookup lookup;
    Engine::Event<int> keyUpdated;
    Engine::Event<int, Engine::Vec3> moneyUpdated;
};

State& S() {
    static State state;
    return state;
}

const std::string& DataKeyText() {
    static const std::string key(PlayerStatistics::DataKey);
    return key;
}

// Warns and restarts the conversation when level is not one of its messages.
// A conversation without messages is a content error, left to the check.
bool MendLevelOf(PlayerStatistics::Data& data) {
    const LevelsData* levels = data.curLevels;
    if (!levels || levels->MessageCount() == 0) return false;
    if (data.level >= 0 && data.level < levels->MessageCount()) return false;
    Engine::Log::Warning("PlayerData: level " + std::to_string(data.level) +
                         " is not a message of '" + levels->Id() + "' (" +
                         std::to_string(levels->MessageCount()) +
                         " messages); starting the conversation again at message 0");
    data.level = 0;
    return true;
}

// Keeps text as the newest copy under CorruptDataKey; older copies move one
// number up ("PlayerData.corrupt-2", "-3"...), and the oldest beyond the
// bound (in number, or in bytes, so that prefs.json stays far below its
// size limit) goes. Each step is a whole write: a kill between them leaves
// a copy twice, never none.
void KeepCorrupt(const std::string& text) {
    const std::string base(PlayerStatistics::CorruptDataKey);
    auto key = [&](int n) { return n == 1 ? base : base + "-" + std::to_string(n); };
    if (SaveUtil::GetString(base) == text) return;
    // How many older copies fit beside the new one, newest first.
    std::size_t bytes = text.size();
    int kept = 1;
    while (kept < PlayerStatistics::kMaxCorruptCopies) {
        bytes += SaveUtil::GetString(key(kept)).size();
        if (bytes > PlayerStatistics::kMaxCorruptBytes) break;
        ++kept;
    }
    Engine::Prefs* store = SaveUtil::Store();
    for (int n = PlayerStatistics::kMaxCorruptCopies; n > kept; --n) {
        if (store) store->DeleteKey(key(n));
    }
    for (int n = kept; n > 1; --n) {
        const std::string older = SaveUtil::GetString(key(n - 1));
        if (!older.empty()) SaveUtil::SetString(key(n), older);
    }
    SaveUtil::SetString(base, text);
}

void Load() {
    State& s = S();
    s.loaded = true;
    // The events already hold their do-nothing handlers.
    const std::string text = SaveUtil::GetString(DataKeyText());
    const std::string corrupt(PlayerStatistics::CorruptDataKey);
    std::string error;
    bool repaired = false;
    std::optional<PlayerStatistics::Data> stored;
    if (!text.empty()) {
        PlayerStatistics::Data data;
        if (PlayerStatistics::Data::FromJson(text, data, error, &repaired)) {
            stored = data;
        } else {
            // Keep what was there rather than write over it.
            KeepCorrupt(text);
            Engine::Log::Error("PlayerData is not valid JSON (" + error + "); kept it under \"" +
                               corrupt + "\" and started a new game");
        }
    }
    if (stored && repaired) {
        // The repaired record is written back at once; the text it came from stays for a look.
        KeepCorrupt(text);
        Engine::Log::Warning("PlayerData: kept the record as it was under \"" + corrupt + "\"");
    }
    if (!stored) {
        Engine::Log::Info("NEW GAME STARTED");
        stored = PlayerStatistics::Data();
    }
    s.data = *stored;
    MendLevelOf(s.data);
    PlayerStatistics::SaveData();
}

State& Loaded() {
    State& s = S();
    if (!s.loaded) Load();
    return s;
}

using Json = nlohmann::json;

// The finished-conversation counters go from the largest 32-bit value back
// to 0: a negative count would index the level table out of its range.
int Next(int count) {
    return count >= std::numeric_limits<int>::max() || count < 0 ? 0 : count + 1;
}

// 32-bit arithmetic that wraps instead of overflowing, as the record's
// counters always did; a stored value near the limits cannot crash the game.
int Plus(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
int Minus(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Reads an int member; a wrong type keeps the first-run value, with a warning.
// repaired is set when the member was there but could not be taken as it is.
void ReadInt(const Json& doc, const char* key, int& out, bool& repaired) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    bool fits =
        it->is_number_integer() &&
        (it->is_number_unsigned() ? it->get<std::uint64_t>() <=
                                        static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                  : it->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                        it->get<std::int64_t>() <= std::numeric_limits<int>::max());
    if (!fits) {
        Engine::Log::Warning(std::string("PlayerData: member '") + key +
                             "' is not a 32-bit integer; it keeps its first-run value");
        repaired = true;
        return;
    }
    out = static_cast<int>(it->get<std::int64_t>());
}

// Brings value into [min, max] with a warning.
void Clamp(const char* key, int min, int max, int& value, bool& repaired) {
    if (value >= min && value <= max) return;
    const int mended = value < min ? min : max;
    Engine::Log::Warning(std::string("PlayerData: member '") + key + "' is " +
                         std::to_string(value) + ", outside " + std::to_string(min) + " to " +
                         std::to_string(max) + "; it reads as " + std::to_string(mended));
    value = mended;
    repaired = true;
}

}  // namespace

std::string PlayerStatistics::Data::ToJson() const {
    auto num = [](int v) { return std::to_string(v); };
    std::string text;
    text += "{\"level\":" + num(level);
    text += ",\"totalStars\":" + num(totalStars);
    text += ",\"money\":" + num(money);
    text += ",\"lastEarned\":" + num(lastEarned);
    text += ",\"keys\":" + num(keys);
    text += ",\"curLevels\":{\"instanceID\":" + num(curLevels ? curLevels->InstanceID() : 0) + "}";
    text += ",\"curCategoryInSequence\":" + num(curCategoryInSequence);
    text += ",\"levelToShow\":" + num(levelToShow);
    text += std::string(",\"isInstall\":") + (isInstall ? "true" : "false");
    text += "}";
    return text;
}

bool PlayerStatistics::Data::FromJson(std::string_view text, Data& out, std::string& error,
                                      bool* repairedOut) {
    bool repaired = false;
    Json doc;
    if (!Engine::ParseJson(text, doc, error)) return false;
    if (!doc.is_object()) {
        error = "the record is not a JSON object";
        return false;
    }
    Data data;
    ReadInt(doc, "level", data.level, repaired);
    ReadInt(doc, "totalStars", data.totalStars, repaired);
    ReadInt(doc, "money", data.money, repaired);
    ReadInt(doc, "lastEarned", data.lastEarned, repaired);
    ReadInt(doc, "keys", data.keys, repaired);
    auto cur = doc.find("curLevels");
    if (cur != doc.end()) {
        int instanceID = 0;
        if (cur->is_object())
            ReadInt(*cur, "instanceID", instanceID, repaired);
        else if (!cur->is_null()) {
            Engine::Log::Warning(
                "PlayerData: member 'curLevels' is not an object; it reads as none");
            repaired = true;
        }
        if (instanceID != 0) {
            const auto& lookup = S().lookup;
            data.curLevels = lookup ? lookup(instanceID) : nullptr;
            if (!data.curLevels) {
                Engine::Log::Warning("PlayerData: no loaded conversation has instanceID " +
                                     std::to_string(instanceID) + "; the level table picks one");
            }
        }
    }
    ReadInt(doc, "curCategoryInSequence", data.curCategoryInSequence, repaired);
    ReadInt(doc, "levelToShow", data.levelToShow, repaired);
    auto install = doc.find("isInstall");
    if (install != doc.end()) {
        if (install->is_boolean())
            data.isInstall = install->get<bool>();
        else {
            Engine::Log::Warning(
                "PlayerData: member 'isInstall' is not true or false; it keeps its first-run "
                "value");
            repaired = true;
        }
    }
    // The bounds the operations keep, and the counters the level table and
    // the level label rely on. level is mended against its conversation
    // (MendLevel), which may only be known later.
    constexpr int kMax = std::numeric_limits<int>::max();
    Clamp("money", 0, kMax, data.money, repaired);
    Clamp("keys", 0, 3, data.keys, repaired);
    Clamp("curCategoryInSequence", 0, kMax, data.curCategoryInSequence, repaired);
    Clamp("levelToShow", 0, kMax, data.levelToShow, repaired);
    out = data;
    if (repairedOut) *repairedOut = repaired;
    return true;
}

void PlayerStatistics::SetUp(Engine::Prefs* store, ConversationLookup lookup) {
    SaveUtil::SetStore(store);
    S().lookup = std::move(lookup);
}

void PlayerStatistics::Reset() {
    State& s = S();
    s.loaded = false;
    s.writeHeld = false;
    s.data = Data();
    s.keyUpdated.Clear();
    s.moneyUpdated.Clear();
    // The earnings file lives beside the record and goes with it.
    RewardsStore::Reset();
}

const PlayerStatistics::Data& PlayerStatistics::Record() {
    return Loaded().data;
}

void PlayerStatistics::SaveData() {
    State& s = Loaded();
    if (s.batchDepth > 0) {
        s.writeHeld = true;
        return;
    }
    SaveUtil::SetObjectValue(DataKeyText(), &s.data);
}

PlayerStatistics::WriteBatch::WriteBatch() : _store(SaveUtil::Store()) {
    ++S().batchDepth;
    if (_store) _store->BeginBatch();
}

PlayerStatistics::WriteBatch::~WriteBatch() {
    State& s = S();
    if (--s.batchDepth == 0 && s.writeHeld) {
        s.writeHeld = false;
        SaveData();
    }
    // The record and the earnings set during the step go out together.
    if (_store) _store->EndBatch();
}

// Every setter writes the whole record at once, unless a batch holds it.
const LevelsData* PlayerStatistics::CurLevels() {
    return Loaded().data.curLevels;
}
void PlayerStatistics::SetCurLevels(const LevelsData* data) {
    Loaded().data.curLevels = data;
    SaveData();
}
int PlayerStatistics::TotalStars() {
    return Loaded().data.totalStars;
}
void PlayerStatistics::SetTotalStars(int value) {
    Loaded().data.totalStars = value;
    SaveData();
}
int PlayerStatistics::CurCategorieInSequence() {
    return Loaded().data.curCategoryInSequence;
}
void PlayerStatistics::SetCurCategorieInSequence(int value) {
    Loaded().data.curCategoryInSequence = value;
    SaveData();
}
int PlayerStatistics::Level() {
    return Loaded().data.level;
}
void PlayerStatistics::SetLevel(int value) {
    Loaded().data.level = value;
    SaveData();
}
bool PlayerStatistics::IsInstall() {
    return Loaded().data.isInstall;
}
void PlayerStatistics::SetIsInstall(bool value) {
    Loaded().data.isInstall = value;
    SaveData();
}
int PlayerStatistics::LevelToShow() {
    return Loaded().data.levelToShow;
}
void PlayerStatistics::SetLevelToShow(int value) {
    Loaded().data.levelToShow = value;
    SaveData();
}
int PlayerStatistics::Money() {
    return Loaded().data.money;
}
void PlayerStatistics::SetMoney(int value) {
    Loaded().data.money = value;
    SaveData();
}
int PlayerStatistics::LastEarned() {
    return Loaded().data.lastEarned;
}
void PlayerStatistics::SetLastEarned(int value) {
    Loaded().data.lastEarned = value;
    SaveData();
}
int PlayerStatistics::Keys() {
    return Loaded().data.keys;
}
void PlayerStatistics::SetKeys(int value) {
    Loaded().data.keys = value;
    SaveData();
}

void PlayerStatistics::UpLevel() {
    SetLevel(Plus(Level(), 1));
}

void PlayerStatistics::UpCategorie() {
    SetCurCategorieInSequence(Next(CurCategorieInSequence()));
    SetLevel(0);
}

void PlayerStatistics::UpLvlToShow() {
    SetLevelToShow(Next(LevelToShow()));
}

void PlayerStatistics::ChangeSendDeviceIdToAttributionState() {
    SetIsInstall(true);
}

void PlayerStatistics::AddKey() {
    if (Keys() >= 3) return;  // Keys + 1 would pass 3
    SetKeys(Keys() + 1);
    KeyUpdated().Raise(Keys());
    Engine::Log::Info("key++ = " + std::to_string(Keys()));
}

bool PlayerStatistics::RemoveKey() {
    if (Keys() <= 0) return false;  // Keys - 1 would go below 0
    SetKeys(Keys() - 1);
    KeyUpdated().Raise(Keys());
    return true;
}

void PlayerStatistics::AddMoney(int collectedMoney, Engine::Vec3 pos) {
    SetMoney(Plus(Money(), collectedMoney));
    SetLastEarned(collectedMoney);
    MoneyUpdated().Raise(collectedMoney, pos);
}

void PlayerStatistics::RemoveMoney(int _money) {
    SetMoney(Minus(Money(), _money));
    SetMoney(Money() < 0 ? 0 : Money());
    MoneyUpdated().Raise(Minus(0, _money), Engine::Vec3{0, 0, 0});
}

void PlayerStatistics::AddStars(int count) {
    SetTotalStars(Plus(TotalStars(), count));
}

void PlayerStatistics::ResetStars() {
    SetTotalStars(0);
}

bool PlayerStatistics::MendLevel() {
    State& s = Loaded();
    if (!MendLevelOf(s.data)) return false;
    SaveData();
    return true;
}

Engine::Event<int>& PlayerStatistics::KeyUpdated() {
    return Loaded().keyUpdated;
}
Engine::Event<int, Engine::Vec3>& PlayerStatistics::MoneyUpdated() {
    return Loaded().moneyUpdated;
}

}  // namespace TAVU::PlayerStats
