/*
 * Keeps one text label showing the current message's reply, from fully masked to fully revealed.
 * InitialSetUp masks the reply and splits it into words. FillTextField then looks a masked word up
 * in _targetText and swaps the real one in, so InitialSetUp has to run for a message before its
 * words are filled. The new text goes through SetTextField, written at once or by the
 * DoSetTextField routine, while a final emoji is written directly and covered by MakeSmiles.
 * During a typing run the label lags behind _targetText, and CompleteTextField closes that
 * difference.
 */
#include "src/board/ReplyLine.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/scene/Authored.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/board/Cell.h"
#include "src/board/ControlableLetter.h"
#include "src/content/EmojiesDictionary.h"
#include "src/content/LevelsData.h"
#include "src/content/UISettings.h"
#include "src/game/LevelController.h"
#include "src/messenger/Message.h"
#include "src/progress/PlayerStatistics.h"

using Engine::RectTransform;
using TAVU::PlayerStats::PlayerStatistics;
using Kind = LevelsData::MessageType;

// The line heads for _targetText: every revealed word whole, with the final
// emoji's markup. New text is formed from it rather than from the line as it
// shows mid-typing, so a word revealed while the previous one still types
// cannot freeze that one half typed. Every direct write stops a running typing
// run (it would otherwise rewrite the line from its old snapshot), and
// CompleteTextField lets a send take the whole reply.

namespace {

// Characters of the reply line shown before their word is revealed.
bool ShownFromStart(char16_t c, const std::u16string& unchangeable) {
    return c == u' ' || c == u'`' || unchangeable.find(c) != std::u16string::npos;
}

// The id is the decimal number that LinkNumber reads back, and the single '~' gives MakeSmiles one
// character to cover. An index of -1 still makes a link, which MakeSmiles skips.
std::u16string Markup(int emoji) {
    std::u16string out = u"<link=\"";
    for (char c : std::to_string(emoji)) out += static_cast<char16_t>(c);
    out += u"\">~</link>";
    return out;
}

// The id of a link as a 32-bit integer, if it is one, written whole.
std::optional<int> LinkNumber(const std::u16string& id) {
    std::string ascii;
    for (char16_t c : id) {
        // The cast below would cut a wider character down to one byte: U+0131 would turn into '1'
        // and pass for a digit.
        if (c > 0x7F) return std::nullopt;
        ascii += static_cast<char>(c);
    }
    int n = 0;
    const char* end = ascii.data() + ascii.size();
    const auto [at, error] = std::from_chars(ascii.data(), end, n);
    // from_chars stops at the first character that is no digit, so "12a" fails on at != end, and a
    // number too large for int fails on error. A leading minus is accepted: "-1" gives -1, and
    // callers check the range.
    if (error != std::errc() || at != end || ascii.empty()) return std::nullopt;
    return n;
}

// The end of a markup tag starting at i (one past its '>'), or i when none starts there.
std::size_t TagEnd(const std::u16string& text, std::size_t i) {
    if (text[i] != u'<') return i;
    // A '<' that meets another '<' or the end of the text before any '>' is an ordinary character,
    // so i comes back unchanged. The caller must pass an i inside the text.
    for (std::size_t j = i + 1; j < text.size(); ++j) {
        if (text[j] == u'>') return j + 1;
        if (text[j] == u'<') break;
    }
    return i;
}

}  // namespace

const TextFieldSettings& ReplyLine::textFieldSettings() {
    // Being static, the defaults outlive the call, as the returned reference needs.
    static const TextFieldSettings defaults;
    const UISettings* settings = UISettings::Instance();
    return settings ? settings->TextFieldSettings : defaults;
}

const std::u16string& ReplyLine::TextField() const {
    static const std::u16string empty;
    return _textField ? _textField->GetText() : empty;
}

bool ReplyLine::Typing() const {
    // A run that ends by itself leaves typingRoutine set, so the scene is asked whether it still
    // goes.
    return typingRoutine.IsValid() && _owner.GetScene().Routines().IsRunning(typingRoutine);
}

void ReplyLine::WriteLine(const std::u16string& text) {
    if (Engine::Text* line = Engine::Authored(_textField, _owner, "Reply()._textField"))
        line->SetText(std::u16string_view(text));
}

void ReplyLine::StopTyping() {
    if (typingRoutine.IsValid()) _owner.StopRoutine(typingRoutine);
    typingRoutine = {};
    // A run stopped midway never reaches its own HideCaret, so the caret is hidden here.
    HideCaret();
}

// Before the symbol at index of line (markup counted), or after its last one.
void ReplyLine::ShowCaret(const std::u16string& line, std::size_t index) {
    RectTransform* caret = _typingCaret.Get();
    Engine::Text* label = _textField.Get();
    if (!caret || !label) return;
    const int count = label->CharacterCount();
    if (count == 0) return;
    // index counts markup but the label counts visible characters, so the text before index is
    // parsed and its plain length taken. A link with a one-digit id is 18 characters long yet
    // moves the caret by one.
    const int visible = static_cast<int>(
        Engine::RichText::Parse(std::u16string_view(line).substr(0, std::min(index, line.size())))
            .text.size());
    const bool atEnd = visible >= count;
    // Past the last character there is no box to stand before, so the right edge of the last one
    // is used.
    const Engine::CharacterBox box = label->CharacterCorners(atEnd ? count - 1 : visible);
    const float x = atEnd ? box.topRight.x : box.bottomLeft.x;
    const float y = (box.bottomLeft.y + box.topRight.y) / 2;
    caret->SetPosition(label->GetTransform().TransformPoint({x, y, 0}));
    caret->GetGameObject().SetActive(true);
}

void ReplyLine::HideCaret() {
    if (RectTransform* caret = _typingCaret.Get()) caret->GetGameObject().SetActive(false);
}

void ReplyLine::DestroySmiles() {
    if (!_textField) return;
    _textField->SetHiddenLinks({});
    Engine::Transform& line = _textField->GetTransform();
    // Going backwards keeps the remaining indices right even if a child leaves the list as it is
    // destroyed. Every child of the label goes, whoever put it there.
    for (int i = line.ChildCount() - 1; i >= 0; --i)
        _owner.GetScene().Destroy(&line.GetChild(i)->GetGameObject());
}

void ReplyLine::InitialSetUp() {
    const LevelsData* conversation = PlayerStatistics::CurLevels();
    const LevelsData::Message* message =
        conversation ? conversation->GetMessage(PlayerStatistics::Level()) : nullptr;
    std::u16string text = message ? message->FinalMessage() : std::u16string();
    // The '+' has to become a space before the mask test, or it would be masked and the word break
    // lost. With the default unchangeable characters "I+am,ok" becomes "_ __,__", two words.
    for (char16_t& c : text) {
        if (c == u'+') c = u' ';
        if (!ShownFromStart(c, _unchangeableChars)) c = u'_';
    }
    // Starting with one empty word means the last word needs no space after it. An empty reply
    // gives one empty word.
    words.assign(1, std::u16string());
    for (char16_t c : text) {
        if (c == u' ') {
            words.emplace_back();
        } else {
            words.back() += c;
        }
    }
    // A message starts from its fully masked reply, whatever was left going
    // or laid over the line (a skipped message keeps no final emoji).
    StopTyping();
    DestroySmiles();
    _targetText = text;
    WriteLine(text);
}

void ReplyLine::FillTextField(int n, int puzzle, bool isAnimation) {
    const LevelsData* conversation = PlayerStatistics::CurLevels();
    const LevelsData::Message* message =
        conversation ? conversation->GetMessage(PlayerStatistics::Level()) : nullptr;
    if (!message) return;
    const std::optional<std::u16string> word = message->GetFinalMesageWord(n);
    if (!word) return;

    std::u16string text = _targetText;
    if (n >= 0 && n < static_cast<int>(words.size())) {
        const std::u16string& masked = words[static_cast<std::size_t>(n)];
        // The first match is taken. Filled from left to right, "__ __" becomes "am __" and then
        // "am ok", as the first word no longer matches. An n outside words leaves the text as it
        // was.
        const std::size_t at = text.find(masked);
        if (at != std::u16string::npos) text.replace(at, masked.size(), *word);
    }

    const std::size_t puzzles = message->message.size();
    const bool finalEmoji =
        puzzle >= 0 && static_cast<std::size_t>(puzzle) + 1 == puzzles &&
        message->message[static_cast<std::size_t>(puzzle)].Type == Kind::FinalEmoji;
    LevelController* controller = LevelController::Instance();
    // The pick is the tile held in the last cell. Without a controller, a cell or a held tile, the
    // text goes on to SetTextField with its '~' as it is.
    Cell* last = finalEmoji && controller && !controller->cells.empty()
                     ? controller->cells.back().Get()
                     : nullptr;
    ControlableLetter* tile = last ? last->HoldedLetter() : nullptr;
    if (tile) {
        static const std::vector<const Engine::Sprite*> none;
        const std::vector<const Engine::Sprite*>& sprites =
            conversation->EmojiesDictionary ? conversation->EmojiesDictionary->Sprites : none;
        const auto found = std::find(sprites.begin(), sprites.end(), tile->CurrentEmoji());
        // The position in Sprites becomes the link id, so MakeSmiles must get this same list to
        // find the picture again.
        const int index = found == sprites.end() ? -1 : static_cast<int>(found - sprites.begin());
        const std::u16string link = Markup(index);
        // The link itself contains a '~', so the search goes on after it; starting again at the
        // same place would never end.
        for (std::size_t at = text.find(u'~'); at != std::u16string::npos;
             at = text.find(u'~', at + link.size())) {
            text.replace(at, 1, link);
        }
        // isAnimation is ignored here: MakeSmiles measures the links in the label, so the whole
        // text has to be there first.
        StopTyping();
        _targetText = text;
        WriteLine(text);
        MakeSmiles(sprites);
        return;
    }
    SetTextField(text, isAnimation);
}

void ReplyLine::SetTextField(const std::u16string& text, bool isAnimation) {
    // Set before any typing starts, so that CompleteTextField can finish the run and the next
    // FillTextField builds on this text.
    _targetText = text;
    StopTyping();
    if (!isAnimation) {
        WriteLine(text);
        return;
    }
    typingRoutine = _owner.StartRoutine(DoSetTextField(text));
}

Engine::Routine ReplyLine::DoSetTextField(std::u16string text) {
    // A copy, because each WriteLine below changes the label while the comparison needs the line
    // as it was at the start. The text parameter is taken by value for a like reason: the routine
    // outlives the call that started it.
    const std::u16string current = TextField();
    // A text shorter than the line is written in one go, without pauses or caret.
    if (text.size() < current.size()) {
        WriteLine(text);
        co_return;
    }
    std::u16string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A tag shows nothing: it goes in whole, without a pause.
        std::size_t end = TagEnd(text, i);
        if (end > i) {
            --end;
        } else {
            end = i;
            // Symbols that already match cost no time. Going from "__ __" to "am __" pauses twice,
            // showing "a_ __" and then "am __", and runs through the rest at once.
            if (i >= current.size() || current[i] != text[i]) {
                ShowCaret(shown.empty() ? current : shown, i);
                co_await Engine::WaitSeconds(textFieldSettings().FillTimePerSymbol);
            }
        }
        // Both branches leave end on the last character taken, the '>' for a tag, so the loop's
        // own step moves just past it.
        i = end;
        shown.assign(text, 0, i + 1);
        // The old line's tail from the same index fills up the rest, so the masked part stays
        // visible while typing goes on.
        if (i + 1 < current.size()) shown.append(current, i + 1, std::u16string::npos);
        WriteLine(shown);
    }
    HideCaret();
    co_await Engine::NextFrame();
}

void ReplyLine::CompleteTextField() {
    // Without a run nothing is written, so a finished line is not laid out again.
    if (!Typing()) return;
    StopTyping();
    WriteLine(_targetText);
}

std::u16string ReplyLine::WholeReply() const {
    const LevelsData* conversation = PlayerStatistics::CurLevels();
    const LevelsData::Message* message =
        conversation ? conversation->GetMessage(PlayerStatistics::Level()) : nullptr;
    if (!message) return {};
    std::u16string text = message->FinalMessage();
    std::replace(text.begin(), text.end(), u'+', u' ');
    const Engine::Sprite* pick = nullptr;
    // If several final emoji puzzles offer emojies, the last one decides.
    for (const LevelsData::Words& word : message->message) {
        if (word.Type == Kind::FinalEmoji && !word.emojies.empty()) pick = word.emojies.front();
    }
    int index = -1;
    if (pick && conversation->EmojiesDictionary) {
        const auto& sprites = conversation->EmojiesDictionary->Sprites;
        const auto found = std::find(sprites.begin(), sprites.end(), pick);
        if (found != sprites.end()) index = static_cast<int>(found - sprites.begin());
    }
    // When no picture is found the link is empty and every '~' is removed, unlike in
    // FillTextField, which keeps a link with id -1.
    const std::u16string link = index >= 0 ? Markup(index) : std::u16string();
    for (std::size_t at = text.find(u'~'); at != std::u16string::npos;
         at = text.find(u'~', at + link.size())) {
        text.replace(at, 1, link);
    }
    return text;
}

void ReplyLine::ClearTextField() {
    StopTyping();
    _targetText.clear();
    WriteLine(_targetText);
    DestroySmiles();
}

void ReplyLine::MakeSmiles(const std::vector<const Engine::Sprite*>& smilesPool) {
    // The text was only just written; the layout is brought up to date so that link and character
    // positions belong to it.
    Engine::Canvas::ForceUpdateCanvases();
    Engine::Text* label = _textField.Get();
    if (!label || !SmileTemplate) return;
    std::vector<int> covered;
    for (int link = 0; link < label->LinkCount(); ++link) {
        const std::optional<int> n = LinkNumber(label->LinkId(link));
        if (!n || *n < 0 || *n >= static_cast<int>(smilesPool.size())) continue;
        // The picture becomes a child of the label, which is how DestroySmiles finds it later.
        Engine::Image* smile = SmileTemplate.Instantiate(&label->GetGameObject());
        smile->SetSprite(smilesPool[static_cast<std::size_t>(*n)]);
        Message::CoverCharacter(*smile, label->CharacterCorners(label->LinkFirstCharacter(link)));
        covered.push_back(link);
    }
    // Hides only the '~' that got a picture; a link skipped above keeps its character visible.
    label->SetHiddenLinks(std::move(covered));
}
