/*
 * Turns a folder of JSON files into the records of a ContentSet, gathering problems in a list
 * instead of stopping at the first one. Loading takes two passes over the files. The first reads
 * and parses them and makes an empty record by file kind; the second fills those records through a
 * FileReader, so an id resolves whichever file comes first. A field that is absent or of the wrong
 * JSON type keeps the value its record started with. Problems carry a JSON path while reading goes
 * on, and the list is handed to the set's Locate once both passes are done.
 */
#include "src/content/ContentLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <limits>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Utf16.h"
#include "engine/storage/ImageSize.h"
#include "engine/storage/Json.h"

using Json = nlohmann::json;
using Engine::JsonPath;

// Line and column are raised to at least 1, so a problem that has no position, such as one about a
// missing file, prints as "FILE:1:1: error: ..." and keeps the shape of the others.
std::string FormatProblem(const ContentProblem& problem) {
    const char* level = problem.severity == ProblemSeverity::Error ? "error" : "warning";
    return problem.file + ":" + std::to_string(std::max(problem.line, 1)) + ":" +
           std::to_string(std::max(problem.column, 1)) + ": " + level + ": " + problem.path + ": " +
           problem.message;
}

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
    // negative values, which the bytes of UTF-8 text beyond ASCII would be where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Edits (insert, delete, replace, swap of neighbours) from a to b.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    const std::size_t n = a.size(), m = b.size();
    // d[i][j] holds the cost of turning the first i bytes of a into the first j bytes of b, hence
    // the extra row and column for the empty prefixes.
    std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
    // Against an empty text the cost is the length: i deletions down this column, j insertions
    // along the row below.
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            // The cheapest of deleting a's last byte, inserting b's last byte, or replacing one by
            // the other, which is free when they are equal.
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // Swapped neighbours cost one edit, not two replacements: for "ab" and "ba" at i = 2,
            // j = 2 both crossed pairs match, so the cell becomes d[0][0] + 1 = 1. The i > 1 and j
            // > 1 tests keep the indices from going below zero.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

}  // namespace

// Returns a phrase that starts with "; " so it can be appended to a message as it is, or an empty
// string when no candidate is near enough.
std::string DidYouMean(std::string_view wrong, const std::vector<std::string>& candidates) {
    // Long inputs are no typo of a short name, and would cost a big table.
    if (wrong.empty() || wrong.size() > 200) return "";
    const std::string w = Lower(wrong);
    std::string best;
    std::size_t bestDistance = std::string::npos;
    for (const std::string& c : candidates) {
        // Both sides are lowered first, so a name that is wrong just in its case has distance 0
        // and is suggested. The candidate itself is quoted with its own case.
        const std::size_t d = EditDistance(w, Lower(c));
        // The strict comparison lets the first of several equally near candidates win, so the
        // order of the list decides ties.
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    // A third of the input's length, held between 1 and 3: "Tpye" has 4 letters and may differ by
    // 1, which the swap to "Type" just meets; 6 letters allow 2, and 9 or more allow 3.
    const std::size_t allowed = std::max<std::size_t>(1, std::min<std::size_t>(3, w.size() / 3));
    if (best.empty() || bestDistance > allowed) return "";
    return "; did you mean `" + best + "`?";
}

// Warnings do not count, and an empty list has no errors.
bool HasErrors(const std::vector<ContentProblem>& problems) {
    for (const auto& p : problems) {
        if (p.severity == ProblemSeverity::Error) return true;
    }
    return false;
}

namespace {

// The phrases are worded to follow "found " in a message. The parser stores 1.0 as a float, so it
// is described as a number with a fraction although its value is whole.
const char* Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number with a fraction";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

// Authored text quoted in a problem: an excerpt, however long the text.
std::string Number(double value) {
    // %g gives at most six significant digits and drops trailing zeros, so limits read naturally
    // in messages: 0.001, 10, 5000, and 1e+39 for a huge value. The longest result is well under
    // 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Dumping the excerpt as a JSON string adds the quotes and escapes line breaks, so a quoted text
// cannot split a problem over two lines. The replace handler matters because dump otherwise throws
// on invalid UTF-8.
std::string Quote(std::string_view text) {
    return Json(Engine::Excerpt(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

template <std::size_t N>
std::string JoinNames(const std::array<const char*, N>& names) {
    std::string out;
    for (std::size_t i = 0; i < N; ++i) {
        if (i) out += ", ";
        out += names[i];
    }
    return out;
}

// Emoji are pictures: text of plain letters, digits or spaces (other than a
// keycap, 1️⃣) is a name typed where the emoji should be, and shows as text.
bool LooksLikeEmoji(std::string_view utf8) {
    // UTF-16 units make the tests below short: a character outside the basic plane arrives as two
    // units from 0xD800 up, for instance U+1F431 as D83D DC31.
    const std::u16string units = Engine::Utf8ToUtf16(utf8);
    bool picture = false;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        if (c < 0x80) {
            // A plain digit or sign is accepted when U+20E3 follows, directly or after the
            // variation selector U+FE0F. Other ASCII makes the whole text fail, so "cat" is
            // refused at its first letter.
            const bool keycap =
                i + 1 < units.size() &&
                (units[i + 1] == 0x20E3 ||
                 (units[i + 1] == 0xFE0F && i + 2 < units.size() && units[i + 2] == 0x20E3));
            if (!keycap) return false;
            continue;
        }
        // The signs © and ® lie below 0x2000 and are therefore named one by one. A letter such as
        // é (0xE9) neither sets the flag nor ends the loop, so a text made up of such letters
        // still comes out false.
        if (c >= 0xD800 || (c >= 0x2000 && c != 0x200D && c != 0xFE0F && c != 0xFE0E) ||
            c == 0xA9 || c == 0xAE)
            picture = true;
    }
    // At least one picture unit must have been seen, so an empty text is no emoji either.
    return picture;
}

// Reads the fields of one file, reporting every problem with its JSON path.
class FileReader {
public:
    // The reader keeps references to the problem list and the asset store and a pointer to the
    // ids, so all three must outlive it. Without ids it still works, but an unresolved reference
    // gets no suggestion.
    FileReader(std::string file, std::vector<ContentProblem>& problems, Engine::AssetStore& assets,
               const std::vector<std::string>* ids = nullptr)
        : _file(std::move(file)), _problems(problems), _assets(assets), _ids(ids) {}

    const std::string& File() const { return _file; }

    // Records the problem and returns; stopping is up to the caller. The readers below write
    // "return Error(...)" to do both at once, which C++ allows in a void function.
    void Error(const JsonPath& at, std::string message) {
        Add(ProblemSeverity::Error, at, std::move(message));
    }
    void Warning(const JsonPath& at, std::string message) {
        Add(ProblemSeverity::Warning, at, std::move(message));
    }

    // False just when the value is no object at all. Unknown fields are warnings and do not stop
    // the reading. The list of known names must match the fields the caller then reads: a field
    // read but not listed would still be reported as ignored.
    bool ExpectObject(const Json& value, const JsonPath& at,
                      std::initializer_list<std::string_view> known) {
        if (!value.is_object()) {
            Error(at, std::string("expected an object, found ") + Describe(value));
            return false;
        }
        for (const auto& [key, item] : value.items()) {
            bool isKnown = false;
            for (std::string_view k : known) isKnown = isKnown || k == key;
            if (!isKnown) {
                Warning(at.Key(key),
                        "unknown field (ignored)" +
                            DidYouMean(key, std::vector<std::string>(known.begin(), known.end())));
            }
        }
        return true;
    }

    // Present and of the right JSON type; missing fields keep their defaults.
    const Json* Field(const Json& obj, std::string_view key) const {
        // The result points into the document and is valid as long as that is. A field written as
        // null counts as present: it yields a pointer to a null value, not nullptr, and callers
        // rely on the difference.
        auto it = obj.find(std::string(key));
        return it == obj.end() ? nullptr : &*it;
    }

    void ReadString(const Json& obj, const JsonPath& at, std::string_view key,
                    std::u16string& out) {
        const Json* v = Field(obj, key);
        if (!v) return;
        if (!v->is_string()) return TypeError(at.Key(key), "a string", *v);
        // Converted before it is measured, because the length limit counts UTF-16 units and not
        // UTF-8 bytes.
        std::u16string text = Engine::Utf8ToUtf16(v->get_ref<const std::string&>());
        // A text over the limit leaves out as it was; it is not cut short.
        if (FitsOnScreen(text, at.Key(key))) out = std::move(text);
    }

    void ReadStringList(const Json& obj, const JsonPath& at, std::string_view key,
                        std::vector<std::u16string>& out) {
        // Good items are appended and bad ones dropped, so positions can shift: ["a", 5, "b"]
        // reports index 1 and yields the two texts "a" and "b".
        ReadArray(obj, at, key, [&](const Json& item, const JsonPath& itemAt) {
            if (!item.is_string()) return TypeError(itemAt, "a string", item);
            std::u16string text = Engine::Utf8ToUtf16(item.get_ref<const std::string&>());
            if (FitsOnScreen(text, itemAt)) out.push_back(std::move(text));
        });
    }

    // False, with an error, for a text too long for the game to show.
    bool FitsOnScreen(const std::u16string& text, const JsonPath& at) {
        // The limit itself still fits. An emoji outside the basic plane counts as two units.
        if (text.size() <= kMaxContentTextUnits) return true;
        Error(at, "a text of " + std::to_string(text.size()) + " characters, more than the " +
                      std::to_string(kMaxContentTextUnits) + " the game can show; shorten it");
        return false;
    }

    void ReadInt(const Json& obj, const JsonPath& at, std::string_view key, int& out) {
        const Json* v = Field(obj, key);
        if (!v) return;
        // Numbers written with a fraction are refused even when whole, so 3.0 is a type error and
        // is not rounded.
        if (!v->is_number_integer()) return TypeError(at.Key(key), "an integer", *v);
        // The parser keeps non-negative integers as unsigned, and they are compared that way
        // first. Read as signed, 18446744073709551615 would turn into -1 and seem to fit. Negative
        // numbers take the signed branch, where the lower bound matters.
        bool fits = v->is_number_unsigned()
                        ? v->get<std::uint64_t>() <=
                              static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                        : v->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                              v->get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) return Error(at.Key(key), "integer out of the 32-bit range");
        out = static_cast<int>(v->get<std::int64_t>());
    }

    // Numbers past the float range (1e39) are errors, not infinities.
    void ReadFloat(const Json& obj, const JsonPath& at, std::string_view key, float& out) {
        const Json* v = Field(obj, key);
        if (!v) return;
        if (!v->is_number()) return TypeError(at.Key(key), "a number", *v);
        const double value = v->get<double>();
        // Compared as double, before the conversion, because a value beyond the float range cannot
        // be converted meaningfully. The absolute value covers both signs.
        if (std::fabs(value) > std::numeric_limits<float>::max())
            return Error(at.Key(key), "too large a number, found " + Number(value));
        out = static_cast<float>(value);
    }

    // A number from min to max inclusive; anything else is an error naming the range.
    void ReadFloatIn(const Json& obj, const JsonPath& at, std::string_view key, double min,
                     double max, float& out, const char* unit = "") {
        const Json* v = Field(obj, key);
        if (!v) return;
        if (!v->is_number()) return TypeError(at.Key(key), "a number", *v);
        const double value = v->get<double>();
        // Written as a negated range test, so a NaN, which fails both comparisons, would be
        // refused as well. Both ends are allowed: with the range 0 to 10 and unit " seconds", 10
        // is stored, while 12 gives "must be from 0 to 10 seconds, found 12" and out keeps its
        // value.
        if (!(value >= min && value <= max)) {
            return Error(at.Key(key), "must be from " + Number(min) + " to " + Number(max) + unit +
                                          ", found " + Number(value));
        }
        out = static_cast<float>(value);
    }

    void ReadBool(const Json& obj, const JsonPath& at, std::string_view key, bool& out) {
        const Json* v = Field(obj, key);
        if (!v) return;
        if (!v->is_boolean()) return TypeError(at.Key(key), "true or false", *v);
        out = v->get<bool>();
    }

    // The position of a name in the array becomes the enum value. The array must therefore list
    // the names in the order of the enumerators, and those must count up from 0 without gaps;
    // inserting a name in one place but not the other shifts the meaning of the later ones.
    template <typename E, std::size_t N>
    void ReadEnum(const Json& obj, const JsonPath& at, std::string_view key, const char* typeName,
                  const std::array<const char*, N>& names, E& out) {
        const Json* v = Field(obj, key);
        if (!v) return;
        if (!v->is_string())
            return TypeError(at.Key(key), std::string("the name of a ") + typeName, *v);
        const std::string& name = v->get_ref<const std::string&>();
        for (std::size_t i = 0; i < N; ++i) {
            // The match is exact, case included. A name that differs only in case is an error,
            // though one that comes with a suggestion.
            if (name == names[i]) {
                out = static_cast<E>(i);
                return;
            }
        }
        const std::string suggestion =
            DidYouMean(name, std::vector<std::string>(names.begin(), names.end()));
        // A suggestion already starts with "; did you mean", so it is joined directly and the full
        // list follows in brackets; otherwise the list alone is the hint.
        Error(at.Key(key),
              std::string("unknown ") + typeName + " " + Quote(name) +
                  (suggestion.empty() ? "; expected one of " + JoinNames(names)
                                      : suggestion + " (one of " + JoinNames(names) + ")"));
    }

    // null reads as none.
    void ReadSpriteValue(const Json& v, const JsonPath& at, const Engine::Sprite*& out) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!v.is_string())
            return TypeError(at, "a sprite name (\"emoji:...\" or \"image:...\")", v);
        const std::string& name = v.get_ref<const std::string&>();
        // This parse serves to get a reason for the message. The sprite that is kept comes from
        // the asset store below.
        Engine::Sprite parsed;
        std::string reason;
        if (!Engine::AssetStore::ParseSpriteName(name, parsed, reason)) {
            return Error(at, "bad sprite name " + Quote(name) + ": " + reason);
        }
        // The record stores the pointer the asset store returns and makes no copy of the sprite.
        const Engine::Sprite* sprite = _assets.GetSprite(name);
        if (!sprite) return Error(at, "bad sprite name " + Quote(name));
        // The name can be well formed and still wrong: "emoji:cat" parses, but would show the word
        // instead of a picture.
        if (sprite->kind == Engine::SpriteKind::Emoji && !LooksLikeEmoji(sprite->emoji)) {
            return Error(at, Quote(name) +
                                 " is no emoji: after \"emoji:\" put the emoji itself (like "
                                 "\"emoji:🐱\"); pictures are \"image:PATH\"");
        }
        if (sprite->kind == Engine::SpriteKind::Image) {
            std::string file = _assets.ResolvePath(*sprite);
            std::string why;
            // A file that is not found or fails the size check is an error but does not return, so
            // the sprite is still set. A list then keeps this entry in its place, and the later
            // entries keep their positions.
            if (!Engine::PathExists(file))
                Error(at, "image file not found: " + file);
            else if (!Engine::CheckImageSize(file, why))
                Error(at, why);
        }
        out = sprite;
    }

    void ReadSprite(const Json& obj, const JsonPath& at, std::string_view key,
                    const Engine::Sprite*& out) {
        if (const Json* v = Field(obj, key)) ReadSpriteValue(*v, at.Key(key), out);
    }

    void ReadSpriteList(const Json& obj, const JsonPath& at, std::string_view key,
                        std::vector<const Engine::Sprite*>& out) {
        ReadArray(obj, at, key, [&](const Json& item, const JsonPath& itemAt) {
            // Fresh for each item, so that a bad item cannot repeat the sprite of the one before
            // it.
            const Engine::Sprite* sprite = nullptr;
            ReadSpriteValue(item, itemAt, sprite);
            // No sprite has two causes. A bad name was already reported by ReadSpriteValue, but a
            // JSON null passes there as "none" and so needs its own error here.
            if (sprite)
                out.push_back(sprite);
            else if (item.is_null())
                Error(itemAt, "a sprite list cannot hold null");
        });
    }

    // Calls each with the item and its path, in file order. A missing or empty array makes no
    // call, and nothing clears what the target already holds, so the callbacks append to it.
    template <typename Each>
    void ReadArray(const Json& obj, const JsonPath& at, std::string_view key, Each each) {
        const Json* v = Field(obj, key);
        if (!v) return;
        if (!v->is_array()) return TypeError(at.Key(key), "an array", *v);
        for (std::size_t i = 0; i < v->size(); ++i) each((*v)[i], at.Key(key).Index(i));
    }

    // A reference by id to a record of folder; null reads as none.
    template <typename T>
    void ReadReference(const Json& obj, const JsonPath& at, std::string_view key,
                       std::string_view folder,
                       const std::function<const T*(std::string_view)>& find, const T*& out) {
        const Json* v = Field(obj, key);
        if (!v) return;
        const JsonPath here = at.Key(key);
        if (v->is_null()) {
            out = nullptr;
            return;
        }
        if (!v->is_string())
            return TypeError(here,
                             std::string("the id of a record in ") + std::string(folder) + "/", *v);
        const std::string& id = v->get_ref<const std::string&>();
        const std::string prefix = std::string(folder) + "/";
        // rfind with position 0 tests whether the id starts with the prefix. Checking the folder
        // before the lookup gives an id such as "alphabets/x" in a results field a message about
        // the folder rather than "no such record".
        if (id.rfind(prefix, 0) != 0) {
            return Error(here, "expected the id of a record in " + prefix + " (like \"" + prefix +
                                   "name\"), found " + Quote(id));
        }
        const T* record = find(id);
        if (!record) {
            std::string message = "no such record " + Quote(id);
            // "results/win.json" is answered with the rule about the ending, since a guess at the
            // spelling would hide the real mistake.
            if (id.size() > 5 && id.compare(id.size() - 5, 5, ".json") == 0) {
                message += " (ids are written without .json)";
            } else {
                std::vector<std::string> near;
                // Candidates are limited to the expected folder, so a record of another kind is
                // not suggested. Whole ids are compared and the prefix counts towards the length:
                // "results/wim" has 11 characters and may differ by 3 edits, so "results/win" is
                // found.
                for (const std::string& other : _ids ? *_ids : std::vector<std::string>()) {
                    if (other.rfind(prefix, 0) == 0) near.push_back(other);
                }
                message += " (no file " + id + ".json)" + DidYouMean(id, near);
            }
            return Error(here, message);
        }
        // Reached just for a record that was found. After an error the caller's earlier value
        // stays, which is why the callers start from a valid default.
        out = record;
    }

private:
    void TypeError(const JsonPath& at, const std::string& expected, const Json& found) {
        Error(at, "expected " + expected + ", found " + Describe(found));
    }

    void Add(ProblemSeverity severity, const JsonPath& at, std::string message) {
        // Only the path is known here. Line and column keep their defaults until LoadContent
        // passes the list to Locate.
        _problems.push_back({severity, _file, at.ToString(), std::move(message)});
    }

    // The name used in problems. It has to equal the name given to SetSource, since both come from
    // fileIn in LoadContent.
    std::string _file;
    std::vector<ContentProblem>& _problems;
    Engine::AssetStore& _assets;
    const std::vector<std::string>* _ids;  // every record id of the folder, for suggestions
};

// What the loader needs to resolve ids while filling records.
struct Lookups {
    // These are called while records are being filled, so the record one returns may still be
    // empty. Test the pointer and store it, but do not read the record's contents during loading.
    std::function<const AlphabetDictionary*(std::string_view)> alphabet;
    std::function<const ::EmojiesDictionary*(std::string_view)> emojiSet;
    std::function<const ResultMessageData*(std::string_view)> result;
    std::function<const LevelsData*(std::string_view)> levels;
};

void ReadColumn(FileReader& r, const Json& v, const JsonPath& at, LevelsData::Column& out) {
    if (!r.ExpectObject(v, at, {"Rows"})) return;
    r.ReadSpriteList(v, at, "Rows", out.Rows);
}

void ReadWords(FileReader& r, const Json& v, const JsonPath& at, LevelsData::Words& out) {
    if (!r.ExpectObject(
            v, at,
            {"Type", "_finalWord", "_setUpWord", "emojies", "RightEmoji", "chain", "Randomize"})) {
        return;
    }
    r.ReadEnum(v, at, "Type", "MessageType", kMessageTypeNames, out.Type);
    // The words sit behind getters and setters, so each is read through a local that starts with
    // the stored value. If the field is absent or refused, ReadString leaves the local alone and
    // the setter puts the same value back.
    std::u16string text = out.StoredFinalWord();
    r.ReadString(v, at, "_finalWord", text);
    out.SetFinalWord(text);
    text = out.StoredSetUpWord();
    r.ReadString(v, at, "_setUpWord", text);
    out.SetSetUpWord(text);
    r.ReadSpriteList(v, at, "emojies", out.emojies);
    r.ReadInt(v, at, "RightEmoji", out.RightEmoji);
    r.ReadArray(v, at, "chain", [&](const Json& item, const JsonPath& itemAt) {
        LevelsData::Column column;
        ReadColumn(r, item, itemAt, column);
        // Added even when its object was refused, so the chain has as many columns as the array
        // has items. The words and messages below are kept in the same way.
        out.chain.push_back(std::move(column));
    });
    r.ReadBool(v, at, "Randomize", out.Randomize);
}

void ReadMessage(FileReader& r, const Json& v, const JsonPath& at, LevelsData::Message& out) {
    if (!r.ExpectObject(
            v, at, {"message", "finalMessage", "_words", "answer", "answers", "answerPicture"}))
        return;
    r.ReadArray(v, at, "message", [&](const Json& item, const JsonPath& itemAt) {
        LevelsData::Words words;
        ReadWords(r, item, itemAt, words);
        out.message.push_back(std::move(words));
    });
    // Tests for presence alone. A reply of the wrong type, null included, is reported by
    // ReadString, so the two errors do not come together.
    if (!r.Field(v, "finalMessage")) {
        r.Error(at.Key("finalMessage"),
                "missing; each message needs the player's reply, which its puzzles reveal word by "
                "word");
    }
    r.ReadString(v, at, "finalMessage", out.finalMessage);
    r.ReadStringList(v, at, "_words", out._words);
    r.ReadString(v, at, "answer", out.answer);
    r.ReadStringList(v, at, "answers", out.answers);
    r.ReadSprite(v, at, "answerPicture", out.answerPicture);
}

void ReadConversation(FileReader& r, const Json& doc, const Lookups& find, LevelsData& out) {
    // An empty path stands for the root of the document; the paths of the fields are built from it
    // with Key and Index.
    const JsonPath top;
    if (!r.ExpectObject(doc, top,
                        {"nickName", "avatar", "_messages", "resultMessage", "_levelsDictinary",
                         "EmojiesDictionary"})) {
        return;
    }
    r.ReadString(doc, top, "nickName", out.nickName);
    r.ReadSprite(doc, top, "avatar", out.avatar);
    r.ReadArray(doc, top, "_messages", [&](const Json& item, const JsonPath& itemAt) {
        LevelsData::Message message;
        ReadMessage(r, item, itemAt, message);
        out.AddMessage(std::move(message));
    });
    r.ReadReference<ResultMessageData>(doc, top, "resultMessage", "results", find.result,
                                       out.resultMessage);
    // The same pattern as for the words: start from the current value, let the reference replace
    // it if it resolves, then write it back.
    const AlphabetDictionary* alphabet = out.LevelsDictinary();
    r.ReadReference<AlphabetDictionary>(doc, top, "_levelsDictinary", "alphabets", find.alphabet,
                                        alphabet);
    out.SetLevelsDictinary(alphabet);
    r.ReadReference<::EmojiesDictionary>(doc, top, "EmojiesDictionary", "emoji_sets", find.emojiSet,
                                         out.EmojiesDictionary);
}

void ReadAlphabet(FileReader& r, const Json& doc, AlphabetDictionary& out) {
    const JsonPath top;
    if (!r.ExpectObject(doc, top, {"_alphabet", "_levelCategory"})) return;
    std::vector<AlphabetDictionary::Letter> letters;
    r.ReadArray(doc, top, "_alphabet", [&](const Json& item, const JsonPath& at) {
        // An entry that is no object is dropped, whereas an entry with a bad letter is still added
        // below along with its emoji.
        if (!r.ExpectObject(item, at, {"letter", "emoji"})) return;
        AlphabetDictionary::Letter letter;
        std::u16string text;
        if (!r.Field(item, "letter")) {
            r.Error(at.Key("letter"), "missing; every entry names its letter");
        } else {
            // Remembered so that a value of the wrong type gets just the type error from
            // ReadString and not a second one about its length.
            bool typed = r.Field(item, "letter")->is_string();
            r.ReadString(item, at, "letter", text);
            // Counted in UTF-16 units: an empty text has 0, and a base letter followed by a
            // combining accent has 2, so both are refused. One precomposed accented letter has 1
            // and passes.
            if (typed && text.size() != 1) {
                r.Error(at.Key("letter"), "a letter is one character (one UTF-16 unit), found " +
                                              Quote(Engine::Utf16ToUtf8(text)));
            } else if (typed) {
                letter.letter = text[0];
            }
        }
        std::vector<const Engine::Sprite*> sprites;
        r.ReadSpriteList(item, at, "emoji", sprites);
        letter.SetEmoji(std::move(sprites));
        letters.push_back(std::move(letter));
    });
    // Called even when the field is absent, in which case the alphabet is set to an empty list.
    out.SetAlphabet(std::move(letters));
    LevelCategories category = out.LevelCategory();
    r.ReadEnum(doc, top, "_levelCategory", "LevelCategories", kLevelCategoriesNames, category);
    out.SetLevelCategory(category);
}

void ReadEmojiSet(FileReader& r, const Json& doc, ::EmojiesDictionary& out) {
    const JsonPath top;
    if (!r.ExpectObject(doc, top, {"Sprites"})) return;
    r.ReadSpriteList(doc, top, "Sprites", out.Sprites);
}

void ReadResult(FileReader& r, const Json& doc, ResultMessageData& out) {
    const JsonPath top;
    if (!r.ExpectObject(doc, top, {"stiker", "winMessage"})) return;
    r.ReadEnum(doc, top, "stiker", "Stickers", kStickersNames, out.stiker);
    r.ReadString(doc, top, "winMessage", out.winMessage);
}

void ReadLevelTable(FileReader& r, const Json& doc, const Lookups& find, LevelTable& out) {
    const JsonPath top;
    if (!r.ExpectObject(doc, top, {"_level", "_tutorials"})) return;
    if (const Json* v = r.Field(doc, "_tutorials")) {
        const JsonPath at = top.Key("_tutorials");
        LevelTable::Tutorials& counts = out.TutorialCounts();
        // Set as soon as the field exists, before its shape is checked, so a table with a
        // malformed _tutorials still counts as having one.
        counts.authored = true;
        if (r.ExpectObject(*v, at,
                           {"WithoutTutorial", "ReverseTutorial", "WordReverseTutorial",
                            "ChainTutorialLevel", "FinalEmojiTutorial"})) {
            // Pairs each JSON key with the member it fills, so one loop can read and check them. A
            // new count must be added both here and to the known names above, or it is reported as
            // unknown or never read.
            for (auto [key, field] :
                 {std::pair{"WithoutTutorial", &counts.WithoutTutorial},
                  std::pair{"ReverseTutorial", &counts.ReverseTutorial},
                  std::pair{"WordReverseTutorial", &counts.WordReverseTutorial},
                  std::pair{"ChainTutorialLevel", &counts.ChainTutorialLevel},
                  std::pair{"FinalEmojiTutorial", &counts.FinalEmojiTutorial}}) {
                r.ReadInt(*v, at, key, *field);
                // 0 is the first run's card; -1 turns a card off.
                if (*field < -1) {
                    // -1 and 0 pass. -2, for example, is reported and then stored as -1, so a bad
                    // count leaves its card off.
                    r.Error(at.Key(key),
                            "a count of finished conversations, from 1 (or -1 for no card)");
                    *field = -1;
                }
            }
        }
    }
    // Just the absence of the list is an error at this point; an empty array gets no problem from
    // this function.
    if (!r.Field(doc, "_level"))
        r.Error(top.Key("_level"), "missing; the level table lists the conversations");
    r.ReadArray(doc, top, "_level", [&](const Json& item, const JsonPath& at) {
        if (!r.ExpectObject(item, at, {"levelData"})) return;
        // Checked first because ReadReference is silent about a missing field. Inside the
        // callback, return ends this entry alone and the next one is still read.
        if (!r.Field(item, "levelData"))
            return r.Error(at.Key("levelData"), "missing; name a conversation");
        const LevelsData* levels = nullptr;
        r.ReadReference<LevelsData>(item, at, "levelData", "conversations", find.levels, levels);
        // A null pointer after the read means either a reference already reported or a JSON null,
        // which ReadReference takes as "none"; the second case gets its error here. Both drop the
        // entry, so the conversations after it move up.
        if (levels)
            out.Add(levels);
        else if (r.Field(item, "levelData")->is_null())
            r.Error(at.Key("levelData"), "an entry needs a conversation");
    });
}

// Limits for one key of the curve. Both are applied with either sign, so a value may run from -10
// to 10 and a tangent from -100 to 100.
constexpr double kMaxCurveValue = 10;
constexpr double kMaxCurveTangent = 100;
// Past this a number is out of any range; ReadFloat names the float limit.
constexpr double kMaxCurveMagnitude = 1e30;

void ReadCurve(FileReader& r, const Json& obj, const JsonPath& at,
               std::optional<Engine::AnimationCurve>& out) {
    const Json* v = r.Field(obj, "ScaleCurve");
    // Absent and null both mean that there is no curve to read, and out stays as it was.
    if (!v || v->is_null()) return;
    std::vector<Engine::Keyframe> keys;
    r.ReadArray(obj, at, "ScaleCurve", [&](const Json& item, const JsonPath& keyAt) {
        if (!r.ExpectObject(item, keyAt, {"time", "value", "inTangent", "outTangent"})) return;
        Engine::Keyframe key;
        // The curve eases the board's move over its time, 0 to 1; values far
        // outside 0..1 fling the board off screen, steep tangents likewise.
        auto read = [&](const char* name, float& out, double min, double max) {
            const Json* f = r.Field(item, name);
            if (f && f->is_number() && std::fabs(f->get<double>()) <= kMaxCurveMagnitude)
                r.ReadFloatIn(item, keyAt, name, min, max, out);
            else
                r.ReadFloat(item, keyAt, name, out);
        };
        read("time", key.time, 0, 1);
        read("value", key.value, -kMaxCurveValue, kMaxCurveValue);
        read("inTangent", key.inTangent, -kMaxCurveTangent, kMaxCurveTangent);
        read("outTangent", key.outTangent, -kMaxCurveTangent, kMaxCurveTangent);
        // A key is added even if one of its fields was refused; that field then holds the default
        // of Keyframe. Keys are passed on in file order.
        keys.push_back(key);
    });
    // ReadArray has already reported a value that is no array. Returning here avoids the
    // misleading warning about a curve without keys.
    if (!v->is_array()) return;
    // Also reached when the array has items but none of them is an object.
    if (keys.empty()) {
        r.Warning(at.Key("ScaleCurve"), "a curve without keys; none is used");
        return;
    }
    // Assigned last, after the early returns, so a ScaleCurve that yields no keys does not replace
    // what out held.
    out = Engine::AnimationCurve(std::move(keys));
}

constexpr double kMaxAnimationSeconds = 10;
constexpr double kMaxOffset = 5000;
// The lower end is above zero, unlike the board times, which may be 0.
constexpr double kMinSymbolSeconds = 0.001;
constexpr double kMaxSymbolSeconds = 5;

void ReadSettings(FileReader& r, const Json& doc, UISettings& out) {
    const JsonPath top;
    // The two sections are independent: an error in the first does not keep the second from being
    // read.
    if (!r.ExpectObject(doc, top, {"PuzzleActivateAnimationSettings", "TextFieldSettings"})) return;
    if (const Json* v = r.Field(doc, "PuzzleActivateAnimationSettings")) {
        const JsonPath at = top.Key("PuzzleActivateAnimationSettings");
        auto& s = out.PuzzleActivateAnimationSettings;
        if (r.ExpectObject(*v, at,
                           {"Time", "DelayNext", "VerticalOffset", "ScaleCurve", "FadeTime"})) {
            // Beyond these the board would take minutes to appear, or fly in from off screen.
            r.ReadFloatIn(*v, at, "Time", 0, kMaxAnimationSeconds, s.Time, " seconds");
            // Each field is checked separately, so one refused number keeps its default while its
            // neighbours are still taken from the file.
            r.ReadFloatIn(*v, at, "DelayNext", 0, kMaxAnimationSeconds, s.DelayNext, " seconds");
            r.ReadFloatIn(*v, at, "VerticalOffset", -kMaxOffset, kMaxOffset, s.VerticalOffset);
            ReadCurve(r, *v, at, s.ScaleCurve);
            r.ReadFloatIn(*v, at, "FadeTime", 0, kMaxAnimationSeconds, s.FadeTime, " seconds");
        }
    }
    if (const Json* v = r.Field(doc, "TextFieldSettings")) {
        const JsonPath at = top.Key("TextFieldSettings");
        if (r.ExpectObject(*v, at, {"FillTimePerSymbol"})) {
            // 0 would type a whole reply in one frame; the check wants a visible pace.
            r.ReadFloatIn(*v, at, "FillTimePerSymbol", kMinSymbolSeconds, kMaxSymbolSeconds,
                          out.TextFieldSettings.FillTimePerSymbol, " seconds");
        }
    }
}

// Decides which reader fills a file and which pointer of ParsedFile is set. Adding a kind means
// extending KindOf and both switches in LoadContent.
enum class FileKind { Conversation, Alphabet, EmojiSet, Result, LevelTable, Settings, Unknown };

// The prefix ends in a slash so that a folder like "results_old/" does not pass for "results/".
// The same folder names, without the slash, are passed to ReadReference and must stay in step with
// these.
struct Folder {
    const char* prefix;
    FileKind kind;
};
constexpr Folder kFolders[] = {
    {"conversations/", FileKind::Conversation},
    {"alphabets/", FileKind::Alphabet},
    {"emoji_sets/", FileKind::EmojiSet},
    {"results/", FileKind::Result},
};

// Takes the path relative to the content folder. The two single files must lie at its top, so
// "old/level_table.json" is Unknown, while deeper folders are fine for records:
// "conversations/a/b.json" is a conversation.
FileKind KindOf(const std::string& relative) {
    if (relative == "level_table.json") return FileKind::LevelTable;
    if (relative == "ui_settings.json") return FileKind::Settings;
    for (const Folder& f : kFolders) {
        if (relative.rfind(f.prefix, 0) == 0 && relative.size() > std::string_view(f.prefix).size())
            return f.kind;
    }
    return FileKind::Unknown;
}

bool EndsWith(const std::string& text, std::string_view suffix) {
    // The length test has to come first: the sizes are unsigned, and the subtraction would wrap
    // for a text shorter than the suffix. Case matters, so "A.JSON" does not end with ".json".
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Carries one file from the first pass to the second. Its record pointers refer into the
// ContentSet, so they rely on records staying where they are while more are added.
struct ParsedFile {
    std::string relative;
    std::string id;
    FileKind kind;
    // False when the file could not be read or parsed. The record then still exists under its id,
    // but doc must not be used.
    bool parsed = false;
    Json doc;
    // The record made for the file (one of them, by kind).
    LevelsData* levels = nullptr;
    AlphabetDictionary* alphabet = nullptr;
    ::EmojiesDictionary* emojiSet = nullptr;
    ResultMessageData* result = nullptr;
    UISettings* settings = nullptr;
};

}  // namespace

// Returns true when this call added no error. On false the set may still hold much of the content,
// since records are filled with whatever could be read.
bool LoadContent(const std::string& dir, ContentSet& out, std::vector<ContentProblem>& problems,
                 Engine::AssetStore& assets) {
    // The caller's list may already hold problems. Those from this index on belong to this call,
    // and just they are located and counted at the end.
    const std::size_t firstProblem = problems.size();
    // Emptied before the folder is even listed, so a failed load does not leave the records of an
    // earlier one behind.
    out.Clear();
    out.SetDir(dir);
    const JsonPath top;
    // Adds the slash when it is needed: "content" and "content/" both give
    // "content/level_table.json", and an empty dir gives the relative path alone.
    auto fileIn = [&](const std::string& relative) {
        std::string file = dir;
        if (!file.empty() && file.back() != '/') file += '/';
        return file + relative;
    };

    std::string listError;
    std::vector<Engine::SkippedEntry> skipped;
    std::vector<std::string> files = Engine::ListFiles(dir, "", &listError, &skipped);
    for (const Engine::SkippedEntry& entry : skipped) {
        // Named like content, it was surely meant to be read.
        const bool json = EndsWith(entry.path, ".json");
        problems.push_back(
            {json ? ProblemSeverity::Error : ProblemSeverity::Warning, fileIn(entry.path),
             top.ToString(),
             entry.what + ", not a file; " +
                 (json ? "a content file must be a plain file: replace it with one" : "ignored")});
    }
    // Remembers the folders already reported, so one that holds several files gets a single error.
    std::set<std::string> jsonFolders;
    for (const std::string& relative : files) {
        // Walks through the parent folders of the path. For "conversations/a.json/b.txt" it tests
        // "conversations" and then "conversations/a.json", and the second is reported.
        for (std::size_t slash = relative.find('/'); slash != std::string::npos;
             slash = relative.find('/', slash + 1)) {
            const std::string folder = relative.substr(0, slash);
            if (EndsWith(folder, ".json") && jsonFolders.insert(folder).second) {
                problems.push_back({ProblemSeverity::Error, fileIn(folder), top.ToString(),
                                    "a folder, not a file; a content file must be a plain file: "
                                    "rename or replace it"});
            }
        }
    }
    // Stops here because an incomplete list would bring false errors about missing files and
    // records. The entries reported above stay in the list.
    if (!listError.empty()) {
        problems.push_back({ProblemSeverity::Error, dir, top.ToString(),
                            "cannot read the content folder: " + listError});
        return false;
    }

    // Every record is made before any is filled, so references resolve in
    // any file order, and a file that fails to parse still answers to its id.
    std::vector<ParsedFile> parsed;
    for (const std::string& relative : files) {
        // Built without ids, as this pass reports on files as a whole and resolves no references.
        FileReader r(fileIn(relative), problems, assets);
        if (!EndsWith(relative, ".json")) {
            r.Warning(top, "not a .json file; ignored");
            continue;
        }
        FileKind kind = KindOf(relative);
        if (kind == FileKind::Unknown) {
            r.Warning(
                top,
                "not a content file (expected level_table.json, ui_settings.json or a file under "
                "conversations/, alphabets/, emoji_sets/ or results/); ignored");
            continue;
        }
        ParsedFile file;
        file.relative = relative;
        // Cuts the five characters of ".json": "results/win.json" gets the id "results/win", the
        // form in which other files refer to it.
        file.id = relative.substr(0, relative.size() - 5);
        file.kind = kind;
        std::string text, error;
        // The size limit is passed to the read itself, so a file it refuses does not get as far as
        // parsing.
        if (!Engine::ReadTextFile(r.File(), text, error, kMaxContentFileBytes)) {
            r.Error(top, "cannot read: " + error);
        } else {
            JsonSource source;
            // The text is gone through twice: this scan supplies positions and duplicate keys,
            // while ParseJson builds the document and decides whether the file is accepted.
            const bool scanned = source.Scan(text);
            if (!Engine::ParseJson(text, file.doc, error)) {
                // When the scan failed too, its message and position are used. When the scan
                // passed but the parser refused the text, just the parser's message is available.
                if (scanned) {
                    r.Error(top, "not valid JSON: " + error);
                } else {
                    const JsonSource::Position at = source.SyntaxErrorAt();
                    problems.push_back({ProblemSeverity::Error, r.File(), top.ToString(),
                                        "not valid JSON: " + source.SyntaxError(), at.line,
                                        at.column});
                }
            } else {
                file.parsed = true;
                // The parser silently keeps the last value of a repeated key, so the scan has to
                // find these. They are errors, but the file still counts as parsed and its record
                // is filled.
                for (const JsonSource::DuplicateKey& d : source.DuplicateKeys()) {
                    const JsonSource::Position at = source.Find(d.path);
                    problems.push_back({ProblemSeverity::Error, r.File(), d.path,
                                        "the key is given twice in its object (first at line " +
                                            std::to_string(d.first.line) + ", column " +
                                            std::to_string(d.first.column) +
                                            "); only this last value is read: remove one of them",
                                        at.line, at.column});
                }
            }
            // Moves the source away, so this must follow the uses of it above. It is kept for
            // files with broken syntax as well, but not for those that could not be read.
            out.SetSource(r.File(), std::move(source));
        }
        // Runs even after a failed read or parse, so references to a broken file still resolve and
        // do not add "no such record" errors. The level table needs no case, because the second
        // pass gets it from the set directly.
        switch (kind) {
            case FileKind::Conversation:
                file.levels = &out.AddLevels(file.id);
                break;
            case FileKind::Alphabet:
                file.alphabet = &out.AddAlphabet(file.id);
                break;
            case FileKind::EmojiSet:
                file.emojiSet = &out.AddEmojiSet(file.id);
                break;
            case FileKind::Result:
                file.result = &out.AddResult(file.id);
                break;
            case FileKind::Settings:
                file.settings = &out.AddSettings();
                break;
            default:
                break;
        }
        parsed.push_back(std::move(file));
    }

    std::vector<std::string> ids;
    // The ids of the level table and the settings are in here too; they do no harm, since
    // ReadReference filters by folder prefix.
    for (const ParsedFile& file : parsed) ids.push_back(file.id);
    Lookups find;
    // The lookups capture out by reference and are used within this call alone.
    find.alphabet = [&](std::string_view id) { return out.FindAlphabet(id); };
    find.emojiSet = [&](std::string_view id) { return out.FindEmojiSet(id); };
    find.result = [&](std::string_view id) { return out.FindResult(id); };
    find.levels = [&](std::string_view id) { return out.FindLevels(id); };

    bool haveTable = false;
    bool haveSettings = false;
    for (ParsedFile& file : parsed) {
        // Noted before unparsed files are skipped, so a broken level_table.json is reported as
        // broken and not as missing too.
        haveTable = haveTable || file.kind == FileKind::LevelTable;
        haveSettings = haveSettings || file.kind == FileKind::Settings;
        // The record stays empty, and other files can still point to it.
        if (!file.parsed) continue;
        // The same file name as in the first pass, so these problems belong to the source stored
        // there. This time the ids are passed, for suggestions.
        FileReader r(fileIn(file.relative), problems, assets, &ids);
        switch (file.kind) {
            case FileKind::Conversation:
                ReadConversation(r, file.doc, find, *file.levels);
                break;
            case FileKind::Alphabet:
                ReadAlphabet(r, file.doc, *file.alphabet);
                break;
            case FileKind::EmojiSet:
                ReadEmojiSet(r, file.doc, *file.emojiSet);
                break;
            case FileKind::Result:
                ReadResult(r, file.doc, *file.result);
                break;
            case FileKind::LevelTable:
                ReadLevelTable(r, file.doc, find, out.Table());
                break;
            case FileKind::Settings:
                ReadSettings(r, file.doc, *file.settings);
                break;
            default:
                break;
        }
    }
    // No file was found to report against, so the error names the path where it should be. The
    // settings below are treated alike.
    if (!haveTable) {
        problems.push_back({ProblemSeverity::Error, fileIn("level_table.json"), top.ToString(),
                            "missing; the game plays its conversations in this order"});
    }
    if (!haveSettings) {
        problems.push_back(
            {ProblemSeverity::Error, fileIn("ui_settings.json"), top.ToString(),
             "missing; the board animation and the reply line read their settings from it"});
    }

    // Has to come after the last problem is added. It starts at firstProblem and so skips what the
    // caller had collected before.
    out.Locate(problems, firstProblem);
    // Copies just this call's problems, so an error that was in the list beforehand does not make
    // this load fail. Warnings alone still give true.
    std::vector<ContentProblem> mine(problems.begin() + static_cast<std::ptrdiff_t>(firstProblem),
                                     problems.end());
    return !HasErrors(mine);
}
