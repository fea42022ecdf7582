// Input scripts (--replay, play --record). Properties: whatever the text, it
// parses or is refused with a message naming the file and a line; a script
// that parses, written back a line per event as the recorder writes it,
// parses to the same events (times and coordinates to the written
// microsecond), and that text is stable from then on; events never
// outnumber the lines that hold them (no input makes memory balloon).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/backend/headless/InputScript.h"
#include "fuzz/FuzzSupport.h"

using Engine::InputScript;
using Engine::ScriptEvent;

namespace {

// What a script is written as: the recorder's own form.
std::string Written(const InputScript& script) {
    std::string text =
        "{\"size\":[" + std::to_string(script.width) + "," + std::to_string(script.height) + "]}\n";
    for (const ScriptEvent& e : script.events) text += Engine::ScriptLine(e) + "\n";
    return text;
}

// Numbers are written to six decimals, then read back as float or double.
bool Near(double a, double b) {
    return a == b || std::fabs(a - b) <= 1e-6 + 1e-6 * std::fabs(a);
}

bool Same(const ScriptEvent& a, const ScriptEvent& b) {
    return a.type == b.type && Near(a.t, b.t) && Near(a.at.x, b.at.x) && Near(a.at.y, b.at.y) &&
           a.id == b.id && Near(a.dy, b.dy) && a.key == b.key && a.ctrl == b.ctrl && a.w == b.w &&
           a.h == b.h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    InputScript first;
    std::string error;
    if (!Engine::ParseInputScript(text, "in.jsonl", first, error)) {
        Fuzz::Check(error.rfind("in.jsonl:", 0) == 0, "a refusal names no file", error);
        Fuzz::Check(error.size() <= Fuzz::kMaxLogLine, "a refusal grows with the input",
                    error.substr(0, 200));
        return 0;
    }
    // The shortest event line, {"t":0,"type":"up","x":0,"y":0}, is 31 bytes.
    Fuzz::Check(first.events.size() * 31 <= size, "more events than lines");
    const std::string written = Written(first);
    InputScript second;
    Fuzz::Check(Engine::ParseInputScript(written, "out.jsonl", second, error),
                "a written script is refused", error);
    Fuzz::Check(second.width == first.width && second.height == first.height,
                "a written script has another size", written);
    Fuzz::Check(second.events.size() == first.events.size(), "a written script has other events",
                written);
    for (std::size_t i = 0; i < first.events.size(); ++i)
        Fuzz::Check(
            Same(first.events[i], second.events[i]), "a written event reads back otherwise",
            Engine::ScriptLine(first.events[i]) + " -> " + Engine::ScriptLine(second.events[i]));
    Fuzz::Check(Written(second) == written, "a reread script writes other text", written);
    return 0;
}
