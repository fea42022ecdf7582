#pragma once
// ReplyLine: the reply line above the board. It shows the current message's
// reply with its words masked and reveals them one by one, typed in symbol by
// symbol behind a caret or all at once; the chosen final emoji goes in as
// link markup with its picture laid over the '~'. LevelBuilder holds one and
// forwards its reply-line operations to it.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Template.h"

namespace Engine {
class Component;
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace Engine

struct TextFieldSettings;

class ReplyLine {
public:
    // owner: the component that runs the typing runs (they stop with it).
    explicit ReplyLine(Engine::Component& owner) : _owner(owner) {}
    ReplyLine(const ReplyLine&) = delete;
    ReplyLine& operator=(const ReplyLine&) = delete;

    // Authored.
    Engine::Ref<Engine::Text> _textField;
    // Shown in the masked reply from the start (spaces and '`' always are).
    std::u16string _unchangeableChars = u".,!";
    Engine::Template<Engine::Image> SmileTemplate;
    // Optional: the caret that stands where the next symbol types in while a
    // typing run goes, hidden otherwise. Not a child of the line (clearing
    // the line destroys those).
    Engine::Ref<Engine::RectTransform> _typingCaret;

    Engine::RoutineHandle typingRoutine;
    // The masked reply's words, as InitialSetUp split it.
    std::vector<std::u16string> words;

    // Read anew at every use; defaults when no settings asset is loaded.
    static const TextFieldSettings& textFieldSettings();

    // Shows the current message's reply with its words masked.
    void InitialSetUp();
    // Reveals reply word n; puzzle is the current puzzle of the message (a
    // final emoji puzzle, the last one, sets its pick instead).
    void FillTextField(int n, int puzzle, bool isAnimation);
    void SetTextField(const std::u16string& text, bool isAnimation);
    // The typing run: one FillTimePerSymbol pause before each symbol that
    // differs from the line as it was when the run started.
    Engine::Routine DoSetTextField(std::u16string text);
    // Ends a running typing run with the whole text in the line.
    void CompleteTextField();
    // The current message's reply as a send would post it once every puzzle
    // is solved; a final emoji is the first one its puzzle offers.
    std::u16string WholeReply() const;
    void ClearTextField();
    void MakeSmiles(const std::vector<const Engine::Sprite*>& smilesPool);
    // The line's text, markup included (empty without a line).
    const std::u16string& TextField() const;
    bool Typing() const;

private:
    void WriteLine(const std::u16string& text);
    void StopTyping();
    void DestroySmiles();
    void ShowCaret(const std::u16string& line, std::size_t index);
    void HideCaret();

    Engine::Component& _owner;
    // Where the line is heading: every revealed word whole.
    std::u16string _targetText;
};
