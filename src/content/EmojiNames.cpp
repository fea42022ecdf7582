#include "src/content/EmojiNames.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace {

// U+FE0F, the emoji presentation selector, in UTF-8.
constexpr std::string_view kVariationSelector = "\xEF\xB8\x8F";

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

}  // namespace

bool EmojiNames::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path + "; run tools/make-emoji-names to make it";
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string emoji, name, keywords;
        std::getline(fields, emoji, '\t');
        std::getline(fields, name, '\t');
        std::getline(fields, keywords, '\t');
        Entry entry{name, {}};
        std::istringstream words(keywords);
        for (std::string word; std::getline(words, word, '|');) entry.keywords.push_back(word);
        _entries[WithoutSelector(emoji)] = std::move(entry);
    }
    return true;
}

bool EmojiNames::LoadPlayerNames(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string emoji, names;
        std::getline(fields, emoji, '\t');
        std::getline(fields, names, '\t');
        std::vector<std::string> list;
        std::istringstream words(names);
        for (std::string name; std::getline(words, name, '|');) {
            if (!name.empty()) list.push_back(name);
        }
        if (!list.empty()) _playerNames[WithoutSelector(emoji)] = std::move(list);
    }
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
    auto it = _entries.find(WithoutSelector(emoji));
    return it == _entries.end() ? nullptr : &it->second;
}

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
