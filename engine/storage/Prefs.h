#pragma once
// The preferences store: string keys to string values, kept in one JSON object
// on disk (DIR/prefs.json) and written through, atomically, on every change
// (by a SaveWriter when given one, else before the setter returns).

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace Engine {

class SaveWriter;

class Prefs {
public:
    // A larger file is not ours (or is damaged): it is moved aside like one
    // that does not parse.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // Loads filePath. A missing file is an empty store. A file that cannot be
    // read or is not an object of strings is moved aside to
    // "<filePath>.corrupt-<UTC stamp>" (plus "-2", "-3"... if taken), reported
    // in one error naming both files, and the store starts empty. If even the
    // move fails, the file is left alone and this run saves nothing (the
    // setters keep changes in memory and return false). Temporary files that
    // interrupted writes of earlier runs left beside it are removed first.
    // With a writer, saves go through it (it must outlive the store); what
    // it still holds for filePath is written before the file is read.
    explicit Prefs(std::string filePath, SaveWriter* writer = nullptr);
    // Waits for the writer to finish this store's saves.
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    bool HasKey(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    // Both write the whole store to disk (nothing when the file already
    // holds, or is about to hold, exactly that from this store's last
    // write): before returning, or through the writer. On failure the
    // change still holds in memory for this run, the file on disk is as it
    // was, one error is logged (not repeated while the same failure goes on)
    // and the result is false; through a writer the error comes at a later
    // save or when the writer is flushed, and the result is false while the
    // last write that finished had failed. Invalid UTF-8 is stored as U+FFFD.
    bool SetString(const std::string& key, const std::string& value);
    // Removing a key that is not there succeeds without writing.
    bool DeleteKey(const std::string& key);

    // While held, changes stay in memory (a preview that must not touch the
    // saved game); releasing writes them if there were any.
    void HoldWrites() { _held = true; }
    bool ReleaseWrites();
    bool WritesHeld() const { return _held; }

    // Changes made between BeginBatch and the matching EndBatch reach the
    // disk in one write, at the outermost EndBatch (if anything changed):
    // values that belong together are never on disk one without the other.
    // Batches nest.
    void BeginBatch() { ++_batchDepth; }
    bool EndBatch();

    // Sorted.
    std::vector<std::string> Keys() const;
    const std::string& Path() const { return _path; }

private:
    void Load();
    void MoveAside(const std::string& reason);
    bool Save();
    // How the write of text went.
    void Written(bool ok, const std::string& error, std::string text);

    std::string _path;
    SaveWriter* _writer = nullptr;
    std::map<std::string, std::string> _values;
    std::string _lastWriteError;
    // What our last write left, or is about to leave, in the file; empty
    // when unknown.
    std::string _onDisk;
    bool _readOnly = false;
    bool _held = false;
    int _batchDepth = 0;
    // Changes kept in memory while held or inside a batch.
    bool _unsaved = false;
};

}  // namespace Engine
