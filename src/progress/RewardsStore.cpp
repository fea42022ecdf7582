/*
 * Keeps one conversation's earnings in memory and moves them to and from JSON text in the
 * preferences store. The first call to Current runs Load, which takes the text under the data key
 * or, without that key, the legacy file, and hands it to FromJson. Callers change the returned
 * object in place, and nothing reaches the store until Save. FromJson repairs member by member, so
 * one bad value costs that value and not the whole record.
 */
#include "src/progress/RewardsStore.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/Json.h"
#include "engine/storage/Prefs.h"
#include "src/progress/SaveUtil.h"

namespace TAVU::PlayerStats {

namespace {

using Json = nlohmann::json;

// The flag tells "not read yet" from "read, and fresh", which the earnings alone could not.
struct State {
    bool loaded = false;
    ConversationEarnings earnings;
};

State& S() {
    static State state;
    return state;
}

void Warn(const std::string& source, const std::string& message) {
    Engine::Log::Warning(source + ": " + message);
}

// Non-negative integers parse as unsigned, so they are compared as 64-bit before any narrowing:
// 3000000000 is refused instead of wrapping to a negative int. A number written as 2.0 is a float
// and is refused too.
bool IsCount(const Json& value) {
    return value.is_number_integer() &&
           (value.is_number_unsigned()
                ? value.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                : value.get<std::int64_t>() >= 0 &&
                      value.get<std::int64_t>() <= std::numeric_limits<int>::max());
}

// On a missing or bad member out is left untouched, so the 0 named in the warning holds only
// because FromJson passes fields of a fresh object.
void ReadCount(const Json& doc, const char* key, int& out, const std::string& source) {
    auto it = doc.find(key);
    if (it == doc.end()) {
        Warn(source, std::string("member '") + key + "' is missing; it reads as 0");
        return;
    }
    if (!IsCount(*it)) {
        Warn(source, std::string("member '") + key + "' is not a count (0 or more); it reads as 0");
        return;
    }
    out = it->get<int>();
}

void ReadBool(const Json& doc, const char* key, bool& out, const std::string& source) {
    auto it = doc.find(key);
    if (it == doc.end()) {
        Warn(source, std::string("member '") + key + "' is missing; it reads as false");
        return;
    }
    if (!it->is_boolean()) {
        Warn(source, std::string("member '") + key + "' is not true or false; it reads as false");
        return;
    }
    out = it->get<bool>();
}

// An array read element by element; a bad element is dropped with a warning.
template <typename Take>
void ReadArray(const Json& doc, const char* key, const std::string& source, Take take) {
    auto it = doc.find(key);
    if (it == doc.end()) {
        Warn(source, std::string("member '") + key + "' is missing; it reads as empty");
        return;
    }
    if (!it->is_array()) {
        Warn(source, std::string("member '") + key + "' is not an array; it reads as empty");
        return;
    }
    bool dropped = false;
    // The |= does not short-circuit, so take still runs for the elements after a bad one, and a
    // single warning covers them all.
    for (const Json& element : *it) dropped |= !take(element);
    if (dropped)
        Warn(source, std::string("member '") + key + "' has bad entries; they are left out");
}

const std::string& DataKeyText() {
    static const std::string key(RewardsStore::DataKey);
    return key;
}

// The file an earlier version kept the state in, beside prefs.json.
std::string LegacyPath(const Engine::Prefs& store) {
    const std::string& prefs = store.Path();
    const auto slash = prefs.find_last_of('/');
    // The slash stays in the directory part: "save/prefs.json" leads to "save/rewards.json", and a
    // bare "prefs.json" to "rewards.json".
    const std::string dir = slash == std::string::npos ? std::string() : prefs.substr(0, slash + 1);
    return dir + std::string(RewardsStore::LegacyFileName);
}

void Load() {
    State& s = S();
    // Set before any early return, so a missing store or unreadable text also counts as loaded. A
    // store that is set later is not read until Reset.
    s.loaded = true;
    s.earnings = {};
    const Engine::Prefs* store = SaveUtil::Store();
    if (!store) return;
    const std::string legacy = LegacyPath(*store);
    // The presence of the key decides. Unusable text under it gives fresh earnings, with no
    // fallback to the legacy file.
    if (store->HasKey(DataKeyText())) {
        // Loaded from disk: an earlier version's file is only a stale copy now.
        Engine::RemoveFile(legacy);
        const std::string text = store->GetString(DataKeyText());
        const std::string source = store->Path() + " \"" + DataKeyText() + "\"";
        if (text.size() > RewardsStore::kMaxBytes) {
            Warn(source, "longer than " + std::to_string(RewardsStore::kMaxBytes) +
                             " bytes; the earnings of this conversation start from 0");
            return;
        }
        s.earnings = ConversationEarnings::FromJson(text, source);
        return;
    }
    // Neither source present is the normal first start and gives no warning. What is read from the
    // legacy file is not written here: it enters the store with the next Save, and the file goes
    // when a later load finds the key.
    if (!Engine::PathExists(legacy)) return;
    std::string text, error;
    if (!Engine::ReadTextFile(legacy, text, error, RewardsStore::kMaxBytes)) {
        Engine::Log::Warning(error + "; the earnings of this conversation start from 0");
        return;
    }
    s.earnings = ConversationEarnings::FromJson(text, legacy);
}

}  // namespace

std::string ConversationEarnings::ToJson() const {
    nlohmann::ordered_json doc;
    doc["conversation"] = conversation;
    doc["pass"] = pass;
    doc["wrongMoves"] = wrongMoves;
    doc["skipped"] = skipped;
    // Created as an array so that an empty list is written as [] and not null, which ReadArray
    // would refuse. A pair (4, 1) becomes [4,1].
    nlohmann::ordered_json pairs = nlohmann::ordered_json::array();
    for (const auto& [message, puzzle] : paid) pairs.push_back({message, puzzle});
    doc["paid"] = std::move(pairs);
    nlohmann::ordered_json bought = nlohmann::ordered_json::array();
    for (const Hint& h : hints) bought.push_back({h.message, h.puzzle, h.step});
    doc["hints"] = std::move(bought);
    doc["awarded"] = awarded;
    doc["stars"] = stars;
    doc["replay"] = replay;
    // With the replace handler, invalid UTF-8 in the conversation id becomes a replacement
    // character; the default handler would throw.
    return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

ConversationEarnings ConversationEarnings::FromJson(std::string_view text,
                                                    const std::string& source) {
    ConversationEarnings out;
    Json doc;
    std::string error;
    // Valid JSON such as [1] parses but is no object; error is then empty and the warning uses its
    // own wording.
    if (!Engine::ParseJson(text, doc, error) || !doc.is_object()) {
        Warn(source, (error.empty() ? std::string("not a JSON object") : error) +
                         "; the earnings of this conversation start from 0");
        return out;
    }
    auto id = doc.find("conversation");
    if (id != doc.end() && id->is_string())
        out.conversation = id->get<std::string>();
    else
        Warn(source, "member 'conversation' is missing or not a text; it reads as none");
    ReadCount(doc, "pass", out.pass, source);
    ReadCount(doc, "wrongMoves", out.wrongMoves, source);
    ReadArray(doc, "skipped", source, [&out](const Json& e) {
        if (!IsCount(e)) return false;
        out.skipped.push_back(e.get<int>());
        return true;
    });
    // std::unique drops only neighbouring duplicates, so the sort must come first: 5, 2, 5 becomes
    // 2, 5, 5 and then 2, 5.
    std::sort(out.skipped.begin(), out.skipped.end());
    out.skipped.erase(std::unique(out.skipped.begin(), out.skipped.end()), out.skipped.end());
    ReadArray(doc, "paid", source, [&out](const Json& e) {
        if (!e.is_array() || e.size() != 2 || !IsCount(e[0]) || !IsCount(e[1])) return false;
        out.paid.emplace_back(e[0].get<int>(), e[1].get<int>());
        return true;
    });
    if (doc.contains("hints")) {
        ReadArray(doc, "hints", source, [&out](const Json& e) {
            if (!e.is_array() || e.size() != 3 || !IsCount(e[0]) || !IsCount(e[1]) ||
                !IsCount(e[2]))
                return false;
            out.hints.push_back({e[0].get<int>(), e[1].get<int>(), e[2].get<int>()});
            return true;
        });
    }
    ReadBool(doc, "awarded", out.awarded, source);
    ReadCount(doc, "stars", out.stars, source);
    // ReadCount has already refused negatives, so only the upper bound is left. A 4 becomes 0 and
    // is not clamped to 3.
    if (out.stars > 3) {
        Warn(source, "member 'stars' is past 3; it reads as 0");
        out.stars = 0;
    }
    ReadBool(doc, "replay", out.replay, source);
    return out;
}

// The reference points into the static state and stays valid after Reset, but its values are then
// fresh ones until the next call here loads again.
ConversationEarnings& RewardsStore::Current() {
    if (!S().loaded) Load();
    return S().earnings;
}

// Going through Current loads first if needed, so a Save before any other use does not overwrite
// the stored earnings with fresh ones.
void RewardsStore::Save() {
    SaveUtil::SetString(DataKeyText(), Current().ToJson());
}

// Changes made since the last Save are lost, as nothing is written here.
void RewardsStore::Reset() {
    S() = State();
}

}  // namespace TAVU::PlayerStats
