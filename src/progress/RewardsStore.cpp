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

struct State {
    bool loaded = false;
    bool pathSet = false;
    std::string path;
    ConversationEarnings earnings;
    bool pending = false;
    std::string lastWriteError;
};

State& S() {
    static State state;
    return state;
}

void Warn(const std::string& source, const std::string& message) {
    Engine::Log::Warning(source + ": " + message);
}

bool IsCount(const Json& value) {
    return value.is_number_integer() &&
           (value.is_number_unsigned()
                ? value.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                : value.get<std::int64_t>() >= 0 &&
                      value.get<std::int64_t>() <= std::numeric_limits<int>::max());
}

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
    for (const Json& element : *it) dropped |= !take(element);
    if (dropped)
        Warn(source, std::string("member '") + key + "' has bad entries; they are left out");
}

std::string DefaultPath() {
    const Engine::Prefs* store = SaveUtil::Store();
    if (!store) return {};
    const std::string& prefs = store->Path();
    const auto slash = prefs.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string() : prefs.substr(0, slash + 1);
    return dir + std::string(RewardsStore::FileName);
}

void Load() {
    State& s = S();
    s.loaded = true;
    s.earnings = {};
    const std::string path = RewardsStore::Path();
    if (path.empty()) return;
    // Left by writes a killed run cut off.
    Engine::RemoveStaleTempFiles(path);
    if (!Engine::PathExists(path)) return;
    std::string text, error;
    if (!Engine::ReadTextFile(path, text, error, RewardsStore::kMaxFileBytes)) {
        Engine::Log::Warning(error + "; the earnings of this conversation start from 0");
        return;
    }
    s.earnings = ConversationEarnings::FromJson(text, path);
}

bool Held() {
    const Engine::Prefs* store = SaveUtil::Store();
    return store && store->WritesHeld();
}

}  // namespace

std::string ConversationEarnings::ToJson() const {
    nlohmann::ordered_json doc;
    doc["conversation"] = conversation;
    doc["pass"] = pass;
    doc["wrongMoves"] = wrongMoves;
    doc["skipped"] = skipped;
    nlohmann::ordered_json pairs = nlohmann::ordered_json::array();
    for (const auto& [message, puzzle] : paid) pairs.push_back({message, puzzle});
    doc["paid"] = std::move(pairs);
    doc["awarded"] = awarded;
    doc["stars"] = stars;
    doc["replay"] = replay;
    return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

ConversationEarnings ConversationEarnings::FromJson(std::string_view text,
                                                    const std::string& source) {
    ConversationEarnings out;
    Json doc;
    std::string error;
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
    std::sort(out.skipped.begin(), out.skipped.end());
    out.skipped.erase(std::unique(out.skipped.begin(), out.skipped.end()), out.skipped.end());
    ReadArray(doc, "paid", source, [&out](const Json& e) {
        if (!e.is_array() || e.size() != 2 || !IsCount(e[0]) || !IsCount(e[1])) return false;
        out.paid.emplace_back(e[0].get<int>(), e[1].get<int>());
        return true;
    });
    ReadBool(doc, "awarded", out.awarded, source);
    ReadCount(doc, "stars", out.stars, source);
    if (out.stars > 3) {
        Warn(source, "member 'stars' is past 3; it reads as 0");
        out.stars = 0;
    }
    ReadBool(doc, "replay", out.replay, source);
    return out;
}

void RewardsStore::SetPath(std::string path) {
    State& s = S();
    s.path = std::move(path);
    s.pathSet = true;
    s.loaded = false;
}

std::string RewardsStore::Path() {
    const State& s = S();
    return s.pathSet ? s.path : DefaultPath();
}

ConversationEarnings& RewardsStore::Current() {
    if (!S().loaded) Load();
    return S().earnings;
}

void RewardsStore::Save() {
    Current();
    S().pending = true;
    Flush();
}

void RewardsStore::Flush() {
    State& s = S();
    if (!s.pending || Held()) return;
    s.pending = false;
    const std::string path = Path();
    if (path.empty()) return;
    std::string error;
    if (Engine::WriteTextFileAtomic(path, s.earnings.ToJson(), error)) {
        s.lastWriteError.clear();
        return;
    }
    // Said once while the same failure goes on; the state holds in memory.
    if (error != s.lastWriteError) Engine::Log::Error("cannot save the earnings: " + error);
    s.lastWriteError = error;
}

void RewardsStore::Reset() {
    S() = State();
}

}  // namespace TAVU::PlayerStats
