/*
 * Checks the structure of a JSON text and finds the line and column of a value from its path. Scan
 * copies the text and runs JsonScanner over it once without recording; the scanner writes its
 * first fault straight into the JsonSource. A second, recording run happens only when a key was
 * repeated or Find is first asked, and fills the table from path to byte offset. Find looks a path
 * up there, climbing to its parents when it is absent, and PositionOf turns the offset into a line
 * and column.
 */
#include "src/content/JsonSource.h"

#include <algorithm>
#include <cctype>

#include "engine/storage/Json.h"

using Engine::JsonPath;

// A recursive descent over the text that stops at the first fault and, when
// asked to record, notes where each value starts. It checks structure only;
// ParseJson stays the judge of everything else (escapes in full, UTF-8,
// number ranges).
class JsonScanner {
public:
    JsonScanner(std::string_view text, JsonSource& out, bool record)
        : _text(text), _out(out), _record(record) {}

    bool Run() {
        // A leading byte order mark is three bytes and belongs to no value, so scanning starts
        // after it.
        if (_text.substr(0, 3) == "\xEF\xBB\xBF") _at = 3;
        // The whole text is searched before anything is scanned. From here on a '\0' from Peek can
        // only mean the end of the text, which the scanning methods rely on.
        const std::size_t nul = _text.find('\0');
        if (nul != std::string_view::npos)
            return Fail(nul,
                        "a NUL byte; a content file is text, and nothing after it would be read");
        SkipSpace();
        if (Failed()) return false;
        if (_at >= _text.size())
            return Fail(_at, "the file is empty; it must hold one JSON object");
        if (!Value(JsonPath(), 0)) return false;
        SkipSpace();
        if (Failed()) return false;
        if (_at < _text.size()) {
            return Fail(_at, _text[_at] == ','
                                 ? "a comma after the end of the document"
                                 : "more text after the end of the document; it holds one value");
        }
        return true;
    }

private:
    bool Failed() const { return !_out._error.empty(); }
    // Keeps only the first fault, so a caller further up cannot cover the precise message with a
    // vaguer one. It returns false so that a method can report and give up in one statement.
    bool Fail(std::size_t at, std::string message) {
        if (_out._error.empty()) {
            _out._error = std::move(message);
            _out._errorAt = at;
        }
        return false;
    }
    // The character at, whole (a UTF-8 sequence), for quoting.
    std::string CharAt(std::size_t at) const {
        // The lead byte tells the length: 0xC3 starts two bytes, 0xE2 three, 0xF0 four. ASCII and
        // a stray continuation byte count as one, and substr cuts a sequence that the end of the
        // text breaks off.
        const unsigned char c = static_cast<unsigned char>(_text[at]);
        const std::size_t length = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        const std::string piece(_text.substr(at, length));
        // Invalid bytes come back replaced, never raw.
        return Engine::Excerpt(piece, 1);
    }
    char Peek() const { return _at < _text.size() ? _text[_at] : '\0'; }
    bool AtEnd() const { return _at >= _text.size(); }

    // Returns nothing, yet it can fail on a comment; that is why each call is followed by a test
    // of Failed(). Without the test the caller would go on at the '/' as if it were the next
    // token.
    void SkipSpace() {
        while (_at < _text.size()) {
            const char c = _text[_at];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++_at;
            } else if (c == '/' && _at + 1 < _text.size() &&
                       (_text[_at + 1] == '/' || _text[_at + 1] == '*')) {
                Fail(_at, "a comment; JSON has none (remove it, or say it in a string)");
                return;
            } else {
                return;
            }
        }
    }

    // Expects _at on the first character of the value, with spaces already skipped, and on success
    // leaves it just past the value. The top value has depth 0 and each nesting adds one; the
    // limit also bounds the recursion, and so the stack, on deeply nested input.
    bool Value(const JsonPath& path, int depth) {
        if (depth > Engine::kMaxJsonDepth)
            return Fail(_at,
                        "nested deeper than " + std::to_string(Engine::kMaxJsonDepth) + " levels");
        // Noted before going into the value, so that when a fault lies deeper inside, the objects
        // and arrays around it still have their positions.
        if (_record) _out._valueAt.emplace(path.ToString(), _at);
        const char c = Peek();
        if (c == '{') return Object(path, depth);
        if (c == '[') return Array(path, depth);
        if (c == '"') return String();
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) return Number();
        if (c == '\'') return Fail(_at, "a string in single quotes; JSON strings use \"double\"");
        if (std::isalpha(static_cast<unsigned char>(c))) return Word();
        if (c == '}' || c == ']')
            return Fail(_at, std::string("a value is missing before '") + c + "'");
        if (c == ',') return Fail(_at, "a value is missing before ','");
        if (c == '+' || c == '.')
            return Fail(_at, "a number as JSON writes it: no leading '+' or '.' (0.5, not .5)");
        // At the end Peek gave '\0', which matches none of the cases above, so the end of the file
        // is told apart here from a character that fits nowhere.
        if (AtEnd()) return Fail(_at, "the file ends where a value should be");
        return Fail(_at, "unexpected character '" + CharAt(_at) + "' where a value should be");
    }

    // Starts on the '{' and ends past the matching '}'. Each turn of the loop reads one key, its
    // ':' and its value, then needs a '}' to finish or a ',' to go round again. The keys map holds
    // views of the text and, for each key, the offset of its first value.
    bool Object(const JsonPath& path, int depth) {
        const std::size_t open = _at++;
        std::map<std::string_view, std::size_t> keys;
        SkipSpace();
        if (Failed()) return false;
        if (Peek() == '}') {
            ++_at;
            return true;
        }
        for (;;) {
            if (AtEnd()) return Unclosed(open, '{');
            const char c = Peek();
            if (c == '\'') return Fail(_at, "a key in single quotes; JSON keys use \"double\"");
            if (c != '"') {
                if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
                    return Fail(_at, "a key without quotes; write it in \"double quotes\"");
                return Fail(_at, "unexpected '" + CharAt(_at) + "' where a \"key\" should be");
            }
            std::string_view key;
            if (!String(&key)) return false;
            SkipSpace();
            if (Failed()) return false;
            if (Peek() != ':')
                return Fail(_at, "a ':' is missing after the key \"" + Engine::Excerpt(key) + "\"");
            ++_at;
            SkipSpace();
            if (Failed()) return false;
            // Paths are built only for a recording run; a checking run passes an empty one along
            // and spares the string work for each member.
            const JsonPath member = _record ? path.Key(key) : JsonPath();
            auto [first, added] = keys.emplace(key, _at);
            if (!added) {
                // A repeated key is no fault and scanning goes on. In {"a":1,"a":2} the values
                // start at offsets 5 and 11: 5 goes to _duplicateFirst, and the path's entry is
                // erased so that Value can enter 11, since emplace would keep the old offset. A
                // third "a" would again report 5 as the first.
                sawDuplicate = true;
                if (_record) {
                    _out._duplicates.push_back({member.ToString(), {}});
                    _duplicateFirst.push_back(first->second);
                    // The later value is what the parser keeps; point at it.
                    _out._valueAt.erase(member.ToString());
                }
            }
            if (!Value(member, depth + 1)) return false;
            SkipSpace();
            if (Failed()) return false;
            if (Peek() == '}') {
                ++_at;
                return true;
            }
            if (Peek() == ',') {
                // The comma's offset is kept because it proves wrong only once the bracket after
                // it is seen, and the message should point at the comma.
                const std::size_t comma = _at++;
                SkipSpace();
                if (Failed()) return false;
                if (Peek() == '}') return Fail(comma, "a trailing comma before '}'; remove it");
                continue;
            }
            // The end is tested before the guesses below, so that a cut-off file is reported as
            // unclosed and not as a missing comma.
            if (AtEnd()) return Unclosed(open, '{');
            if (Peek() == '"') return Fail(_at, "a comma is missing before this key");
            if (Peek() == ']') return Fail(_at, "']' closes an object; it needs '}'");
            return Fail(_at, "a ',' or '}' should follow the value");
        }
    }

    // Works like Object, with the running index in place of a key: the third entry of "list" gets
    // the path "list[2]". After a comma the loop goes round, where the end of the text is caught
    // before Value is called.
    bool Array(const JsonPath& path, int depth) {
        const std::size_t open = _at++;
        SkipSpace();
        if (Failed()) return false;
        if (Peek() == ']') {
            ++_at;
            return true;
        }
        for (std::size_t i = 0;; ++i) {
            if (AtEnd()) return Unclosed(open, '[');
            if (!Value(_record ? path.Index(i) : path, depth + 1)) return false;
            SkipSpace();
            if (Failed()) return false;
            if (Peek() == ']') {
                ++_at;
                return true;
            }
            if (Peek() == ',') {
                const std::size_t comma = _at++;
                SkipSpace();
                if (Failed()) return false;
                if (Peek() == ']') return Fail(comma, "a trailing comma before ']'; remove it");
                continue;
            }
            if (AtEnd()) return Unclosed(open, '[');
            if (Peek() == '}') return Fail(_at, "'}' closes an array; it needs ']'");
            if (Peek() == ':') return Fail(_at, "a ':' in an array; a key belongs in an {object}");
            return Fail(_at, "a comma is missing between two entries of the array");
        }
    }

    // The fault is placed where the text ran out, while the message names the opening bracket,
    // which may be far above. PositionOf can be called in the middle of a scan because it needs
    // only the text, which is set before scanning starts.
    bool Unclosed(std::size_t open, char bracket) {
        const JsonSource::Position p = _out.PositionOf(open);
        return Fail(_at, std::string("the file ends before the '") + bracket + "' of line " +
                             std::to_string(p.line) + ", column " + std::to_string(p.column) +
                             " is closed");
    }

    // Starts on the opening quote and ends past the closing one. The text given to out is a view
    // without the quotes and with its escapes undecoded: for "ab" opened at offset 4 the closing
    // quote is at 7, so it takes two bytes from 5.
    bool String(std::string_view* out = nullptr) {
        const std::size_t open = _at++;
        while (_at < _text.size()) {
            const char c = _text[_at];
            if (c == '"') {
                if (out) *out = _text.substr(open + 1, _at - open - 1);
                ++_at;
                return true;
            }
            // Reported at the opening quote, since the missing one belongs somewhere on that line.
            // Stopping here also keeps one lost quote from swallowing the lines below it.
            if (c == '\n' || c == '\r')
                return Fail(open,
                            "a string that runs past the end of its line: close it with '\"' "
                            "(or write a line break as \\n)");
            if (static_cast<unsigned char>(c) < 0x20)
                return Fail(_at, "a control character inside a string; write it as an escape");
            if (c == '\\') {
                const char e = _at + 1 < _text.size() ? _text[_at + 1] : '\0';
                if (std::string_view("\"\\/bfnrtu").find(e) == std::string_view::npos || e == 0)
                    return Fail(_at, "an unknown escape '\\" + std::string(1, e) +
                                         "' in a string; a backslash itself is written \\\\");
                _at += 2;
                continue;
            }
            ++_at;
        }
        return Fail(open, "a string that is never closed; a '\"' is missing");
    }

    // Follows JSON's grammar in order: sign, whole part, fraction, exponent, as in -0.5e+3. Faults
    // point at the start of the number. It stops at the first character that cannot belong, so in
    // 12x it accepts 12 and the caller then complains about the x.
    bool Number() {
        const std::size_t start = _at;
        if (Peek() == '-') ++_at;
        if (!std::isdigit(static_cast<unsigned char>(Peek())))
            return Fail(start, "a '-' without a number after it");
        if (Peek() == '0' && _at + 1 < _text.size() &&
            std::isdigit(static_cast<unsigned char>(_text[_at + 1])))
            return Fail(start, "a number with a leading zero; JSON writes 7, not 07");
        while (std::isdigit(static_cast<unsigned char>(Peek()))) ++_at;
        if (Peek() == '.') {
            ++_at;
            if (!std::isdigit(static_cast<unsigned char>(Peek())))
                return Fail(start, "a number ending in '.'; write 1.0 or 1");
            while (std::isdigit(static_cast<unsigned char>(Peek()))) ++_at;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++_at;
            if (Peek() == '+' || Peek() == '-') ++_at;
            if (!std::isdigit(static_cast<unsigned char>(Peek())))
                return Fail(start, "a number with an empty exponent");
            while (std::isdigit(static_cast<unsigned char>(Peek()))) ++_at;
        }
        return true;
    }

    // Takes the whole run of letters, digits and '_' before judging it, so that "nullable" is not
    // read as null with rubbish after it. A wrong case such as True gets its own hint; other words
    // are quoted, cut to an excerpt.
    bool Word() {
        const std::size_t start = _at;
        while (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_') ++_at;
        const std::string_view word = _text.substr(start, _at - start);
        if (word == "true" || word == "false" || word == "null") return true;
        std::string lower(word);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "true" || lower == "false" || lower == "null")
            return Fail(start, "'" + std::string(word) + "' is written " + lower + " in JSON");
        return Fail(start, "the word '" + Engine::Excerpt(word, 40) +
                               "' without quotes; a text value is written in \"double quotes\"");
    }

public:
    // Runs parallel to _out._duplicates, one offset for each entry; Record turns them into
    // positions after the scan.
    std::vector<std::size_t> _duplicateFirst;
    bool sawDuplicate = false;

private:
    // A view of the JsonSource's own copy, so that copy must not change while the scanner is in
    // use.
    std::string_view _text;
    JsonSource& _out;
    const bool _record;
    std::size_t _at = 0;
};

// The argument is copied first and the scanner reads the copy, because later questions go back to
// it after the caller's text may be gone. All results of an earlier text are dropped, the
// checkpoints too, as they hold for one text only. Repeated keys do not make the result false, but
// they are recorded at once so that the list of duplicates is complete on return.
bool JsonSource::Scan(std::string_view text) {
    _text = std::string(text);
    _valueAt.clear();
    _duplicates.clear();
    _checkpoints.clear();
    _recorded = false;
    _error.clear();
    _errorAt = 0;
    // Most files are fine and most of their positions are never asked for:
    // the first pass only checks, and the positions are taken when needed.
    JsonScanner scanner(_text, *this, false);
    const bool ok = scanner.Run();
    if (scanner.sawDuplicate) Record();
    return ok;
}

// Runs the scanner again over the same text, this time noting paths. The old error has to be
// cleared first: with it still set, Failed() would end the run at its first test and leave the
// table empty. In a faulty text the table covers the values begun before the fault.
void JsonSource::Record() const {
    // The tables are a cache of the text, filled on the first question.
    auto& self = const_cast<JsonSource&>(*this);
    self._recorded = true;
    self._valueAt.clear();
    self._duplicates.clear();
    // The same text gives the same fault again, at the same place.
    self._error.clear();
    JsonScanner scanner(_text, self, true);
    scanner.Run();
    for (std::size_t i = 0; i < _duplicates.size(); ++i)
        self._duplicates[i].first = PositionOf(scanner._duplicateFirst[i]);
}

// Moves p from the place of byte i to that of byte i + 1. Columns count characters, not bytes: the
// continuation bytes of UTF-8 (10xxxxxx) add nothing, so a two-byte "é" moves the column by one.
void JsonSource::Advance(Position& p, std::size_t i) const {
    const unsigned char c = static_cast<unsigned char>(_text[i]);
    if (c == '\n') {
        ++p.line;
        p.column = 1;
    } else if ((c & 0xC0) != 0x80 && !(i == 0 && _text.compare(0, 3, "\xEF\xBB\xBF") == 0)) {
        // A byte order mark is no column.
        ++p.column;
    }
}

JsonSource::Position JsonSource::PositionOf(std::size_t offset) const {
    if (_checkpoints.empty()) {
        // Where every kCheckpoint-th byte sits, so that placing a problem
        // costs a short walk however large the file and however many the
        // problems.
        Position p;
        for (std::size_t i = 0; i < _text.size(); ++i) {
            if (i % kCheckpoint == 0) _checkpoints.push_back(p);
            Advance(p, i);
        }
        if (_checkpoints.empty()) return {};
    }
    // An offset just past the text is valid, as faults at the end use it. If the text is exactly
    // two checkpoints long, that offset divides to 2 while only entries 0 and 1 exist, so the last
    // entry is used and the walk covers the rest.
    offset = std::min(offset, _text.size());
    const std::size_t first = std::min(offset / kCheckpoint, _checkpoints.size() - 1);
    Position p = _checkpoints[first];
    for (std::size_t i = first * kCheckpoint; i < offset; ++i) Advance(p, i);
    return p;
}

// Cuts the last step off a path: "_messages[1].message[0].Type" becomes "_messages[1].message[0]",
// then "_messages[1].message", then "_messages[1]", then "_messages" and at last the top. The top
// is its own parent, so Find has to test for it to stop.
std::string JsonSource::Parent(const std::string& path) {
    if (path.empty() || path == JsonPath().ToString()) return JsonPath().ToString();
    if (path.back() == ']') {
        // "[3]" or "[\"odd key\"]": from the matching '['.
        std::size_t open = path.rfind('[');
        // A quoted key may itself contain '[', as in a["x[1"], where a plain search from the end
        // would cut inside the key. Looking for the bracket together with its quote finds the
        // right one and leaves "a".
        if (path.size() >= 2 && path[path.size() - 2] == '"') {
            open = path.rfind("[\"", path.size() - 2);
        }
        if (open == std::string::npos || open == 0) return JsonPath().ToString();
        return path.substr(0, open);
    }
    const std::size_t dot = path.find_last_of(".]");
    if (dot == std::string::npos) return JsonPath().ToString();
    return path.substr(0, path[dot] == '.' ? dot : dot + 1);
}

// A path that is not in the text, such as that of a missing field, is placed at its nearest
// enclosing value: for an absent "message[0].Type" that is where "message[0]" starts. The climb
// ends at the top or after 1000 steps, and a default position is returned when nothing was found.
JsonSource::Position JsonSource::Find(const std::string& path) const {
    if (!_recorded) Record();
    std::string at = path;
    for (int guard = 0; guard < 1000; ++guard) {
        auto it = _valueAt.find(at);
        if (it != _valueAt.end()) return PositionOf(it->second);
        if (at == JsonPath().ToString()) break;
        at = Parent(at);
    }
    return {};
}
