#include "src/content/ContentLoader.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Utf16.h"
#include "engine/storage/ImageSize.h"
#include "engine/storage/Json.h"

using Json = nlohmann::json;
using Engine::JsonPath;

std::string FormatProblem(const ContentProblem& problem) {
    const char* level = problem.severity == ProblemSeverity::Error ? "error" : "warning";
    return problem.file + ": " + problem.path + ": " + level + ": " + problem.message;
}

bool HasErrors(const std::vector<ContentProblem>& problems) {
    for (const auto& p : problems) {
        if (p.severity == ProblemSeverity::Error) return true;
    }
    return false;
}

namespace {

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
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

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

// Reads the fields of one file, reporting every problem with its JSON path.
class FileReader {
public:
    FileReader(std::string file, std::vector<ContentProblem>& problems, Engine::AssetStore& assets)
        : _file(std::move(file)), _problems(problems), _assets(assets) {}

    const std::string& File() const { return _file; }

    void Error(const JsonPath& at, std::string message) {
        Add(ProblemSeverity::Error, at, std::move(message));
    }
    void Warning(const JsonPath& at, std::string message) {
        Add(ProblemSeverity::Warning, at, std::move(message));
    }

    bool ExpectObject(const Json& value, const JsonPath& at,
                      std::initializer_list<std::string_view> known) {
        if (!value.is_object()) {
            Error(at, std::string("expected an object, found ") + Describe(value));
            return false;
        }
        for (const auto& [key, item] : value.items()) {
            bool isKnown = false;
            for (std::string_view k : known) isKnown = isKnown || k == key;
            if (!isKnown) Warning(at.Key(key), "unknown field (ignored)");
        }
        return true;
    }

    // Present and of the right JSON type; missing fields keep their defaults.
    const Json* Field(const Json& obj, std::string_view key) const {
        auto it = obj.find(std::string(key));
        return it == obj.end() ? nullptr : &*it;
    }

    void ReadString(const Json& obj, const JsonPath& at, std::string_view key,
                    std::u16string& out) {
        const Json* v = Field(obj, key);
        if (!v) return;
        if (!v->is_string()) return TypeError(at.Key(key), "a string", *v);
        std::u16string text = Engine::Utf8ToUtf16(v->get_ref<const std::string&>());
        if (FitsOnScreen(text, at.Key(key))) out = std::move(text);
    }

    void ReadStringList(const Json& obj, const JsonPath& at, std::string_view key,
                        std::vector<std::u16string>& out) {
        ReadArray(obj, at, key, [&](const Json& item, const JsonPath& itemAt) {
            if (!item.is_string()) return TypeError(itemAt, "a string", item);
            std::u16string text = Engine::Utf8ToUtf16(item.get_ref<const std::string&>());
            if (FitsOnScreen(text, itemAt)) out.push_back(std::move(text));
        });
    }

    // False, with an error, for a text too long for the game to show.
    bool FitsOnScreen(const std::u16string& text, const JsonPath& at) {
        if (text.size() <= kMaxContentTextUnits) return true;
        Error(at, "a text of " + std::to_string(text.size()) + " characters, more than the " +
                      std::to_string(kMaxContentTextUnits) + " the game can show; shorten it");
        return false;
    }

    void ReadInt(const Json& obj, const JsonPath& at, std::string_view key, int& out) {
        const Json* v = Field(obj, key);
        if (!v) return;
        if (!v->is_number_integer()) return TypeError(at.Key(key), "an integer", *v);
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

    template <typename E, std::size_t N>
    void ReadEnum(const Json& obj, const JsonPath& at, std::string_view key, const char* typeName,
                  const std::array<const char*, N>& names, E& out) {
        const Json* v = Field(obj, key);
        if (!v) return;
        if (!v->is_string())
            return TypeError(at.Key(key), std::string("the name of a ") + typeName, *v);
        const std::string& name = v->get_ref<const std::string&>();
        for (std::size_t i = 0; i < N; ++i) {
            if (name == names[i]) {
                out = static_cast<E>(i);
                return;
            }
        }
        Error(at.Key(key), std::string("unknown ") + typeName + " " + Quote(name) +
                               "; expected one of " + JoinNames(names));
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
        Engine::Sprite parsed;
        std::string reason;
        if (!Engine::AssetStore::ParseSpriteName(name, parsed, reason)) {
            return Error(at, "bad sprite name " + Quote(name) + ": " + reason);
        }
        const Engine::Sprite* sprite = _assets.GetSprite(name);
        if (!sprite) return Error(at, "bad sprite name " + Quote(name));
        if (sprite->kind == Engine::SpriteKind::Image) {
            std::string file = _assets.ResolvePath(*sprite);
            std::string why;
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
            const Engine::Sprite* sprite = nullptr;
            ReadSpriteValue(item, itemAt, sprite);
            if (sprite)
                out.push_back(sprite);
            else if (item.is_null())
                Error(itemAt, "a sprite list cannot hold null");
        });
    }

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
        if (id.rfind(prefix, 0) != 0) {
            return Error(here, "expected the id of a record in " + prefix + " (like \"" + prefix +
                                   "name\"), found " + Quote(id));
        }
        const T* record = find(id);
        if (!record) {
            std::string message = "no such record " + Quote(id);
            if (id.size() > 5 && id.compare(id.size() - 5, 5, ".json") == 0) {
                message += " (ids are written without .json)";
            } else {
                message += " (no file " + id + ".json)";
            }
            return Error(here, message);
        }
        out = record;
    }

private:
    void TypeError(const JsonPath& at, const std::string& expected, const Json& found) {
        Error(at, "expected " + expected + ", found " + Describe(found));
    }

    void Add(ProblemSeverity severity, const JsonPath& at, std::string message) {
        _problems.push_back({severity, _file, at.ToString(), std::move(message)});
    }

    std::string _file;
    std::vector<ContentProblem>& _problems;
    Engine::AssetStore& _assets;
};

// What the loader needs to resolve ids while filling records.
struct Lookups {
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
    r.ReadString(v, at, "finalMessage", out.finalMessage);
    r.ReadStringList(v, at, "_words", out._words);
    r.ReadString(v, at, "answer", out.answer);
    r.ReadStringList(v, at, "answers", out.answers);
    r.ReadSprite(v, at, "answerPicture", out.answerPicture);
}

void ReadConversation(FileReader& r, const Json& doc, const Lookups& find, LevelsData& out) {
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
        if (!r.ExpectObject(item, at, {"letter", "emoji"})) return;
        AlphabetDictionary::Letter letter;
        std::u16string text;
        if (!r.Field(item, "letter")) {
            r.Error(at.Key("letter"), "missing; every entry names its letter");
        } else {
            bool typed = r.Field(item, "letter")->is_string();
            r.ReadString(item, at, "letter", text);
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
    if (!r.ExpectObject(doc, top, {"_level"})) return;
    if (!r.Field(doc, "_level"))
        r.Error(top.Key("_level"), "missing; the level table lists the conversations");
    r.ReadArray(doc, top, "_level", [&](const Json& item, const JsonPath& at) {
        if (!r.ExpectObject(item, at, {"levelData"})) return;
        if (!r.Field(item, "levelData"))
            return r.Error(at.Key("levelData"), "missing; name a conversation");
        const LevelsData* levels = nullptr;
        r.ReadReference<LevelsData>(item, at, "levelData", "conversations", find.levels, levels);
        if (levels)
            out.Add(levels);
        else if (r.Field(item, "levelData")->is_null())
            r.Error(at.Key("levelData"), "an entry needs a conversation");
    });
}

void ReadCurve(FileReader& r, const Json& obj, const JsonPath& at,
               std::optional<Engine::AnimationCurve>& out) {
    const Json* v = r.Field(obj, "ScaleCurve");
    if (!v || v->is_null()) return;
    std::vector<Engine::Keyframe> keys;
    r.ReadArray(obj, at, "ScaleCurve", [&](const Json& item, const JsonPath& keyAt) {
        if (!r.ExpectObject(item, keyAt, {"time", "value", "inTangent", "outTangent"})) return;
        Engine::Keyframe key;
        r.ReadFloat(item, keyAt, "time", key.time);
        r.ReadFloat(item, keyAt, "value", key.value);
        r.ReadFloat(item, keyAt, "inTangent", key.inTangent);
        r.ReadFloat(item, keyAt, "outTangent", key.outTangent);
        keys.push_back(key);
    });
    if (!v->is_array()) return;
    if (keys.empty()) {
        r.Warning(at.Key("ScaleCurve"), "a curve without keys; none is used");
        return;
    }
    out = Engine::AnimationCurve(std::move(keys));
}

constexpr double kMaxAnimationSeconds = 10;
constexpr double kMaxOffset = 5000;
constexpr double kMinSymbolSeconds = 0.001;
constexpr double kMaxSymbolSeconds = 5;

void ReadSettings(FileReader& r, const Json& doc, UISettings& out) {
    const JsonPath top;
    if (!r.ExpectObject(doc, top, {"PuzzleActivateAnimationSettings", "TextFieldSettings"})) return;
    if (const Json* v = r.Field(doc, "PuzzleActivateAnimationSettings")) {
        const JsonPath at = top.Key("PuzzleActivateAnimationSettings");
        auto& s = out.PuzzleActivateAnimationSettings;
        if (r.ExpectObject(*v, at,
                           {"Time", "DelayNext", "VerticalOffset", "ScaleCurve", "FadeTime"})) {
            // Beyond these the board would take minutes to appear, or fly in from off screen.
            r.ReadFloatIn(*v, at, "Time", 0, kMaxAnimationSeconds, s.Time, " seconds");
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

enum class FileKind { Conversation, Alphabet, EmojiSet, Result, LevelTable, Settings, Unknown };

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
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

struct ParsedFile {
    std::string relative;
    std::string id;
    FileKind kind;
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

bool LoadContent(const std::string& dir, ContentSet& out, std::vector<ContentProblem>& problems,
                 Engine::AssetStore& assets) {
    const std::size_t firstProblem = problems.size();
    out.Clear();
    out.SetDir(dir);
    const JsonPath top;
    auto fileIn = [&](const std::string& relative) {
        std::string file = dir;
        if (!file.empty() && file.back() != '/') file += '/';
        return file + relative;
    };

    std::string listError;
    std::vector<std::string> files = Engine::ListFiles(dir, "", &listError);
    if (!listError.empty()) {
        problems.push_back({ProblemSeverity::Error, dir, top.ToString(),
                            "cannot read the content folder: " + listError});
        return false;
    }

    // Every record is made before any is filled, so references resolve in
    // any file order, and a file that fails to parse still answers to its id.
    std::vector<ParsedFile> parsed;
    for (const std::string& relative : files) {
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
        file.id = relative.substr(0, relative.size() - 5);
        file.kind = kind;
        std::string text, error;
        if (!Engine::ReadTextFile(r.File(), text, error, kMaxContentFileBytes)) {
            r.Error(top, "cannot read: " + error);
        } else if (!Engine::ParseJson(text, file.doc, error)) {
            r.Error(top, "not valid JSON: " + error);
        } else {
            file.parsed = true;
        }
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

    Lookups find;
    find.alphabet = [&](std::string_view id) { return out.FindAlphabet(id); };
    find.emojiSet = [&](std::string_view id) { return out.FindEmojiSet(id); };
    find.result = [&](std::string_view id) { return out.FindResult(id); };
    find.levels = [&](std::string_view id) { return out.FindLevels(id); };

    bool haveTable = false;
    bool haveSettings = false;
    for (ParsedFile& file : parsed) {
        haveTable = haveTable || file.kind == FileKind::LevelTable;
        haveSettings = haveSettings || file.kind == FileKind::Settings;
        if (!file.parsed) continue;
        FileReader r(fileIn(file.relative), problems, assets);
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
    if (!haveTable) {
        problems.push_back({ProblemSeverity::Error, fileIn("level_table.json"), top.ToString(),
                            "missing; the game plays its conversations in this order"});
    }
    if (!haveSettings) {
        problems.push_back(
            {ProblemSeverity::Error, fileIn("ui_settings.json"), top.ToString(),
             "missing; the board animation and the reply line read their settings from it"});
    }

    std::vector<ContentProblem> mine(problems.begin() + static_cast<std::ptrdiff_t>(firstProblem),
                                     problems.end());
    return !HasErrors(mine);
}
