#pragma once
// Everything loaded from one content folder: the records by id, the level
// table and the UI settings. Owns the records; they live as long as the set.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/content/AlphabetDictionary.h"
#include "src/content/ContentProblem.h"
#include "src/content/EmojiesDictionary.h"
#include "src/content/JsonSource.h"
#include "src/content/LevelTable.h"
#include "src/content/LevelsData.h"
#include "src/content/ResultMessageData.h"
#include "src/content/UISettings.h"

class ContentSet {
public:
    ContentSet() = default;
    ~ContentSet();
    ContentSet(const ContentSet&) = delete;
    ContentSet& operator=(const ContentSet&) = delete;

    // The folder the set was loaded from; FileOf joins ids onto it.
    const std::string& Dir() const { return _dir; }
    void SetDir(std::string dir) { _dir = std::move(dir); }
    // The file a record id was read from: "DIR/ID.json".
    std::string FileOf(std::string_view id) const;

    // Records by id ("conversations/dad"); none when absent.
    const LevelsData* FindLevels(std::string_view id) const;
    const LevelsData* FindLevelsByInstanceID(int instanceID) const;
    const AlphabetDictionary* FindAlphabet(std::string_view id) const;
    const ::EmojiesDictionary* FindEmojiSet(std::string_view id) const;
    const ResultMessageData* FindResult(std::string_view id) const;

    // In id order.
    std::vector<const LevelsData*> Conversations() const;
    std::vector<const AlphabetDictionary*> Alphabets() const;
    std::vector<const ::EmojiesDictionary*> EmojiSets() const;
    std::vector<const ResultMessageData*> Results() const;

    const LevelTable& Table() const { return _table; }
    LevelTable& Table() { return _table; }
    const UISettings* Settings() const { return _settings.get(); }

    // Building a set (the loader, tests). An id already there is replaced.
    LevelsData& AddLevels(std::string id);
    AlphabetDictionary& AddAlphabet(std::string id);
    ::EmojiesDictionary& AddEmojiSet(std::string id);
    ResultMessageData& AddResult(std::string id);
    UISettings& AddSettings();
    void Clear();

    // The text of each file read, by the file's name as in FileOf, to place
    // problems at their line and column.
    void SetSource(const std::string& file, JsonSource source) {
        _sources[file] = std::move(source);
    }
    const JsonSource* SourceOf(const std::string& file) const;
    // Sets the line and column of each problem from index first on that has none.
    void Locate(std::vector<ContentProblem>& problems, std::size_t first = 0) const;

    // Makes this set the resource store that SingletonAsset looks in.
    void MakeResourceRoot() const;

private:
    template <typename T>
    using ById = std::map<std::string, std::unique_ptr<T>, std::less<>>;

    std::string _dir;
    ById<LevelsData> _levels;
    ById<AlphabetDictionary> _alphabets;
    ById<::EmojiesDictionary> _emojiSets;
    ById<ResultMessageData> _results;
    LevelTable _table;
    std::unique_ptr<UISettings> _settings;
    std::map<std::string, JsonSource, std::less<>> _sources;
};
