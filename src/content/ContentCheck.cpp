/*
 * Loads a content folder, checks the records against the rules of the puzzles and reports errors
 * and warnings. LoadCheckedContent runs the loader, then a Checker over the resulting set, drops
 * findings the loader has already explained and groups the rest by file. The Checker goes from the
 * level table and the conversations down to messages and puzzles, carrying a count of revealed
 * reply words that ties each puzzle to its place in the reply. ContentSummary and ContentTable
 * describe the same set as text, and CheckContentMain joins everything into a printed report with
 * an exit code.
 */
#include "src/content/ContentCheck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <ostream>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Utf16.h"
#include "engine/core/Words.h"
#include "engine/storage/Json.h"
#include "src/content/ContentLoader.h"

using Engine::JsonPath;
using MessageType = LevelsData::MessageType;

namespace {

std::string Utf8(const std::u16string& text) {
    return Engine::Utf16ToUtf8(text);
}

std::string Quoted(const std::u16string& text) {
    return "'" + Engine::Excerpt(Utf8(text)) + "'";
}

bool IsLetterPuzzle(MessageType type) {
    return type == MessageType::Default || type == MessageType::WithoutEmoji ||
           type == MessageType::Reverse;
}

int CountOf(const std::u16string& text, char16_t c) {
    return static_cast<int>(std::count(text.begin(), text.end(), c));
}

// False for an empty text as well as for one made of breaks alone, so one test covers a missing
// word and a word such as "__".
bool HasOtherThanBreaks(const std::u16string& text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return c != u'_'; });
}

// Row breaks the board walks through: every '_' of a letter or chain word;
// for the single-cell kinds only those before the cell.
int RowBreaks(const LevelsData::Words& words) {
    // For the single-cell kinds the count stops at the first other character: "__A_B" gives 2
    // there, while as a letter word it gives 3.
    const std::u16string f = words.finalWord();
    switch (words.Type) {
        case MessageType::Gap:
            return 0;
        case MessageType::SelectEmoji:
        case MessageType::FinalEmoji: {
            int n = 0;
            while (n < static_cast<int>(f.size()) && f[static_cast<std::size_t>(n)] == u'_') ++n;
            return n;
        }
        default:
            return CountOf(f, u'_');
    }
}

// Reply words a puzzle reveals: one, or for a chain one per labelled column
// plus one per '+'.
int Reveals(const LevelsData::Words& words) {
    // The min leaves out labels that have no column. A chain "A B+C" with two columns reveals 2 +
    // 1 = 3 words, but with one column it counts 1 + 1 = 2.
    if (words.Type != MessageType::Chain) return 1;
    const std::u16string f = words.finalWord();
    const int labels = CountOf(f, u' ') + 1;
    return std::min(labels, static_cast<int>(words.chain.size())) + CountOf(f, u'+');
}

// What a puzzle's answer and its reply word are compared by: letters and
// digits, upper-cased as the board does; the punctuation the reply line
// shows unmasked, row breaks and the rest of the punctuation drop out.
std::u16string Spelling(const std::u16string& text) {
    // "Sorry," and "SORRY" both come out as SORRY, and "ROW_BOAT" as ROWBOAT. Surrogate halves are
    // dropped too, so an emoji written as a pair does not make two words differ. A text without
    // letters or digits becomes empty, and two such texts count as equal.
    std::u16string out;
    for (char16_t c : Engine::ToUpper(text)) {
        const bool ascii = c < 0x80;
        if (ascii ? std::isalnum(static_cast<unsigned char>(c)) != 0
                  : !(c >= 0x2000 && c <= 0x2BFF) && !(c >= 0xD800 && c <= 0xDFFF) && c != 0xA0)
            out += c;
    }
    return out;
}

// Numbers of the emoji links ("<link="N">") in a text; ids that are not
// numbers come back as -1.
std::vector<int> LinkIds(const std::u16string& text) {
    std::vector<int> ids;
    // <link="12"> gives 12, while <link="a"> and <link=""> give -1. An id that lacks its closing
    // quote ends the search, since nothing after it can be told apart from the id.
    const std::u16string open = u"<link=\"";
    for (std::size_t at = text.find(open); at != std::u16string::npos;
         at = text.find(open, at + 1)) {
        std::size_t start = at + open.size();
        std::size_t end = text.find(u'"', start);
        if (end == std::u16string::npos) break;
        std::u16string id = text.substr(start, end - start);
        // At most nine digits are let through. The largest such number, 999999999, fits an int, so
        // the stoi below cannot throw on overflow, and an empty id never reaches it.
        bool numeric =
            !id.empty() && id.size() < 10 &&
            std::all_of(id.begin(), id.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
        ids.push_back(numeric ? std::stoi(Utf8(id)) : -1);
    }
    return ids;
}

// One pass over one content set. It holds references to the content, the problem list and the
// options, so all three must outlive it. The check methods append to the shared list, and
// CheckConversation relies on that: it looks at the tail of the list to learn what a nested check
// has just added.
class Checker {
public:
    Checker(const ContentSet& content, std::vector<ContentProblem>& problems,
            const CheckOptions& options)
        : _content(content), _problems(problems), _options(options) {}

    void Run() {
        CheckIds();
        // Collected before the conversations are walked, so that each can be looked up by pointer.
        // The table may name a conversation twice; the set keeps it once.
        std::set<const LevelsData*> played;
        for (const auto& entry : _content.Table().Levels()) played.insert(entry.levelData);
        if (_content.Table().Count() == 0) {
            Error(TableFile(), JsonPath().Key("_level"),
                  "the level table is empty; it needs at least one conversation");
        }
        for (const LevelsData* levels : _content.Conversations()) {
            CheckConversation(*levels);
            if (!played.count(levels)) {
                Warning(_content.FileOf(levels->Id()), JsonPath(),
                        "not in level_table.json; it is never played");
            }
        }
        for (const AlphabetDictionary* alphabet : _content.Alphabets()) CheckAlphabet(*alphabet);
        CheckTutorialRamp();
        for (const ::EmojiesDictionary* set : _content.EmojiSets()) {
            if (set->Sprites.empty()) {
                Warning(_content.FileOf(set->Id()), JsonPath().Key("Sprites"),
                        "the emoji set is empty");
            }
            // Entries may be null and are passed over here, because CheckDrawable reads the sprite
            // it is given without testing it.
            for (std::size_t i = 0; i < set->Sprites.size(); ++i) {
                if (set->Sprites[i])
                    CheckDrawable(set->Sprites[i], _content.FileOf(set->Id()),
                                  JsonPath().Key("Sprites").Index(i));
            }
        }
    }

private:
    std::string TableFile() const { return _content.FileOf("level_table"); }

    void Error(const std::string& file, const JsonPath& at, std::string message) {
        _problems.push_back({ProblemSeverity::Error, file, at.ToString(), std::move(message)});
    }
    void Warning(const std::string& file, const JsonPath& at, std::string message) {
        _problems.push_back({ProblemSeverity::Warning, file, at.ToString(), std::move(message)});
    }

    // Each tutorial card opens after so many finished conversations; the
    // conversation it opens on should bring a board of its kind, and no
    // board of that kind should come before it.
    void CheckTutorialRamp() {
        // A count is also an index into the table: a card with count 3 opens on entry 3, the
        // fourth conversation. That entry should hold the card's kind, and entries 0 to 2 should
        // not.
        const LevelTable& table = _content.Table();
        const LevelTable::Tutorials& t = table.TutorialCounts();
        if (!t.authored) return;
        struct Card {
            MessageType kind;
            const char* key;
            int count;
        };
        const Card cards[] = {
            {MessageType::WithoutEmoji, "WithoutTutorial", t.WithoutTutorial},
            {MessageType::Reverse, "ReverseTutorial", t.ReverseTutorial},
            {MessageType::SelectEmoji, "WordReverseTutorial", t.WordReverseTutorial},
            {MessageType::Chain, "ChainTutorialLevel", t.ChainTutorialLevel},
            {MessageType::FinalEmoji, "FinalEmojiTutorial", t.FinalEmojiTutorial},
        };
        const JsonPath counts = JsonPath().Key("_tutorials");
        for (const Card& card : cards) {
            // A negative count takes the card out of the check altogether.
            if (card.count < 0) continue;
            const std::string kind = MessageTypeName(card.kind);
            // With 10 entries the valid indexes are 0 to 9, so a count of 10 already lands here.
            // The continue also keeps the lookup below from reading past the end of the table.
            if (card.count >= table.Count()) {
                Warning(TableFile(), counts.Key(card.key),
                        "the " + kind + " card opens after " + std::to_string(card.count) +
                            " conversations, but the table has " + std::to_string(table.Count()) +
                            "; it opens only on the second pass");
                continue;
            }
            const LevelsData* at = table.Levels()[static_cast<std::size_t>(card.count)].levelData;
            if (at && !FindKind(*at, card.kind)) {
                Warning(TableFile(), counts.Key(card.key),
                        "the " + kind + " card opens on entry " + std::to_string(card.count) +
                            " '" + at->Id() + "', which has no " + kind +
                            " puzzle; give it one (early) or move the count");
            }
            // Each earlier entry with such a puzzle gets its own warning, filed under that
            // conversation and not under the table, since the puzzle is found there. Only the
            // first matching puzzle of an entry is named.
            for (int i = 0; i < card.count; ++i) {
                const LevelsData* before = table.Levels()[static_cast<std::size_t>(i)].levelData;
                if (!before) continue;
                const std::optional<JsonPath> use = FindKind(*before, card.kind);
                if (!use) continue;
                Warning(_content.FileOf(before->Id()), *use,
                        "a " + kind + " puzzle on entry " + std::to_string(i) +
                            " of the level table, before its tutorial card opens on entry " +
                            std::to_string(card.count) + " (_tutorials." + card.key + ")");
            }
        }
    }

    // Serves as a yes-or-no test and as a locator: the result is the path of the first puzzle of
    // that kind, in message order, or none if the conversation has no such puzzle.
    static std::optional<JsonPath> FindKind(const LevelsData& levels, MessageType kind) {
        for (int m = 0; m < levels.MessageCount(); ++m) {
            const auto& puzzles = levels.GetMessage(m)->message;
            for (std::size_t w = 0; w < puzzles.size(); ++w) {
                if (puzzles[w].Type == kind) {
                    return JsonPath()
                        .Key("_messages")
                        .Index(static_cast<std::size_t>(m))
                        .Key("message")
                        .Index(w)
                        .Key("Type");
                }
            }
        }
        return std::nullopt;
    }

    void CheckIds() {
        // Ids are file paths, unique by construction, except on file systems
        // that ignore case.
        std::vector<std::string> ids;
        for (const auto* r : _content.Conversations()) ids.push_back(r->Id());
        for (const auto* r : _content.Alphabets()) ids.push_back(r->Id());
        for (const auto* r : _content.EmojiSets()) ids.push_back(r->Id());
        for (const auto* r : _content.Results()) ids.push_back(r->Id());
        // Maps the lower-cased id to the first id seen with that spelling. emplace leaves an
        // existing entry alone, so the later id is the one reported, and a third clash is again
        // compared with the first. The kinds of record share one map because they share one folder
        // tree.
        std::map<std::string, std::string> byFolded;
        for (const std::string& id : ids) {
            std::string folded = id;
            for (char& c : folded)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            auto [it, added] = byFolded.emplace(folded, id);
            if (!added) {
                Error(_content.FileOf(id), JsonPath(),
                      "id '" + id + "' differs from '" + it->second +
                          "' only in case; the two files collide where case is ignored");
            }
        }
        // Works like the map above, keyed by the number that saved progress goes by. The error
        // lands on the later of the two conversations, and the message names the earlier one.
        std::map<int, const LevelsData*> byInstance;
        for (const LevelsData* levels : _content.Conversations()) {
            auto [it, added] = byInstance.emplace(levels->InstanceID(), levels);
            if (!added) {
                Error(_content.FileOf(levels->Id()), JsonPath(),
                      "instanceID " + std::to_string(levels->InstanceID()) +
                          " is also the one of '" + it->second->Id() +
                          "'; saved progress could not tell them apart, rename one");
            }
        }
    }

    void CheckAlphabet(const AlphabetDictionary& alphabet) {
        const std::string file = _content.FileOf(alphabet.Id());
        std::set<char16_t> seen;
        // Remembers the first letter each sprite was given to. The key is the sprite pointer, so a
        // sprite shared between letters is found wherever it appears in the alphabet, while a
        // repeat under the same letter passes without a warning.
        std::map<const Engine::Sprite*, char16_t> hintOf;
        const auto& letters = alphabet.Alphabet();
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const JsonPath at = JsonPath().Key("_alphabet").Index(i);
            if (letters[i].letter == 0) continue;  // the loader reported it
            const std::u16string letter(1, letters[i].letter);
            const char16_t c = letters[i].letter;
            // Tested before the check for non-letters, so that a lower-case letter gets the advice
            // to write it upper-case. The two reports exclude each other, but the entry still goes
            // through the duplicate and hint checks below.
            if (Engine::ToUpper(c) != c) {
                Error(file, at.Key("letter"),
                      "letter " + Quoted(letter) +
                          " is lower-case, and boards look their letters up upper-cased: write " +
                          Quoted(std::u16string(1, Engine::ToUpper(c))));
            } else if (Spelling(letter).empty() ||
                       (c < 0x80 && !std::isalpha(static_cast<unsigned char>(c)))) {
                // Spelling keeps digits, which is why ASCII characters need the second test: '5'
                // survives Spelling and is turned away by isalpha, while '!' fails already at
                // Spelling.
                Error(file, at.Key("letter"),
                      Quoted(letter) + " is no letter; an alphabet gives hints to letters");
            }
            if (!seen.insert(letters[i].letter).second) {
                Warning(
                    file, at.Key("letter"),
                    "letter " + Quoted(letter) + " is listed again; only the first entry is used");
            }
            if (letters[i].Sprites().empty()) {
                Warning(file, at.Key("emoji"), "letter " + Quoted(letter) + " has no emoji");
            }
            const auto& sprites = letters[i].Sprites();
            for (std::size_t e = 0; e < sprites.size(); ++e) {
                const JsonPath emojiAt = at.Key("emoji").Index(e);
                if (!sprites[e]) continue;
                CheckDrawable(sprites[e], file, emojiAt);
                // other points at the entry already in the map when the sprite was there before,
                // so other->second is the letter that had it first.
                auto [other, added] = hintOf.emplace(sprites[e], letters[i].letter);
                if (!added && other->second != letters[i].letter) {
                    Warning(file, emojiAt,
                            sprites[e]->name + " is also a hint of " +
                                Quoted(std::u16string(1, other->second)) +
                                "; a player cannot tell which letter it stands for");
                }
                CheckHintName(*sprites[e], letters[i].letter, file, emojiAt);
            }
        }
    }

    // A hint should read as its letter: some word of its English short name
    // starts with it ("red apple" for A).
    void CheckHintName(const Engine::Sprite& hint, char16_t letter, const std::string& file,
                       const JsonPath& at) {
        // The names are English, so letters beyond ASCII are not judged by them, and neither are
        // sprites that are not emoji. Without a name list the whole check is off.
        if (!_options.names || hint.kind != Engine::SpriteKind::Emoji || letter > 0x7F) return;
        const EmojiNames::Entry* entry = _options.names->Find(hint.emoji);
        const char l = static_cast<char>(letter);
        if (!entry) {
            Warning(file, at,
                    hint.name +
                        " has no English name in assets/data/emoji_names.tsv; "
                        "a player may not read it as " +
                        std::string(1, l));
            return;
        }
        // A matching short name settles it only when the emoji has no player names. If it has
        // some, they outrank the short name, and the test goes on below even though this one
        // matched.
        if (EmojiNames::HasWordStartingWith(entry->name, l) &&
            !_options.names->HasPlayerNames(hint.emoji))
            return;
        const std::vector<std::string> spoken = _options.names->SpokenNames(hint.emoji);
        if (_options.names->HasPlayerNames(hint.emoji)) {
            if (EmojiNames::HasWordStartingWith(spoken[0], l)) return;
            // Only the first spoken name can satisfy the check. A match further down the list does
            // not help the hint pass; it just makes the message more precise. If several match,
            // the last one is quoted.
            std::string rarer;
            for (std::size_t i = 1; i < spoken.size(); ++i) {
                if (EmojiNames::HasWordStartingWith(spoken[i], l)) rarer = spoken[i];
            }
            Warning(file, at,
                    hint.name + " is what players call \"" + spoken[0] +
                        "\" (assets/data/emoji_player_names.tsv); no word of it starts with " +
                        std::string(1, l) +
                        (rarer.empty()
                             ? "; pick another emoji"
                             : "; only the rarer \"" + rarer + "\" does, pick another emoji"));
            return;
        }
        std::string message = hint.name + " is \"" + entry->name +
                              "\"; no word of it starts with " + std::string(1, l);
        // Keywords are weaker evidence than the name, so they never silence the warning. They are
        // listed to show the author where the link between emoji and letter may have come from.
        std::string keywords;
        for (const std::string& k : entry->keywords) {
            if (EmojiNames::HasWordStartingWith(k, l))
                keywords += (keywords.empty() ? "" : ", ") + k;
        }
        message += keywords.empty()
                       ? "; pick another emoji"
                       : " (its keywords " + keywords + " do; a player may still not see it)";
        Warning(file, at, message);
    }

    // A hint read by another of its names may stand for another letter of
    // the same word: the rain of an umbrella with rain drops, drawn for the U
    // of COURSE, reads as its R.
    void CheckHintsReadAsOtherLetters(const LevelsData& levels, const std::u16string& word,
                                      const std::string& file, const JsonPath& at) {
        const AlphabetDictionary* alphabet = levels.LevelsDictinary();
        if (!_options.names || !alphabet) return;
        // The set drops repeated letters, so each letter's hints are looked at once. The '_' of a
        // word with row breaks gets in as well, but it cannot come back as the other letter, since
        // OtherLetterStartingAWord accepts alphabetic characters only.
        std::set<char16_t> letters(word.begin(), word.end());
        // A hint is reported at most once per word, with the first of its names that misleads,
        // even if it belongs to several letters or has several such names.
        std::set<const Engine::Sprite*> reported;
        for (char16_t c : letters) {
            const auto* letter = alphabet->FindLetter(c);
            if (!letter || c > 0x7F) continue;
            for (const Engine::Sprite* hint : letter->Sprites()) {
                if (!hint || hint->kind != Engine::SpriteKind::Emoji || reported.count(hint))
                    continue;
                for (const std::string& name : _options.names->SpokenNames(hint->emoji)) {
                    const char other =
                        OtherLetterStartingAWord(name, static_cast<char>(c), letters);
                    if (!other) continue;
                    reported.insert(hint);
                    Warning(file, at,
                            hint->name + ", a hint of " + std::string(1, static_cast<char>(c)) +
                                ", reads as \"" + name + "\" too, and " + std::string(1, other) +
                                " is also in " + Quoted(word) +
                                "; a player may put the wrong letter there: give " +
                                std::string(1, static_cast<char>(c)) + " a hint without that name");
                    break;
                }
            }
        }
    }

    // The upper-case first letter of a word of name that is another of the
    // letters, or 0. Small words nobody reads a picture by are skipped.
    static char OtherLetterStartingAWord(const std::string& name, char letter,
                                         const std::set<char16_t>& letters) {
        static const std::set<std::string> kFiller = {"a",  "an", "and",  "of",  "the",
                                                      "in", "on", "with", "face"};
        // For the name "red apple", the letter A and the word BREAD, "red" gives R, which is
        // another letter of the word, so R is returned and "apple" is not looked at. With the word
        // CAT, R is not among the letters, "apple" starts with A itself, and the result is 0.
        for (const std::string_view word : Engine::SplitWords(name)) {
            const std::string w(word);
            // Compared as spelled, before the first letter is upper-cased, and the list is in
            // lower case.
            if (kFiller.count(w)) continue;
            const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
            if (first != letter && std::isalpha(static_cast<unsigned char>(first)) &&
                letters.count(static_cast<char16_t>(first)))
                return first;
        }
        return 0;
    }

    void CheckDrawable(const Engine::Sprite* sprite, const std::string& file, const JsonPath& at) {
        // Without a canDraw callback nothing is known about the font, so the check is off. Sprites
        // of other kinds do not come from the font and are skipped.
        if (!_options.canDraw || sprite->kind != Engine::SpriteKind::Emoji) return;
        // The order matters: a sprite enters _undrawable only after canDraw has refused it, and
        // the insert fails if it was there already. An emoji used in ten places is therefore
        // reported at the first place met and passed over at the other nine.
        if (_options.canDraw(sprite->emoji) || !_undrawable.insert(sprite).second) return;
        Warning(file, at,
                sprite->name + " is not in the shipped emoji font; it shows as a placeholder");
    }

    void CheckConversation(const LevelsData& levels) {
        const std::string file = _content.FileOf(levels.Id());
        const JsonPath top;
        if (levels.MessageCount() == 0) {
            Error(file, top.Key("_messages"), "a conversation needs at least one message");
        }
        // This and the avatar test do not end the check; the messages are still walked, so one run
        // shows as many problems of a conversation as possible.
        if (!levels.resultMessage) {
            Error(file, top.Key("resultMessage"),
                  "missing; the closing bubble of the conversation needs a result record");
        }
        if (!levels.avatar)
            Warning(file, top.Key("avatar"), "no avatar; the contact shows no picture");
        else
            CheckDrawable(levels.avatar, file, top.Key("avatar"));
        // The alphabet belongs to the conversation, not to a puzzle, so its absence is reported
        // once, at the first letter puzzle that needs it.
        bool reportedNoAlphabet = false;
        for (int m = 0; m < levels.MessageCount(); ++m) {
            const LevelsData::Message& message = *levels.GetMessage(m);
            const JsonPath at = top.Key("_messages").Index(static_cast<std::size_t>(m));
            if (message.answerPicture)
                CheckDrawable(message.answerPicture, file, at.Key("answerPicture"));
            // Stays false for a message with no puzzles as well as for one with only Gaps. Both
            // are errors after the first message, and the text below tells them apart.
            bool anyBoard = false;
            for (const auto& words : message.message)
                anyBoard = anyBoard || words.Type != MessageType::Gap;
            if (m > 0 && !anyBoard) {
                Error(file, at.Key("message"),
                      message.message.empty() ? "no puzzles: after an earlier message the send "
                                                "button never turns on; give it a puzzle"
                                              : "every puzzle is a Gap: after an earlier message "
                                                "the send button never turns "
                                                "on; make one of them a board");
            }
            // The number of reply words revealed by the puzzles before the current one, which is
            // also the index of the word this puzzle reveals. For puzzles of kinds Gap, Default,
            // Default it is 0, 1 and 2 in turn, and ends at 3.
            int revealed = 0;
            int solvedAfterChain =
                -1;  // letter and emoji puzzles after a chain; -1 before any chain
            for (std::size_t w = 0; w < message.message.size(); ++w) {
                const LevelsData::Words& words = message.message[w];
                const JsonPath wordAt = at.Key("message").Index(w);
                if (words.Type == MessageType::Chain) {
                    // A solved chain writes reply words 0, 1, ... whatever came before it.
                    if (revealed != 0) {
                        Error(file, wordAt.Key("Type"),
                              "a Chain puzzle writes the reply words from word 0 on, but the "
                              "puzzles before it "
                              "already reveal " +
                                  std::to_string(revealed) +
                                  " word(s); it must come first in its message");
                    }
                    // Counting starts here. The next letter or emoji puzzle makes it 1, the second
                    // makes it 2 and is warned about, and a third makes it 3 without another
                    // warning. Gaps are not counted, and the -1 before a chain keeps the counter
                    // still.
                    solvedAfterChain = 0;
                } else if (words.Type != MessageType::Gap && solvedAfterChain >= 0 &&
                           ++solvedAfterChain == 2) {
                    Warning(file, wordAt,
                            "the second letter or emoji puzzle after a Chain puzzle in one "
                            "message: which reply "
                            "word it reveals depends on whether solving a puzzle clears the "
                            "chain's word offset");
                }
                if (IsLetterPuzzle(words.Type) && !levels.LevelsDictinary() &&
                    !reportedNoAlphabet) {
                    Error(file, top.Key("_levelsDictinary"),
                          "missing; the letter puzzles of this conversation take their letters' "
                          "emojis from it");
                    reportedNoAlphabet = true;
                }
                // Everything CheckWords adds lies from this index on, so the loop below can tell
                // whether this puzzle has an error without a return value. Warnings do not count
                // as broken.
                const std::size_t before = _problems.size();
                CheckWords(levels, message, words, revealed, file, wordAt,
                           w + 1 == message.message.size());
                // A puzzle already in error is not compared with its word too.
                bool broken = false;
                for (std::size_t i = before; i < _problems.size(); ++i)
                    broken = broken || _problems[i].severity == ProblemSeverity::Error;
                if (!broken) CheckMeaning(message, words, revealed, file, wordAt);
                // Advanced for broken puzzles too; otherwise each later puzzle of the message
                // would be compared with the wrong reply word and raise errors of its own.
                revealed += Reveals(words);
            }
            // Compared after the last puzzle, when revealed holds the total. Three puzzles that
            // reveal one word each fit the reply "See you+soon", which splits into three words; a
            // fourth puzzle would be reported.
            const int replyWords = message.FinalMessageWordCount();
            if (revealed != replyWords) {
                Error(file, at.Key("finalMessage"),
                      "the puzzles reveal " + std::to_string(revealed) + " word(s) but the reply " +
                          Quoted(message.finalMessage) + " has " + std::to_string(replyWords) +
                          " (reply words are split at every ' ' and '+')");
            }
            CheckLinks(levels, message.answer, file, at.Key("answer"));
            for (std::size_t a = 0; a < message.answers.size(); ++a) {
                CheckLinks(levels, message.answers[a], file, at.Key("answers").Index(a));
            }
        }
    }

    void CheckWords(const LevelsData& levels, const LevelsData::Message& message,
                    const LevelsData::Words& words, int firstWord, const std::string& file,
                    const JsonPath& at, bool isLast) {
        const std::u16string f = words.finalWord();
        // A Gap builds no cells, and a chain takes its size from its columns, so neither is held
        // to having letters here.
        const bool needsText = words.Type != MessageType::Gap && words.Type != MessageType::Chain;
        if (needsText && !HasOtherThanBreaks(f)) {
            const std::string what = IsLetterPuzzle(words.Type)
                                         ? "a letter puzzle needs at least one letter"
                                         : "needs at least one character other than '_'";
            Error(file, at.Key("_finalWord"),
                  words.StoredFinalWord().empty() ? "no _finalWord; " + what : what);
            // Without a usable word the checks below would only repeat the same fault in other
            // terms, so this puzzle is left at one error.
            return;
        }
        const int breaks = RowBreaks(words);
        // n breaks make n + 1 rows. On a board of 4 rows, 3 breaks would still fit and 4 would
        // not, hence >= and not >.
        if (breaks >= kBoardRows) {
            Error(file, at.Key("_finalWord"),
                  Quoted(f) + " has " + std::to_string(breaks) +
                      " row break(s) ('_') but the board has " + std::to_string(kBoardRows) +
                      " rows (at most " + std::to_string(kBoardRows - 1) + " breaks)");
        }
        if (words.Type == MessageType::Gap) return;

        if (IsLetterPuzzle(words.Type)) {
            // Measured on the stored words, as the author wrote them, so the lengths are those
            // seen in the content file.
            if (words.StoredSetUpWord().size() > words.StoredFinalWord().size()) {
                Warning(file, at.Key("_setUpWord"),
                        "longer than _finalWord; the extra letters are ignored");
            }
            CheckSetUp(words, file, at);
            CheckLetters(levels, words.Type, f, file, at.Key("_finalWord"));
            if (words.Type != MessageType::WithoutEmoji)
                CheckHintsReadAsOtherLetters(levels, f, file, at.Key("_finalWord"));
            CheckRowLength(f, file, at.Key("_finalWord"));
            return;
        }
        for (std::size_t e = 0; e < words.emojies.size(); ++e) {
            if (words.emojies[e]) CheckDrawable(words.emojies[e], file, at.Key("emojies").Index(e));
        }
        if ((words.Type == MessageType::SelectEmoji || words.Type == MessageType::FinalEmoji) &&
            words.emojies.empty()) {
            Error(file, at.Key("emojies"), "an emoji puzzle needs at least one emoji to pick");
        } else if (words.Type == MessageType::SelectEmoji) {
            // The bounds are tested first because the branch below indexes emojies with
            // RightEmoji. An empty list has been dealt with above, so count is at least 1 here.
            const int count = static_cast<int>(words.emojies.size());
            if (words.RightEmoji < 0 || words.RightEmoji >= count) {
                Error(file, at.Key("RightEmoji"),
                      std::to_string(words.RightEmoji) + " is not an index of emojies (" +
                          std::to_string(count) + " entries)");
            } else {
                const Engine::Sprite* right =
                    words.emojies[static_cast<std::size_t>(words.RightEmoji)];
                for (int e = 0; e < count; ++e) {
                    // Sprites are compared by pointer, and the right entry itself is skipped. With
                    // RightEmoji 1 and the sprites a, b, b, entry 2 is reported: it looks right
                    // but would count as wrong.
                    if (e != words.RightEmoji &&
                        words.emojies[static_cast<std::size_t>(e)] == right) {
                        Error(file, at.Key("emojies").Index(static_cast<std::size_t>(e)),
                              "the right emoji again, but only entry " +
                                  std::to_string(words.RightEmoji) +
                                  " counts as right; the player cannot tell them apart");
                    }
                }
            }
        }
        if (words.Type == MessageType::FinalEmoji)
            CheckFinalEmoji(levels, message, words, firstWord, file, at, isLast);
        if (words.Type == MessageType::Chain) {
            if (words.chain.empty())
                Error(file, at.Key("chain"), "a Chain puzzle needs at least one column");
            for (std::size_t c = 0; c < words.chain.size(); ++c) {
                const auto& rows = words.chain[c].Rows;
                const JsonPath rowsAt = at.Key("chain").Index(c).Key("Rows");
                // Tested before the row loop, since rows[0] is the column's right emoji and the
                // loop compares the other rows with it.
                if (rows.empty()) {
                    Error(file, rowsAt, "a chain column needs at least one sprite");
                    continue;
                }
                for (std::size_t r = 0; r < rows.size(); ++r) {
                    if (rows[r]) CheckDrawable(rows[r], file, rowsAt.Index(r));
                    // Only a warning, unlike the repeated emoji of a SelectEmoji puzzle: here the
                    // copy is accepted as an answer, so the player is not misled.
                    if (r > 0 && rows[r] == rows[0]) {
                        Warning(file, rowsAt.Index(r),
                                "the column's right emoji (its first) again; both count as right");
                    }
                }
            }
            // Labels are split at spaces, so their number is one more than the spaces: "YES NO"
            // has 2. An empty text also counts as 1, so a chain of one column passes without a
            // label. A '+' does not start a new label; it splits the words within one.
            const int labels = CountOf(f, u' ') + 1;
            if (labels != static_cast<int>(words.chain.size())) {
                Warning(file, at.Key("_finalWord"),
                        std::to_string(labels) + " label(s) for " +
                            std::to_string(words.chain.size()) +
                            " column(s); labels past the last column are not shown, columns past "
                            "the last label get "
                            "none");
            }
        }
    }

    // The board's answer must be the reply word the game writes when it is
    // solved: "Sorry, busy!" cannot be revealed by YES and PLEASE.
    void CheckMeaning(const LevelsData::Message& message, const LevelsData::Words& words,
                      int firstWord, const std::string& file, const JsonPath& at) {
        if (message.finalMessage.empty()) return;  // reported as missing
        // A Gap has no answer from the player, and the answer of a FinalEmoji is the chosen
        // picture, so neither has a word to compare.
        if (words.Type == MessageType::Gap || words.Type == MessageType::FinalEmoji) return;
        std::vector<std::u16string> answers;
        if (words.Type == MessageType::Chain) {
            // Starts with one empty label so that back() is valid from the first character on. Two
            // spaces in a row leave an empty label between them, which keeps the later labels in
            // line with their columns.
            std::vector<std::u16string> labels(1);
            for (char16_t c : words.StoredFinalWord()) {
                if (c == u' ')
                    labels.emplace_back();
                else
                    labels.back() += c;
            }
            // Drops the labels that have no column, as Reveals does. The min also keeps resize
            // from adding empty labels when there are more columns than labels.
            labels.resize(std::min(labels.size(), words.chain.size()));
            for (const auto& label : labels) {
                // One label may cover several reply words. The chain "ON MY+WAY" with two columns
                // gives the labels ON and MY+WAY, and then the answers ON, MY and WAY for three
                // words in a row.
                for (auto& piece : SplitReply(label)) answers.push_back(piece);
            }
        } else {
            answers.push_back(words.StoredFinalWord());
        }
        for (std::size_t i = 0; i < answers.size(); ++i) {
            // firstWord is the count of words revealed before this puzzle, so answer i belongs to
            // reply word firstWord + i: with 2 words revealed before it, a letter puzzle is held
            // against word 2.
            const int n = firstWord + static_cast<int>(i);
            const auto reply = message.GetFinalMesageWord(n);
            if (!reply) return;  // the word count check says it
            if (Spelling(answers[i]) == Spelling(*reply)) continue;
            const std::string which =
                words.Type == MessageType::Chain ? "the chain's label " : "the puzzle's answer ";
            Error(file, at.Key("_finalWord"),
                  which + Quoted(answers[i]) + " is not reply word " + std::to_string(n) + " " +
                      Quoted(*reply) + " of " + Quoted(message.finalMessage) +
                      ", which solving it writes; make the two the same word");
            // One mismatch is enough. In a chain, a single missing or extra label shifts the words
            // after it, and the rest would be reported as a consequence of the first.
            return;
        }
    }

    // Pre-placed letters: each is the solution's letter at its cell, and at
    // least one cell is left to play.
    void CheckSetUp(const LevelsData::Words& words, const std::string& file, const JsonPath& at) {
        const std::u16string f = words.finalWord();
        const std::u16string setUp = words.setUpWord();
        // Both words share one index, in which a break takes up a position of its own: in "AB_CD"
        // the C is at 3, and a pre-placed C must be at 3 too. cells counts the positions that are
        // not breaks, and placed counts those among them that already hold a letter.
        int cells = 0, placed = 0;
        for (std::size_t i = 0; i < f.size(); ++i) {
            if (f[i] == u'_') continue;
            ++cells;
            // A set-up word shorter than the solution leaves the remaining cells empty, and '_'
            // inside it means an empty cell. For "CAT" the set-ups "C" and "C__" both give 1
            // placed of 3.
            if (i >= setUp.size() || setUp[i] == u'_') continue;
            ++placed;
            if (setUp[i] != f[i]) {
                Warning(file, at.Key("_setUpWord"),
                        "pre-places " + Quoted(std::u16string(1, setUp[i])) + " in cell " +
                            std::to_string(i) + ", whose letter is " +
                            Quoted(std::u16string(1, f[i])) +
                            "; it shows as wrong and the player must move it (write '_' for "
                            "an empty cell)");
            }
        }
        // Letters in the wrong cell count as placed too, so a full set-up is an error whether or
        // not it spells the solution. The test for cells > 0 keeps a word without cells from
        // matching with 0 placed of 0.
        if (cells > 0 && placed == cells) {
            Error(file, at.Key("_setUpWord"),
                  "fills every cell of " + Quoted(f) +
                      ", leaving nothing to play; the puzzle never finishes: leave a cell '_'");
        }
    }

    void CheckFinalEmoji(const LevelsData& levels, const LevelsData::Message& message,
                         const LevelsData::Words& words, int wordIndex, const std::string& file,
                         const JsonPath& at, bool isLast) {
        if (!levels.EmojiesDictionary) {
            Error(file, at.Key("Type"),
                  "a FinalEmoji puzzle needs the conversation's EmojiesDictionary, and this "
                  "conversation has none");
        } else if (!_options.brokenFiles.count(_content.FileOf(levels.EmojiesDictionary->Id()))) {
            // Skipped when the set's own file has errors: its sprites may then be lacking because
            // the file could not be read, and each emoji of the puzzle would be blamed for that.
            for (std::size_t e = 0; e < words.emojies.size(); ++e) {
                if (levels.EmojiesDictionary->IndexOf(words.emojies[e]) < 0) {
                    Error(file, at.Key("emojies").Index(e),
                          "not in the conversation's EmojiesDictionary '" +
                              levels.EmojiesDictionary->Id() +
                              "'; picked, the reply shows no picture: add it to the set or pick "
                              "one of the set");
                }
            }
        }
        if (!isLast) {
            Error(file, at.Key("Type"),
                  "a FinalEmoji puzzle must be its message's last puzzle; elsewhere the chosen "
                  "emoji never reaches the reply");
        }
        // wordIndex may lie past the end of the reply. Then there is no word to look at, and the
        // comparison of word counts in CheckConversation reports it instead.
        auto word = message.GetFinalMesageWord(wordIndex);
        if (word && word->find(u'~') == std::u16string::npos) {
            Warning(file, at.Key("Type"),
                    "reveals reply word " + std::to_string(wordIndex) + " " + Quoted(*word) +
                        ", which has no '~' to put the chosen emoji at");
        }
    }

    // A letter the alphabet lacks builds its cell without a hint: a warning,
    // except in Reverse puzzles, whose tiles show only that hint.
    void CheckLetters(const LevelsData& levels, MessageType type, const std::u16string& f,
                      const std::string& file, const JsonPath& at) {
        const AlphabetDictionary* alphabet = levels.LevelsDictinary();
        if (!alphabet) return;
        std::set<char16_t> reported;
        for (char16_t c : f) {
            // Each letter is looked up once however often it occurs, so BANANA gives at most three
            // reports. Breaks are not letters and are skipped.
            if (c == u'_' || !reported.insert(c).second) continue;
            const auto* letter = alphabet->FindLetter(c);
            // Written lower-case there, and reported at the alphabet.
            if (!letter && alphabet->FindLetter(Engine::ToLower(c))) continue;
            const std::u16string shown(1, c);
            std::string problem;
            if (!letter) {
                problem = "letter " + Quoted(shown) + " of " + Quoted(f) + " is not in alphabet '" +
                          alphabet->Id() + "'";
            } else if (letter->Sprites().empty()) {
                // A letter may be listed and still have no sprites. For the player that is the
                // same as a missing letter, so both cases go on to the same report below.
                problem = "letter " + Quoted(shown) + " has no emoji in alphabet '" +
                          alphabet->Id() + "'";
            } else {
                continue;
            }
            if (type == MessageType::Reverse) {
                Error(file, at, problem + "; the Reverse puzzle's tile for it would be blank");
            } else {
                Warning(file, at, problem + "; its cell shows no hint");
            }
        }
    }

    void CheckRowLength(const std::u16string& f, const std::string& file, const JsonPath& at) {
        // A limit of 0 or less turns the check off.
        if (_options.maxRowLetters <= 0) return;
        int row = 0;
        // Runs one step past the last character, so that the end of the word closes its row just
        // as a '_' does. For "HELLO_YOU" the rows are 5 and 3 letters; without the extra step the
        // 3 would go untested.
        for (std::size_t i = 0; i <= f.size(); ++i) {
            if (i < f.size() && f[i] != u'_') {
                ++row;
                continue;
            }
            if (row > _options.maxRowLetters) {
                Error(file, at,
                      Quoted(f) + " has a row of " + std::to_string(row) + " letters; more than " +
                          std::to_string(_options.maxRowLetters) +
                          " shrink the cells below the size a player can read and touch: break "
                          "the word with '_'");
                // The first row that is too long is reported and the rest are left, so a word gets
                // at most one such error.
                return;
            }
            row = 0;
        }
    }

    void CheckLinks(const LevelsData& levels, const std::u16string& text, const std::string& file,
                    const JsonPath& at) {
        // Without a dictionary the count is 0, so any link in the text is reported. Ids that are
        // not numbers arrive as -1 and fail the same range test.
        const int count = levels.EmojiesDictionary
                              ? static_cast<int>(levels.EmojiesDictionary->Sprites.size())
                              : 0;
        for (int id : LinkIds(text)) {
            if (id < 0 || id >= count) {
                Warning(file, at,
                        "emoji link " + std::to_string(id) +
                            " is not an entry of the conversation's "
                            "EmojiesDictionary; no picture is shown for it");
            }
        }
    }

    const ContentSet& _content;
    std::vector<ContentProblem>& _problems;
    const CheckOptions& _options;
    std::set<const Engine::Sprite*> _undrawable;  // reported once each
};

}  // namespace

void CheckContent(const ContentSet& content, std::vector<ContentProblem>& problems,
                  const CheckOptions& options) {
    Checker(content, problems, options).Run();
}

bool LoadCheckedContent(const std::string& dir, ContentSet& out,
                        std::vector<ContentProblem>& problems, Engine::AssetStore& assets,
                        const CheckOptions& options) {
    // The list may already hold entries from the caller. Everything from this index on belongs to
    // this call; the filter, the sort and the result leave the earlier ones alone.
    const std::size_t first = problems.size();
    LoadContent(dir, out, problems, assets);
    // A folder that could not be listed has nothing worth checking.
    if (!Engine::PathExists(dir)) return false;
    // A field the loader could not read reads as its default, and a file it
    // could not parse as an empty record; the check would only report the
    // same places again as missing.
    std::set<std::pair<std::string, std::string>> reported;
    const std::string top = JsonPath().ToString();
    for (std::size_t i = first; i < problems.size(); ++i) {
        if (problems[i].severity == ProblemSeverity::Error)
            reported.emplace(problems[i].file, problems[i].path);
    }
    // A copy, because the caller's options are const and the list of broken files is valid for
    // this load only. Files the caller had already marked as broken stay in it.
    CheckOptions withBroken = options;
    for (std::size_t i = first; i < problems.size(); ++i) {
        if (problems[i].severity == ProblemSeverity::Error)
            withBroken.brokenFiles.insert(problems[i].file);
    }
    // Kept apart from problems until they are filtered, so the loader's own entries are neither
    // located a second time here nor compared with themselves.
    std::vector<ContentProblem> checked;
    CheckContent(out, checked, withBroken);
    out.Locate(checked);
    for (auto& p : checked) {
        // A finding is dropped if the loader has an error at the very same place, or at the top of
        // the file, which means the whole record is in doubt. An error on one field leaves
        // findings on the file's other fields in.
        if (reported.count({p.file, p.path}) || reported.count({p.file, top})) continue;
        problems.push_back(std::move(p));
    }
    // Grouped by file, in the order found within each.
    std::stable_sort(
        problems.begin() + static_cast<std::ptrdiff_t>(first), problems.end(),
        [](const ContentProblem& a, const ContentProblem& b) { return a.file < b.file; });
    std::vector<ContentProblem> mine(problems.begin() + static_cast<std::ptrdiff_t>(first),
                                     problems.end());
    // Judged on this call's entries alone, so errors the caller brought along do not make a sound
    // folder fail. Warnings do not fail it either.
    return !HasErrors(mine);
}

namespace {

// Board cells a puzzle builds: a letter puzzle one per letter, the emoji
// pickers one word cell, a chain one per column.
int CellsOf(const LevelsData::Words& words) {
    switch (words.Type) {
        case MessageType::Gap:
            return 0;
        case MessageType::SelectEmoji:
        case MessageType::FinalEmoji:
            return 1;
        case MessageType::Chain:
            return static_cast<int>(words.chain.size());
        // Breaks take no cell: "ROW_BOAT" has 8 characters and 1 break, so it builds 7 cells.
        default: {
            const std::u16string f = words.finalWord();
            return static_cast<int>(f.size()) - CountOf(f, u'_');
        }
    }
}

std::string KindCounts(const std::map<MessageType, int>& kinds) {
    std::string out;
    // The map is ordered by the enum's values, so the kinds appear in the same order for every
    // conversation and the rows are easy to compare.
    for (const auto& [kind, count] : kinds) {
        if (!out.empty()) out += ", ";
        out += std::string(MessageTypeName(kind)) + " " + std::to_string(count);
    }
    return out;
}

// Played conversations in table order, then the others.
std::vector<const LevelsData*> InPlayOrder(const ContentSet& content) {
    std::vector<const LevelsData*> out;
    std::set<const LevelsData*> seen;
    for (const auto& entry : content.Table().Levels()) {
        // A conversation that the table plays more than once is listed at its first place only,
        // and an entry without a conversation is passed over. The same set then keeps the played
        // ones out of the second loop.
        if (entry.levelData && seen.insert(entry.levelData).second) out.push_back(entry.levelData);
    }
    for (const LevelsData* levels : content.Conversations()) {
        if (seen.insert(levels).second) out.push_back(levels);
    }
    return out;
}

}  // namespace

std::string ContentSummary(const ContentSet& content, const std::vector<ContentProblem>& problems) {
    int messages = 0, puzzles = 0, errors = 0;
    std::map<MessageType, int> kinds;
    for (const LevelsData* levels : content.Conversations()) {
        messages += levels->MessageCount();
        for (int m = 0; m < levels->MessageCount(); ++m) {
            for (const auto& words : levels->GetMessage(m)->message) {
                ++puzzles;
                ++kinds[words.Type];
            }
        }
    }
    // Whatever is not an error is counted as a warning in the next line, so the two numbers add up
    // to the length of the list.
    for (const auto& p : problems) errors += p.severity == ProblemSeverity::Error ? 1 : 0;
    const int warnings = static_cast<int>(problems.size()) - errors;
    return "check-content: " + std::to_string(content.Conversations().size()) +
           " conversation(s), " + std::to_string(messages) + " message(s), " +
           std::to_string(puzzles) + " puzzle(s)" +
           (kinds.empty() ? "" : " (" + KindCounts(kinds) + ")") + "; " + std::to_string(errors) +
           " error(s), " + std::to_string(warnings) + " warning(s)";
}

std::string ContentTable(const ContentSet& content) {
    std::vector<std::array<std::string, 6>> rows = {
        {"conversation", "messages", "kinds", "cells", "longest word", "sticker"}};
    for (const LevelsData* levels : InPlayOrder(content)) {
        std::map<MessageType, int> kinds;
        int cells = 0;
        std::u16string longest;
        for (int m = 0; m < levels->MessageCount(); ++m) {
            for (const auto& words : levels->GetMessage(m)->message) {
                ++kinds[words.Type];
                cells += CellsOf(words);
                if (!IsLetterPuzzle(words.Type)) continue;
                std::u16string word = words.finalWord();
                word.erase(std::remove(word.begin(), word.end(), u'_'), word.end());
                // Strictly longer, so the first of several words of equal length is kept. Breaks
                // were removed before, so the length is that of the letters alone.
                if (word.size() > longest.size()) longest = word;
            }
        }
        const std::string sticker =
            levels->resultMessage ? StickerName(levels->resultMessage->stiker) : "-";
        rows.push_back({levels->Id(), std::to_string(levels->MessageCount()), KindCounts(kinds),
                        std::to_string(cells), longest.empty() ? "-" : Utf8(longest), sticker});
    }
    // Columns padded by characters, so that emoji-free text lines up.
    std::array<std::size_t, 6> widths{};
    // Measured in UTF-16 units, not bytes, or an accented letter, two bytes in UTF-8, would push
    // the next column out of line.
    auto length = [](const std::string& text) { return Engine::Utf8ToUtf16(text).size(); };
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], length(row[c]));
    }
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            // Two spaces separate the columns, and the widest text gets exactly those two. The
            // width is the maximum over the rows, heading included, so the subtraction cannot go
            // below zero. The last column is not padded, which leaves no blanks at the end of a
            // line.
            if (c + 1 < row.size()) line += std::string(widths[c] - length(row[c]) + 2, ' ');
        }
        out += line + "\n";
    }
    return out;
}

int CheckContentMain(const std::string& dir, std::ostream& out, const CheckOptions& options,
                     CheckReport report) {
    ContentSet content;
    std::vector<ContentProblem> problems;
    // The result is fixed here, before the list is reordered and cut for printing, so errors
    // beyond the printed part still count.
    bool ok = LoadCheckedContent(dir, content, problems, Engine::AssetStore::Shared(), options);
    if (report == CheckReport::Table) out << ContentTable(content);
    // A folder of broken files would bury the terminal; the first few hundred
    // show what is wrong, errors before warnings.
    std::stable_partition(problems.begin(), problems.end(), [](const ContentProblem& p) {
        return p.severity == ProblemSeverity::Error;
    });
    // Errors have been moved to the front, so the cut drops warnings first. The partition is
    // stable and keeps the grouping by file within the errors and within the warnings.
    const std::size_t shown = std::min(problems.size(), kMaxPrintedProblems);
    // One line per problem, however odd the names it quotes.
    for (std::size_t i = 0; i < shown; ++i)
        out << Engine::OneLine(FormatProblem(problems[i])) << '\n';
    if (shown < problems.size()) {
        out << "check-content: " << problems.size() - shown << " more problem(s) not shown\n";
    }
    // Works on the full list, so its totals include the problems that were not printed.
    if (report != CheckReport::Problems) out << ContentSummary(content, problems) << '\n';
    out.flush();
    // 1 stands for errors or a folder that could not be found; warnings alone still give 0.
    return ok ? 0 : 1;
}
