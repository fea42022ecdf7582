#pragma once
// The text side of a content file: where each value starts (by its JSON path,
// as Engine::JsonPath renders it), keys given twice in one object, and what
// is wrong with text that is not JSON, said in words an author can act on.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class JsonSource {
public:
    // Line and column from 1; columns count characters, not bytes.
    struct Position {
        int line = 1;
        int column = 1;
    };
    struct DuplicateKey {
        std::string path;  // of the second value
        Position first;    // where the first value of the key starts
    };

    // Reads text; false when it is not JSON, with SyntaxError() saying why
    // and SyntaxErrorAt() where. Positions of what came before are kept.
    bool Scan(std::string_view text);

    const std::string& SyntaxError() const { return _error; }
    Position SyntaxErrorAt() const { return PositionOf(_errorAt); }
    const std::vector<DuplicateKey>& DuplicateKeys() const { return _duplicates; }

    // Where the value at path starts; for a path that is not in the text
    // (a missing key), where its nearest enclosing value starts.
    Position Find(const std::string& path) const;

    // The JSON path one level up: "a.b[2]" -> "a.b", "a" -> "(top)".
    static std::string Parent(const std::string& path);

private:
    friend class JsonScanner;
    Position PositionOf(std::size_t offset) const;
    // Moves p past byte i of the text.
    void Advance(Position& p, std::size_t i) const;

    // Runs the scanner again, noting where each value starts.
    void Record() const;

    static constexpr std::size_t kCheckpoint = 1024;
    mutable std::vector<Position> _checkpoints;  // where byte k * kCheckpoint is

    std::string _text;
    bool _recorded = false;  // _valueAt and _duplicates are filled
    std::map<std::string, std::size_t, std::less<>> _valueAt;
    std::vector<DuplicateKey> _duplicates;
    std::string _error;
    std::size_t _errorAt = 0;
};
