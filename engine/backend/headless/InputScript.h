#pragma once
// Input scripts: a play session's input as JSON lines, to reproduce a bug.
// The first line is {"size":[W,H]}, the render size the coordinates belong
// to; each later line is one event at game time t (seconds, never going
// back): down / move / up (x, y, id; id 0 is the mouse or the first finger),
// wheel (x, y, dy), key (key, optional mods such as ["ctrl"]) and resize
// (w, h). Coordinates are pixels of that size, origin top-left, y down.
//
// InputScriptRecorder writes what Input is fed; InputScriptPlayer feeds a
// script back into Input, frame by frame, scaled to the render size.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace Engine {

struct ScriptEvent {
    enum class Type { Down, Move, Up, Wheel, Key, Resize };
    double t = 0;
    Type type = Type::Move;
    Vec2 at{};  // Down, Move, Up, Wheel: pixels of the script's size, y down
    int id = 0;
    float dy = 0;  // Wheel
    Key key = Key::None;
    bool ctrl = false;  // Key
    int w = 0, h = 0;   // Resize
};

struct InputScript {
    int width = 0, height = 0;
    std::vector<ScriptEvent> events;
};

// The name a script writes for key ("N", "Space", "Return", "0"...), and back
// (None for a name it does not know).
std::string ScriptKeyName(Key key);
Key ScriptKeyFromName(std::string_view name);

// Parses a script; on a broken line, false with "<file>:<line>: <what>".
bool ParseInputScript(std::string_view text, const std::string& file, InputScript& out,
                      std::string& error);
// Reads and parses the file at path.
bool LoadInputScript(const std::string& path, InputScript& out, std::string& error);
// One event as its JSON line (no newline).
std::string ScriptLine(const ScriptEvent& event);

// Records what Input is fed while it lives (one recorder at a time).
class InputScriptRecorder {
public:
    // renderSize: pixels of the screen now; nowSeconds: the game time.
    InputScriptRecorder(std::function<Vec2()> renderSize, std::function<double()> nowSeconds);
    ~InputScriptRecorder();
    InputScriptRecorder(const InputScriptRecorder&) = delete;
    InputScriptRecorder& operator=(const InputScriptRecorder&) = delete;

    const InputScript& Script() const { return _script; }
    // The script as text, a line per event.
    std::string Text() const;
    bool Save(const std::string& path, std::string& error) const;

private:
    void Hear(const InputFeed& feed);
    void Add(ScriptEvent event);

    std::function<Vec2()> _renderSize;
    std::function<double()> _now;
    InputScript _script;
    Vec2 _size{};  // the size the coordinates now belong to
};

// Feeds a script into Input at game time: call Feed before each frame.
class InputScriptPlayer {
public:
    // onResize: applies a resize event (pixels of the render size); none
    // leaves the size to the window.
    explicit InputScriptPlayer(InputScript script,
                               std::function<void(int w, int h)> onResize = nullptr);

    // Feeds every event due by now, in pixels of renderSize. A key fed in
    // one call is released in the next.
    void Feed(double nowSeconds, Vec2 renderSize);
    bool Done() const { return _next >= _script.events.size() && _held.empty(); }

private:
    Vec2 ToScreen(Vec2 at, Vec2 renderSize) const;

    InputScript _script;
    std::function<void(int, int)> _onResize;
    std::size_t _next = 0;
    Vec2 _size{};  // the script size the coming coordinates belong to
    std::vector<Key> _held;
};

}  // namespace Engine
