#include "engine/storage/Prefs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Utf16.h"
#include "engine/storage/Json.h"
#include "engine/storage/SaveWriter.h"

namespace Engine {

namespace {

std::string ValidUtf8(const std::string& text) {
    return IsValidUtf8(text) ? text : Utf16ToUtf8(Utf8ToUtf16(text));
}

}  // namespace

Prefs::Prefs(std::string filePath, SaveWriter* writer)
    : _path(std::move(filePath)), _writer(writer) {
    // Another store of this run may still have the file on its way; and a
    // write of ours must not be in flight while its temporary file is cleared.
    if (_writer) _writer->Flush();
    // A process killed mid-write leaves its temporary copy; nothing else would remove it.
    RemoveStaleTempFiles(_path);
    Load();
}

Prefs::~Prefs() {
    // Its reports come back to this store.
    if (_writer) _writer->Flush();
}

void Prefs::Load() {
    std::string text;
    std::string error;
    if (!ReadTextFile(_path, text, error, kMaxFileBytes)) {
        if (!PathExists(_path)) return;  // first run
        MoveAside(error);
        return;
    }
    nlohmann::json doc;
    if (!ParseJson(text, doc, error)) {
        MoveAside(error);
        return;
    }
    if (!doc.is_object()) {
        MoveAside("it holds " + std::string(doc.type_name()) + ", not a JSON object");
        return;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            MoveAside("the value of \"" + Excerpt(key) + "\" is " + value.type_name() +
                      ", not a string");
            return;
        }
        values.emplace(key, value.get_ref<const std::string&>());
    }
    _values = std::move(values);
}

void Prefs::MoveAside(const std::string& reason) {
    const std::string base = _path + ".corrupt-" + Clock::CompactUtcStamp(Clock::UtcNow());
    std::string target = base;
    for (int n = 2; PathExists(target); ++n) target = base + "-" + std::to_string(n);
    if (std::rename(_path.c_str(), target.c_str()) == 0) {
        Log::Error("Prefs: could not load " + _path + " (" + reason + "); moved it to " + target +
                   " and started with empty preferences; the old file is kept there to look at "
                   "or delete");
        return;
    }
    // Writing now would replace the only copy of whatever was in there.
    _readOnly = true;
    Log::Error("Prefs: could not load " + _path + " (" + reason + ") and could not move it to " +
               target + " (" + std::strerror(errno) + "); started with empty preferences and " +
               "nothing will be saved this run; move or delete " + _path + " to fix this");
}

bool Prefs::HasKey(const std::string& key) const {
    return _values.count(key) != 0;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
    auto it = _values.find(key);
    return it == _values.end() ? fallback : it->second;
}

bool Prefs::SetString(const std::string& key, const std::string& value) {
    _values[ValidUtf8(key)] = ValidUtf8(value);
    return Save();
}

bool Prefs::DeleteKey(const std::string& key) {
    if (_values.erase(key) == 0) return true;
    return Save();
}

std::vector<std::string> Prefs::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& entry : _values) keys.push_back(entry.first);
    return keys;
}

bool Prefs::ReleaseWrites() {
    _held = false;
    return _unsaved ? Save() : true;
}

bool Prefs::EndBatch() {
    if (_batchDepth > 0) --_batchDepth;
    return _unsaved ? Save() : true;
}

bool Prefs::Save() {
    if (_held || _batchDepth > 0) {
        _unsaved = true;
        return true;
    }
    _unsaved = false;
    if (_readOnly) return false;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : _values) doc[key] = value;
    std::string text = doc.dump(2) + "\n";
    // The same bytes as our last write are on disk already, synced, or on
    // their way: most moves of a game set a value to what it was.
    if (!_onDisk.empty() && text == _onDisk) return _lastWriteError.empty();
    if (!_writer) {
        std::string error;
        const bool ok = WriteTextFileAtomic(_path, text, error);
        Written(ok, error, std::move(text));
        return ok;
    }
    // Reports of earlier writes first, in order.
    _writer->Poll();
    _onDisk = text;
    _writer->Save(_path, std::move(text),
                  [this](bool ok, const std::string& error) { Written(ok, error, {}); });
    return _lastWriteError.empty();
}

void Prefs::Written(bool ok, const std::string& error, std::string text) {
    if (!ok) {
        // A write that failed late may have replaced the file after all.
        _onDisk.clear();
        // A full disk fails every write; say it once, not once per move.
        if (error != _lastWriteError) {
            Log::Error("Prefs: could not save " + _path + " (" + error +
                       "); the change is kept for this run only; check that the folder is "
                       "writable and the disk has room");
        }
        _lastWriteError = error;
        return;
    }
    if (!_lastWriteError.empty()) Log::Info("Prefs: saved " + _path + " again");
    _lastWriteError.clear();
    // A newer text may be on its way already.
    if (!_writer) _onDisk = std::move(text);
}

}  // namespace Engine
