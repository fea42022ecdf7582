/*
 * Turns two tab-separated tables into lookups from an emoji to its names. Both loaders and all
 * lookups by emoji strip variation selectors first, so the two spellings of an emoji share one
 * key. Load keeps the file's text and sorts rows that point into it; Find searches those rows and
 * builds an Entry once, on first request. SpokenNames asks the player names first and falls back
 * to Find.
 */
#include "src/content/EmojiNames.h"

#include <algorithm>
#include <cctype>

#include "engine/storage/Json.h"

namespace {

// U+FE0F, the emoji presentation selector, in UTF-8.
constexpr std::string_view kVariationSelector = "\xEF\xB8\x8F";

// Copies byte by byte except where the three selector bytes stand, so E2 9D A4 EF B8 8F (a red
// heart) becomes E2 9D A4. Near the end substr just returns fewer bytes, which cannot match.
std::string WithoutSelector(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i, kVariationSelector.size()) == kVariationSelector) {
            i += kVariationSelector.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// The lines of a table file that hold something, cut into their
// tab-separated fields.
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine onLine) {
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // A last line without a newline has end equal to the size, so the step past the newline is
        // capped to stay inside the view.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.empty() || line[0] == '#') continue;
        // Missing fields stay empty and anything after the third is dropped: "X<TAB>red apple"
        // gives "X", "red apple" and "".
        std::string_view fields[3];
        for (std::string_view& field : fields) {
            const std::size_t tab = std::min(line.find('\t'), line.size());
            field = line.substr(0, tab);
            line.remove_prefix(std::min(tab + 1, line.size()));
        }
        onLine(fields[0], fields[1], fields[2]);
    }
}

// Calls onPart for each '|'-separated part of list.
template <typename OnPart>
void ForEachPart(std::string_view list, OnPart onPart) {
    while (!list.empty()) {
        const std::size_t bar = std::min(list.find('|'), list.size());
        onPart(list.substr(0, bar));
        list.remove_prefix(std::min(bar + 1, list.size()));
    }
}

}  // namespace

bool EmojiNames::Load(const std::string& path, std::string& error) {
    if (!Engine::ReadTextFile(path, _text, error)) {
        error = "cannot read " + path + "; run tools/make-emoji-names to make it";
        return false;
    }
    _rows.clear();
    _made.clear();
    ForEachLine(_text,
                [this](std::string_view emoji, std::string_view name, std::string_view keywords) {
                    _rows.push_back({WithoutSelector(emoji), name, keywords});
                });
    // Stable, so that of an emoji given twice the later line is last.
    std::stable_sort(_rows.begin(), _rows.end(),
                     [](const Row& a, const Row& b) { return a.emoji < b.emoji; });
    return true;
}

bool EmojiNames::LoadPlayerNames(const std::string& path, std::string& error) {
    std::string text;
    if (!Engine::ReadTextFile(path, text, error)) {
        error = "cannot read " + path;
        return false;
    }
    ForEachLine(text, [this](std::string_view emoji, std::string_view names, std::string_view) {
        std::vector<std::string> list;
        ForEachPart(names, [&list](std::string_view name) {
            if (!name.empty()) list.emplace_back(name);
        });
        // A line without a single name adds nothing, so it cannot blank out an earlier one. A
        // later line for the same emoji replaces the whole list, and names from an earlier call
        // stay unless replaced.
        if (!list.empty()) _playerNames[WithoutSelector(emoji)] = std::move(list);
    });
    return true;
}

std::vector<std::string> EmojiNames::SpokenNames(std::string_view emoji) const {
    auto said = _playerNames.find(WithoutSelector(emoji));
    if (said != _playerNames.end()) return said->second;
    if (const Entry* entry = Find(emoji)) return {entry->name};
    return {};
}

bool EmojiNames::HasPlayerNames(std::string_view emoji) const {
    return _playerNames.count(WithoutSelector(emoji)) > 0;
}

const EmojiNames::Entry* EmojiNames::Find(std::string_view emoji) const {
    const std::string key = WithoutSelector(emoji);
    if (auto made = _made.find(key); made != _made.end()) return &made->second;
    // upper_bound lands just past the rows equal to key, so one step back gives the last of them:
    // with rows a, b, b, c and key b it lands on c and returns to the second b. Landing on the
    // first row means that no row is small enough to match.
    auto it = std::upper_bound(_rows.begin(), _rows.end(), key,
                               [](const std::string& k, const Row& row) { return k < row.emoji; });
    if (it == _rows.begin() || (--it)->emoji != key) return nullptr;
    Entry entry{std::string(it->name), {}};
    ForEachPart(it->keywords,
                [&entry](std::string_view word) { entry.keywords.emplace_back(word); });
    // The map's key is a view, so it must point at the row's string, which outlives this call, and
    // not at the local key. Map nodes do not move, so the returned pointer survives later lookups;
    // Load empties the map.
    return &_made.emplace(it->emoji, std::move(entry)).first->second;
}

// Only the first character after a space, a '-' or the start is compared: "red-hot apple" has
// words for 'r', 'h' and 'a', but not for 'e'.
bool EmojiNames::HasWordStartingWith(std::string_view text, char letter) {
    const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    bool atStart = true;
    for (char c : text) {
        if (c == ' ' || c == '-') {
            atStart = true;
            continue;
        }
        if (atStart && std::tolower(static_cast<unsigned char>(c)) == wanted) return true;
        atStart = false;
    }
    return false;
}
