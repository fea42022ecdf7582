/*
 * Converts between JSON lines, script events and live input. Loading reads the text, takes the
 * size from the first non-blank line and checks each later line in ParseEvent, stopping at the
 * first bad one with its place in the file. Recording runs the other way: the Input listener calls
 * Hear, which turns each feed into an event that Text later writes through ScriptLine. The player
 * walks the events with one index that only moves forward, so Feed expects times that do not go
 * back. Recorder and player each track the size that coordinates belong to, and a resize event
 * changes it for what follows.
 */
#include "engine/backend/headless/InputScript.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/storage/Json.h"

namespace Engine {

namespace {

using nlohmann::json;

// Scripts are small; a larger file is not one. An event line is a short
// object (under 200 bytes as written): a longer line is not one either, and
// parsing it whole could take far more memory than its bytes.
constexpr std::size_t kMaxScriptBytes = 64u << 20;
constexpr std::size_t kMaxLineBytes = 4096;

// ScriptLine writes these names and TypeFromName matches them, so changing one changes the file
// format in both directions.
const char* TypeName(ScriptEvent::Type type) {
    switch (type) {
        case ScriptEvent::Type::Down:
            return "down";
        case ScriptEvent::Type::Move:
            return "move";
        case ScriptEvent::Type::Up:
            return "up";
        case ScriptEvent::Type::Wheel:
            return "wheel";
        case ScriptEvent::Type::Key:
            return "key";
        case ScriptEvent::Type::Resize:
            return "resize";
    }
    return "move";
}

// Compares against TypeName, so reading and writing share one spelling. A new type must join this
// list as well, or it could be written but not read back. On failure out is left as it was.
bool TypeFromName(const std::string& name, ScriptEvent::Type& out) {
    for (auto type :
         {ScriptEvent::Type::Down, ScriptEvent::Type::Move, ScriptEvent::Type::Up,
          ScriptEvent::Type::Wheel, ScriptEvent::Type::Key, ScriptEvent::Type::Resize}) {
        if (name == TypeName(type)) {
            out = type;
            return true;
        }
    }
    return false;
}

// A finite number member; false with why when it is missing or not one.
bool Number(const json& line, const char* key, double& out, std::string& why) {
    const auto it = line.find(key);
    // The type test comes before get, which throws on a value that is not a number.
    if (it == line.end() || !it->is_number() || !std::isfinite(it->get<double>())) {
        why = std::string("\"") + key + "\" must be a number";
        return false;
    }
    out = it->get<double>();
    return true;
}

// A number member held as float: past float's range it would turn infinite.
bool Float(const json& line, const char* key, float& out, std::string& why) {
    double value = 0;
    if (!Number(line, key, value, why)) return false;
    // Tested as a double, before the cast: 1e39 is finite here but lies above float's limit of
    // about 3.4e38.
    if (std::fabs(value) > std::numeric_limits<float>::max()) {
        why = std::string("\"") + key + "\" is out of range";
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

bool PositiveInt(const json& value) {
    return value.is_number_integer() && value.get<long long>() > 0 &&
           value.get<long long>() <= 100000;
}

// Fills e from one line, given the time of the event before it. On failure why is set and e may be
// half filled, so the caller must drop it.
bool ParseEvent(const json& line, double previous, ScriptEvent& e, std::string& why) {
    if (!line.is_object()) {
        why = "expected a JSON object";
        return false;
    }
    if (!Number(line, "t", e.t, why)) return false;
    // Equal times pass, so several events can share one moment. For the first event previous is 0,
    // which rules out negative times.
    if (e.t < previous) {
        why = "\"t\" goes back in time";
        return false;
    }
    const auto type = line.find("type");
    if (type == line.end() || !type->is_string() ||
        !TypeFromName(type->get<std::string>(), e.type)) {
        why = "\"type\" must be one of down, move, up, wheel, key, resize";
        return false;
    }
    switch (e.type) {
        case ScriptEvent::Type::Down:
        case ScriptEvent::Type::Move:
        case ScriptEvent::Type::Up:
        case ScriptEvent::Type::Wheel:
            if (!Float(line, "x", e.at.x, why) || !Float(line, "y", e.at.y, why)) return false;
            if (e.type == ScriptEvent::Type::Wheel) {
                if (!Float(line, "dy", e.dy, why)) return false;
            } else if (const auto id = line.find("id"); id != line.end()) {
                if (!id->is_number_integer() || id->get<long long>() < 0) {
                    why = "\"id\" must be a whole number from 0";
                    return false;
                }
                // Capped at 1048576 before narrowing to int: a huge id must not wrap round to 0,
                // the pointer the player acts on. Without an id the event keeps its default of 0.
                e.id = static_cast<int>(std::min<long long>(id->get<long long>(), 1 << 20));
            }
            return true;
        case ScriptEvent::Type::Key: {
            const auto key = line.find("key");
            // A missing key, a value that is not a string and an unknown name all end as None, so
            // one test below covers them.
            e.key = key != line.end() && key->is_string()
                        ? ScriptKeyFromName(key->get<std::string>())
                        : Key::None;
            if (e.key == Key::None) {
                why = "\"key\" must name a key (N, Space, Return, Backspace, Escape, Tab, Left...)";
                return false;
            }
            if (const auto mods = line.find("mods"); mods != line.end()) {
                if (!mods->is_array()) {
                    why = "\"mods\" must be a list such as [\"ctrl\"]";
                    return false;
                }
                for (const json& mod : *mods) {
                    if (!mod.is_string() || mod.get<std::string>() != "ctrl") {
                        why = "\"mods\" may hold only \"ctrl\"";
                        return false;
                    }
                    e.ctrl = true;
                }
            }
            return true;
        }
        case ScriptEvent::Type::Resize: {
            const auto w = line.find("w");
            const auto h = line.find("h");
            if (w == line.end() || h == line.end() || !PositiveInt(*w) || !PositiveInt(*h)) {
                why = "\"w\" and \"h\" must be whole numbers of pixels above 0";
                return false;
            }
            e.w = w->get<int>();
            e.h = h->get<int>();
            return true;
        }
    }
    // Reached only if the type is none of those listed; each case above returns by itself.
    return false;
}

// Six decimals (microseconds of game time) are plenty; trailing zeros go.
std::string Number(double v) {
    char buffer[400];  // room for any double in fixed notation
    std::snprintf(buffer, sizeof buffer, "%.6f", v);
    std::string text = buffer;
    while (text.back() == '0') text.pop_back();
    // The loop above stops at the point, so 100.000000 becomes "100." and then "100", with its own
    // zeros kept.
    if (text.back() == '.') text.pop_back();
    // A tiny negative such as -0.0000001 prints as -0.000000, which the trimming leaves as "-0".
    return text == "-0" ? "0" : text;
}

}  // namespace

// Letters and digits are found by their offset from A and Digit0, so each of these runs in Key
// must stay unbroken and in order. For example, the key two after A gives "C".
std::string ScriptKeyName(Key key) {
    if (key >= Key::A && key <= Key::Z)
        return std::string(
            1, static_cast<char>('A' + (static_cast<int>(key) - static_cast<int>(Key::A))));
    if (key >= Key::Digit0 && key <= Key::Digit9)
        return std::string(
            1, static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(Key::Digit0))));
    if (key == Key::Enter) return "Return";
    if (key == Key::Control) return "Ctrl";
    return KeyName(key);
}

// Undoes ScriptKeyName by asking it for the name of each key from Escape up to Count, so a name
// changed there is read back without a change here. Single characters go to KeyFromChar instead.
Key ScriptKeyFromName(std::string_view name) {
    if (name.size() == 1) return KeyFromChar(name[0]);
    // ScriptKeyName writes this key as "Return"; "Enter" is accepted as a second spelling.
    if (name == "Enter") return Key::Enter;
    for (int i = static_cast<int>(Key::Escape); i < static_cast<int>(Key::Count); ++i) {
        const Key key = static_cast<Key>(i);
        if (ScriptKeyName(key) == name) return key;
    }
    return Key::None;
}

bool ParseInputScript(std::string_view text, const std::string& file, InputScript& out,
                      std::string& error) {
    // After a failure out still holds the size and the events read before the broken line, so it
    // is a whole script only when the result is true.
    out = InputScript();
    bool sized = false;
    double previous = 0;
    std::size_t number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        // For a last line without a newline this lands one past the end of the text, which ends
        // the loop.
        start = end + 1;
        // Counted before blank lines are skipped, so the number in an error matches the line in
        // the file.
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        if (raw.find_first_not_of(" \t") == std::string_view::npos) continue;
        const std::string where = file + ":" + std::to_string(number) + ": ";
        if (raw.size() > kMaxLineBytes) {
            error = where + "a line of " + std::to_string(raw.size()) + " bytes; an event is one " +
                    "JSON object of at most " + std::to_string(kMaxLineBytes) + " bytes a line";
            return false;
        }
        // With exceptions turned off, broken JSON comes back as a discarded value, tested next.
        const json line = json::parse(raw, nullptr, false);
        if (line.is_discarded()) {
            error = where + "not a JSON object: " + Excerpt(raw);
            return false;
        }
        if (!sized) {
            const auto size = line.is_object() ? line.find("size") : line.end();
            // The order of the tests matters: the chain stops at the first that fails, so size is
            // looked into only once it is known to exist and to hold two entries.
            if (!line.is_object() || size == line.end() || !size->is_array() || size->size() != 2 ||
                !PositiveInt((*size)[0]) || !PositiveInt((*size)[1])) {
                error = where + "the first line must be {\"size\":[W,H]} with W and H in pixels";
                return false;
            }
            out.width = (*size)[0].get<int>();
            out.height = (*size)[1].get<int>();
            sized = true;
            continue;
        }
        ScriptEvent event;
        std::string why;
        if (!ParseEvent(line, previous, event, why)) {
            error = where + why;
            return false;
        }
        previous = event.t;
        out.events.push_back(event);
    }
    // Reached without a size when the text is empty or holds nothing but blank lines.
    if (!sized) {
        error = file + ":1: empty; the first line must be {\"size\":[W,H]}";
        return false;
    }
    return true;
}

bool LoadInputScript(const std::string& path, InputScript& out, std::string& error) {
    std::string text;
    if (!ReadTextFile(path, text, error, kMaxScriptBytes)) return false;
    return ParseInputScript(text, path, out, error);
}

// Writes the members ParseEvent reads. A Down at 1.5 seconds at (10, 20) becomes
// {"t":1.5,"type":"down","x":10,"y":20,"id":0}.
std::string ScriptLine(const ScriptEvent& e) {
    std::string line = "{\"t\":" + Number(e.t) + ",\"type\":\"" + TypeName(e.type) + "\"";
    switch (e.type) {
        case ScriptEvent::Type::Down:
        case ScriptEvent::Type::Move:
        case ScriptEvent::Type::Up:
            line += ",\"x\":" + Number(e.at.x) + ",\"y\":" + Number(e.at.y) +
                    ",\"id\":" + std::to_string(e.id);
            break;
        case ScriptEvent::Type::Wheel:
            line +=
                ",\"x\":" + Number(e.at.x) + ",\"y\":" + Number(e.at.y) + ",\"dy\":" + Number(e.dy);
            break;
        case ScriptEvent::Type::Key:
            // The JSON library adds the quotes and escapes the name, so a key named by a quote or
            // backslash would still give valid JSON.
            line += ",\"key\":" + json(ScriptKeyName(e.key)).dump();
            if (e.ctrl) line += ",\"mods\":[\"ctrl\"]";
            break;
        case ScriptEvent::Type::Resize:
            line += ",\"w\":" + std::to_string(e.w) + ",\"h\":" + std::to_string(e.h);
            break;
    }
    return line + "}";
}

InputScriptRecorder::InputScriptRecorder(std::function<Vec2()> renderSize,
                                         std::function<double()> nowSeconds)
    : _renderSize(std::move(renderSize)), _now(std::move(nowSeconds)) {
    // The size at the start goes into the script's first line; later changes are written as resize
    // events.
    _size = _renderSize();
    _script.width = static_cast<int>(std::lround(_size.x));
    _script.height = static_cast<int>(std::lround(_size.y));
    // The listener holds this object's address, so the recorder must stay where it is until the
    // destructor takes the listener out.
    Input::SetFeedListener([this](const InputFeed& feed) { Hear(feed); });
}

InputScriptRecorder::~InputScriptRecorder() {
    // Clears whichever listener is set, so a second recorder alive at this moment would stop
    // hearing too.
    Input::SetFeedListener(nullptr);
}

void InputScriptRecorder::Add(ScriptEvent event) {
    // The time is held at the last event's if the clock falls back: after an event at 5.0, a
    // reading of 4.8 is stored as 5.0. ParseEvent would refuse the smaller value.
    event.t = _script.events.empty() ? _now() : std::max(_now(), _script.events.back().t);
    _script.events.push_back(event);
}

void InputScriptRecorder::Hear(const InputFeed& feed) {
    const Vec2 size = _renderSize();
    // The change of size is noticed only when input arrives. The resize has to be added before the
    // event, whose coordinates already belong to the new size.
    if (size != _size) {
        ScriptEvent resize;
        resize.type = ScriptEvent::Type::Resize;
        resize.w = static_cast<int>(std::lround(size.x));
        resize.h = static_cast<int>(std::lround(size.y));
        _size = size;
        Add(resize);
    }
    ScriptEvent e;
    // Input's y runs up and the script's runs down: at a height of 600, y 150 is stored as 450.
    // Pointer events keep the default id 0, the one Feed plays back.
    e.at = {feed.position.x, _size.y - feed.position.y};
    switch (feed.kind) {
        case InputFeed::Kind::Position:
            e.type = ScriptEvent::Type::Move;
            break;
        case InputFeed::Kind::Press:
            e.type = ScriptEvent::Type::Down;
            break;
        case InputFeed::Kind::Release:
            e.type = ScriptEvent::Type::Up;
            break;
        case InputFeed::Kind::Scroll:
            e.type = ScriptEvent::Type::Wheel;
            e.dy = feed.scroll.y;
            break;
        case InputFeed::Kind::KeyDown:
            if (feed.key == Key::Control) return;  // a modifier, written with its key
            e.type = ScriptEvent::Type::Key;
            e.key = feed.key;
            // Read from Input's current state, so Control counts if it is held when this key goes
            // down.
            e.ctrl = Input::GetKey(Key::Control);
            break;
    }
    Add(e);
}

std::string InputScriptRecorder::Text() const {
    std::string text = "{\"size\":[" + std::to_string(_script.width) + "," +
                       std::to_string(_script.height) + "]}\n";
    for (const ScriptEvent& e : _script.events) text += ScriptLine(e) + "\n";
    return text;
}

bool InputScriptRecorder::Save(const std::string& path, std::string& error) const {
    return WriteTextFileAtomic(path, Text(), error);
}

InputScriptPlayer::InputScriptPlayer(InputScript script, std::function<void(int, int)> onResize)
    : _script(std::move(script)), _onResize(std::move(onResize)) {
    _size = {static_cast<float>(_script.width), static_cast<float>(_script.height)};
}

// Scales to the render size, then flips y. From a script size of 400x300 to a render size of
// 800x600, (100, 50) becomes (200, 500). A script side of 0 gives no ratio, so its scale stays 1.
Vec2 InputScriptPlayer::ToScreen(Vec2 at, Vec2 renderSize) const {
    const float sx = _size.x > 0 ? renderSize.x / _size.x : 1;
    const float sy = _size.y > 0 ? renderSize.y / _size.y : 1;
    return {at.x * sx, renderSize.y - at.y * sy};
}

void InputScriptPlayer::Feed(double nowSeconds, Vec2 renderSize) {
    // Released before new events are fed, so a key that is due again goes up before it goes down.
    // Done waits for this as well, so one more call is needed after a final key.
    for (Key key : _held) Input::ReleaseKey(key);
    _held.clear();
    // A microsecond of slack: recorded times are rounded when written.
    while (_next < _script.events.size() && _script.events[_next].t <= nowSeconds + 1e-6) {
        const ScriptEvent& e = _script.events[_next++];
        // Only the first pointer drives the game.
        const bool pointer = e.type == ScriptEvent::Type::Down ||
                             e.type == ScriptEvent::Type::Move || e.type == ScriptEvent::Type::Up;
        // The index has already moved on, so events of other pointers are used up without effect.
        if (pointer && e.id != 0) continue;
        switch (e.type) {
            case ScriptEvent::Type::Down:
                // The position is set before the press, so the press happens at the event's own
                // place and not at the previous one.
                Input::SetPointerPosition(ToScreen(e.at, renderSize));
                Input::PressPointer();
                break;
            case ScriptEvent::Type::Move:
                Input::SetPointerPosition(ToScreen(e.at, renderSize));
                break;
            case ScriptEvent::Type::Up:
                Input::SetPointerPosition(ToScreen(e.at, renderSize));
                Input::ReleasePointer();
                break;
            case ScriptEvent::Type::Wheel:
                Input::SetPointerPosition(ToScreen(e.at, renderSize));
                Input::AddScroll({0, e.dy});
                break;
            case ScriptEvent::Type::Key:
                // Control goes down first, so it is already held when the key itself arrives. Both
                // are let go in the next call.
                if (e.ctrl) {
                    Input::PressKey(Key::Control);
                    _held.push_back(Key::Control);
                }
                Input::PressKey(e.key);
                _held.push_back(e.key);
                break;
            case ScriptEvent::Type::Resize: {
                // Later coordinates belong to the new size; the render size
                // follows it by the same scale as before.
                const Vec2 before = _size;
                // Changed even without a callback: later coordinates are still written for the new
                // size, and ToScreen then fits them to the unchanged render size.
                _size = {static_cast<float>(e.w), static_cast<float>(e.h)};
                if (_onResize && before.x > 0 && before.y > 0) {
                    // With a render size of 800x600 for a script size of 400x300, a resize to
                    // 600x300 asks for 1200x600.
                    const int w = static_cast<int>(std::lround(e.w * renderSize.x / before.x));
                    const int h = static_cast<int>(std::lround(e.h * renderSize.y / before.y));
                    _onResize(std::max(w, 1), std::max(h, 1));
                    // Only the local copy changes, so events left in this call are scaled to the
                    // size just asked for. The caller passes the actual size next time.
                    renderSize = {static_cast<float>(std::max(w, 1)),
                                  static_cast<float>(std::max(h, 1))};
                }
                break;
            }
        }
    }
}

}  // namespace Engine
