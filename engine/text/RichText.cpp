/*
 * Splits marked-up text into visible characters, one style per character and a list of links.
 * Assign looks for each '<'; ReadTag checks the syntax and Recognise decides whether name and
 * value mean something. When either refuses, the '<' stays in the pending run of visible text.
 * When both accept, StyleState appends the pending run in the old style and only then applies the
 * tag, so a tag affects just what follows it.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <optional>

namespace Engine {

namespace {

// A stray '<' must not make us scan the rest of a long text.
constexpr std::size_t kMaxTagLength = 128;

// The views point into the source, so a Tag is valid only as long as that text. hasValue tells an
// empty quoted value from no value at all.
struct Tag {
    std::u16string_view name;
    std::u16string_view value;
    bool closing = false;
    bool hasValue = false;
    std::size_t end = 0;  // one past '>'
};

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

char16_t ToLowerAscii(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

// Only a is lowered, so b has to be given in lower case.
bool EqualsIgnoreCase(std::u16string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ToLowerAscii(a[i]) != static_cast<char16_t>(b[i])) return false;
    return true;
}

// Reads "<name>", "</name>", "<name=value>" or "<name="value">" at start.
bool ReadTag(std::u16string_view s, std::size_t start, Tag& tag) {
    // The closing '>' must lie inside this window too, and j is checked against it before s[j] is
    // read.
    const std::size_t limit = std::min(s.size(), start + kMaxTagLength);
    std::size_t j = start + 1;
    if (j < limit && s[j] == u'/') {
        tag.closing = true;
        ++j;
    }
    const std::size_t nameStart = j;
    while (j < limit && IsAsciiLetter(s[j])) ++j;
    if (j == nameStart || j >= limit) return false;
    tag.name = s.substr(nameStart, j - nameStart);
    if (s[j] == u'>') {
        tag.end = j + 1;
        return true;
    }
    // A closing tag takes no value, and nothing but '=' may follow the name of an opening one.
    if (tag.closing || s[j] != u'=') return false;
    ++j;
    tag.hasValue = true;
    if (j < limit && s[j] == u'"') {
        // Inside quotes, spaces and angle brackets are allowed. The value ends at the next quote,
        // which '>' must follow at once. An empty value passes here but not in the bare form
        // below.
        const std::size_t valueStart = ++j;
        while (j < limit && s[j] != u'"') ++j;
        if (j + 1 >= limit || s[j + 1] != u'>') return false;
        tag.value = s.substr(valueStart, j - valueStart);
        tag.end = j + 2;
        return true;
    }
    const std::size_t valueStart = j;
    while (j < limit && s[j] != u'>' && s[j] != u'<' && s[j] != u'"' && s[j] != u' ') ++j;
    if (j == valueStart || j >= limit || s[j] != u'>') return false;
    tag.value = s.substr(valueStart, j - valueStart);
    tag.end = j + 1;
    return true;
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    c = ToLowerAscii(c);
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

std::optional<Color> ParseHexColor(std::u16string_view hex) {
    const std::size_t n = hex.size();
    // Four and eight digits carry alpha; with three or six, value[3] keeps its 1.
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    const bool shortForm = n <= 4;
    const std::size_t channels = shortForm ? n : n / 2;
    float value[4] = {1, 1, 1, 1};
    for (std::size_t c = 0; c < channels; ++c) {
        int v = 0;
        if (shortForm) {
            const int d = HexDigit(hex[c]);
            if (d < 0) return std::nullopt;
            // Times 17 doubles the digit: F gives 15 * 17 = 255 and 8 gives 8 * 17 = 136, the same
            // as FF and 88.
            v = d * 17;
        } else {
            const int hi = HexDigit(hex[2 * c]), lo = HexDigit(hex[2 * c + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            v = hi * 16 + lo;
        }
        value[c] = v / 255.0f;
    }
    return Color(value[0], value[1], value[2], value[3]);
}

std::optional<Color> ParseColorValue(std::u16string_view v) {
    if (!v.empty() && v[0] == u'#') return ParseHexColor(v.substr(1));
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"red", Color(1, 0, 0)},
        {"green", Color(0, 1, 0)},
        {"blue", Color(0, 0, 1)},
        {"black", Color(0, 0, 0)},
        {"white", Color(1, 1, 1)},
        {"grey", Color::Grey()},
        {"gray", Color::Grey()},
        {"yellow", Color(1, 1, 0)},
        {"orange", Color(1, 128 / 255.0f, 0)},
        {"purple", Color(160 / 255.0f, 32 / 255.0f, 240 / 255.0f)},
        {"clear", Color::Clear()},
    };
    for (const Named& n : kNames)
        if (EqualsIgnoreCase(v, n.name)) return n.color;
    return std::nullopt;
}

enum class TagKind { Bold, Italic, Color, Link };

// Checks name and value; false for tags we do not know or that are
// malformed (those stay visible).
bool Recognise(const Tag& tag, TagKind& kind, std::optional<Color>& color) {
    if (EqualsIgnoreCase(tag.name, "b") || EqualsIgnoreCase(tag.name, "i")) {
        // The name is known to be a single letter here, so looking at the first one is enough.
        kind = ToLowerAscii(tag.name[0]) == u'b' ? TagKind::Bold : TagKind::Italic;
        return !tag.hasValue;
    }
    if (EqualsIgnoreCase(tag.name, "color")) {
        kind = TagKind::Color;
        // The color stays empty for a closing tag; Apply reads it only for an opening one.
        if (tag.closing) return true;
        color = tag.hasValue ? ParseColorValue(tag.value) : std::nullopt;
        return color.has_value();
    }
    if (EqualsIgnoreCase(tag.name, "link")) {
        kind = TagKind::Link;
        return tag.closing || tag.hasValue;
    }
    return false;
}

// The running style while walking the source.
class StyleState {
public:
    explicit StyleState(RichText& out) : _out(out) {}

    // Grows text and styles by the same amount, which keeps them the same length.
    void Add(std::u16string_view run) {
        _out.text.append(run);
        // resize + fill_n: g++ compiles insert(end, n, value) of this struct
        // into a loop that stalls on every element.
        const std::size_t old = _out.styles.size();
        _out.styles.resize(old + run.size());
        std::fill_n(_out.styles.begin() + static_cast<std::ptrdiff_t>(old), run.size(), _style);
    }

    void Apply(const Tag& tag, TagKind kind, const std::optional<Color>& color) {
        switch (kind) {
            case TagKind::Bold:
                Count(tag.closing, _bold, _style.bold);
                break;
            case TagKind::Italic:
                Count(tag.closing, _italic, _style.italic);
                break;
            case TagKind::Color:
                // Colours form a stack: after red and then blue, one close gives red again and a
                // second gives none.
                if (!tag.closing)
                    _colors.push_back(*color);
                else if (!_colors.empty())
                    _colors.pop_back();
                _style.color =
                    _colors.empty() ? std::nullopt : std::optional<Color>(_colors.back());
                break;
            case TagKind::Link:
                // The open link is closed first, because its length runs to the current end of the
                // text and _style.link is about to be overwritten.
                EndLink();
                if (tag.closing) break;
                _style.link = static_cast<int>(_out.links.size());
                _out.links.push_back(
                    {std::u16string(tag.value), static_cast<int>(_out.text.size()), 0});
                break;
        }
    }

    void Finish() { EndLink(); }

private:
    static void Count(bool closing, int& depth, bool& flag) {
        // Two opens need two closes. Stopping at 0 keeps a stray close from cancelling a later
        // open.
        depth = closing ? std::max(0, depth - 1) : depth + 1;
        flag = depth > 0;
    }

    void EndLink() {
        // Runs on each link tag and again from Finish, so finding no open link is normal.
        if (_style.link < 0) return;
        TextLink& link = _out.links[static_cast<std::size_t>(_style.link)];
        link.characterCount = static_cast<int>(_out.text.size()) - link.firstCharacter;
        _style.link = -1;
    }

    RichText& _out;
    CharacterStyle _style;
    std::vector<Color> _colors;
    int _bold = 0;
    int _italic = 0;
};

}  // namespace

RichText RichText::Parse(std::u16string_view source) {
    RichText result;
    result.Assign(source, true);
    return result;
}

RichText RichText::Plain(std::u16string_view source) {
    RichText result;
    result.Assign(source, false);
    return result;
}

void RichText::Assign(std::u16string_view source, bool richText) {
    text.clear();
    styles.clear();
    links.clear();
    if (!richText) {
        text.assign(source);
        styles.assign(source.size(), CharacterStyle{});
        return;
    }
    // Markup only shrinks the text, so the source length is enough for both buffers.
    text.reserve(source.size());
    styles.reserve(source.size());
    StyleState state(*this);
    std::size_t runStart = 0;  // visible characters not yet added
    // When no '<' is left, find returns npos, the largest size, which ends the loop.
    for (std::size_t i = source.find(u'<'); i < source.size(); i = source.find(u'<', i + 1)) {
        Tag tag;
        TagKind kind{};
        std::optional<Color> color;
        // After a refusal the search goes on at the next character, so a real tag right after a
        // stray '<' is still found.
        if (!ReadTag(source, i, tag) || !Recognise(tag, kind, color)) continue;
        state.Add(source.substr(runStart, i - runStart));
        state.Apply(tag, kind, color);
        runStart = tag.end;
        // The loop searches from i + 1, which is then tag.end, so a tag directly after this one is
        // not missed.
        i = tag.end - 1;
    }
    state.Add(source.substr(runStart));
    // Comes after the last Add, or a link left open would lose its final run.
    state.Finish();
}

}  // namespace Engine
