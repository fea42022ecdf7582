#pragma once
// EmojiNames: the English short name and keywords of each emoji, from the
// Unicode CLDR annotations (assets/data/emoji_names.tsv, made by
// tools/make-emoji-names). check-content reads it to tell whether a hint
// reads as its letter. The table stays the file's text, sorted by emoji; an
// entry is made the first time it is asked for.

#include <map>
#include <string>
#include <string_view>
#include <vector>

class EmojiNames {
public:
    struct Entry {
        std::string name;  // "red apple"
        std::vector<std::string> keywords;
    };

    // False (and error set) when the file cannot be read.
    bool Load(const std::string& path, std::string& error);
    // Our own table of what players call an emoji where CLDR says something
    // else (assets/data/emoji_player_names.tsv: EMOJI<TAB>NAME|NAME...).
    bool LoadPlayerNames(const std::string& path, std::string& error);
    // By the emoji's UTF-8 characters; variation selectors are ignored.
    const Entry* Find(std::string_view emoji) const;
    bool Empty() const { return _rows.empty(); }
    // What a player reads the emoji as, the likeliest first: the player names
    // when the table has them, else the CLDR name; empty when neither knows it.
    std::vector<std::string> SpokenNames(std::string_view emoji) const;
    bool HasPlayerNames(std::string_view emoji) const;

    // True when a word of text (split at spaces and '-') starts with letter,
    // ignoring case (ASCII letters).
    static bool HasWordStartingWith(std::string_view text, char letter);

private:
    // One line of the CLDR table: the fields are views of _text.
    struct Row {
        std::string emoji;  // without variation selectors
        std::string_view name;
        std::string_view keywords;
    };

    std::string _text;
    std::vector<Row> _rows;  // by emoji; of a repeated emoji, its last line
    mutable std::map<std::string_view, Entry, std::less<>> _made;  // keys: Row::emoji
    std::map<std::string, std::vector<std::string>, std::less<>> _playerNames;
};
