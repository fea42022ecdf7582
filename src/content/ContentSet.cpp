/*
 * Keeps the records of one content folder in maps by id and hands out plain pointers to them,
 * while the maps own them. A loader fills it through SetDir, the Add methods and SetSource;
 * afterwards the Find and list methods read it, and Locate uses the kept file texts to give
 * problems a line and column. The set may also be the root of Resources, so the destructor, Clear
 * and AddSettings each check for that and bring the root up to date.
 */
#include "src/content/ContentSet.h"

#include "src/content/Resources.h"

namespace {
// The maps compare with std::less<>, so a string_view is looked up without building a std::string.
// The pointer stays good until the record is replaced or the set is cleared or destroyed.
template <typename Map>
auto FindIn(const Map& map, std::string_view id) -> decltype(map.begin()->second.get()) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second.get();
}

template <typename T, typename Map>
std::vector<const T*> AllOf(const Map& map) {
    std::vector<const T*> out;
    out.reserve(map.size());
    for (const auto& [id, record] : map) out.push_back(record.get());
    return out;
}

// The id goes to the record first because the next use moves it away, and the reference is taken
// before the unique_ptr moves; the object itself stays where it is. An existing id has its old
// record destroyed here, so pointers to that one dangle.
template <typename T, typename Map>
T& AddTo(Map& map, std::string id) {
    auto record = std::make_unique<T>();
    record->SetId(id);
    T& ref = *record;
    map[std::move(id)] = std::move(record);
    return ref;
}
}  // namespace

ContentSet::~ContentSet() {
    // Cached settings must not outlive the set they point into.
    if (Resources::Root() == this) Resources::SetRoot(nullptr);
}

const JsonSource* ContentSet::SourceOf(const std::string& file) const {
    auto it = _sources.find(file);
    return it == _sources.end() ? nullptr : &it->second;
}

void ContentSet::Locate(std::vector<ContentProblem>& problems, std::size_t first) const {
    for (std::size_t i = first; i < problems.size(); ++i) {
        ContentProblem& p = problems[i];
        if (p.line > 0) continue;
        JsonSource::Position at;
        if (const JsonSource* source = SourceOf(p.file)) at = source->Find(p.path);
        p.line = at.line;
        p.column = at.column;
    }
}

// The slash is added only where needed: "assets/content" and "assets/content/" both turn
// "conversations/dad" into "assets/content/conversations/dad.json". An empty folder gives a
// relative name without a leading slash.
std::string ContentSet::FileOf(std::string_view id) const {
    std::string file = _dir;
    if (!file.empty() && file.back() != '/') file += '/';
    file += id;
    file += ".json";
    return file;
}

const LevelsData* ContentSet::FindLevels(std::string_view id) const {
    return FindIn(_levels, id);
}
const AlphabetDictionary* ContentSet::FindAlphabet(std::string_view id) const {
    return FindIn(_alphabets, id);
}
const ::EmojiesDictionary* ContentSet::FindEmojiSet(std::string_view id) const {
    return FindIn(_emojiSets, id);
}
const ResultMessageData* ContentSet::FindResult(std::string_view id) const {
    return FindIn(_results, id);
}

// Zero stands for no instance, so it matches nothing, even a record whose own number is 0.
// Otherwise this is a linear walk in id order, and the first match wins.
const LevelsData* ContentSet::FindLevelsByInstanceID(int instanceID) const {
    if (instanceID == 0) return nullptr;
    for (const auto& [id, levels] : _levels) {
        if (levels->InstanceID() == instanceID) return levels.get();
    }
    return nullptr;
}

std::vector<const LevelsData*> ContentSet::Conversations() const {
    return AllOf<LevelsData>(_levels);
}
std::vector<const AlphabetDictionary*> ContentSet::Alphabets() const {
    return AllOf<AlphabetDictionary>(_alphabets);
}
std::vector<const ::EmojiesDictionary*> ContentSet::EmojiSets() const {
    return AllOf<::EmojiesDictionary>(_emojiSets);
}
std::vector<const ResultMessageData*> ContentSet::Results() const {
    return AllOf<ResultMessageData>(_results);
}

LevelsData& ContentSet::AddLevels(std::string id) {
    return AddTo<LevelsData>(_levels, std::move(id));
}
AlphabetDictionary& ContentSet::AddAlphabet(std::string id) {
    return AddTo<AlphabetDictionary>(_alphabets, std::move(id));
}
::EmojiesDictionary& ContentSet::AddEmojiSet(std::string id) {
    return AddTo<::EmojiesDictionary>(_emojiSets, std::move(id));
}
ResultMessageData& ContentSet::AddResult(std::string id) {
    return AddTo<ResultMessageData>(_results, std::move(id));
}

UISettings& ContentSet::AddSettings() {
    _settings = std::make_unique<UISettings>();
    _settings->SetId("ui_settings");
    if (Resources::Root() == this)
        Resources::SetRoot(this);  // drop what was cached from the old one
    return *_settings;
}

void ContentSet::Clear() {
    _dir.clear();
    _levels.clear();
    _alphabets.clear();
    _emojiSets.clear();
    _results.clear();
    _table = LevelTable();
    _settings.reset();
    _sources.clear();
    if (Resources::Root() == this) Resources::SetRoot(this);
}

void ContentSet::MakeResourceRoot() const {
    Resources::SetRoot(this);
}
