/*
 * ParseAbsolute peels a URI apart in a fixed order: scheme, fragment, query, authority, and
 * whatever is left is the path. A part with a character it may not hold ends the parse with
 * nullopt, so a half-filled Uri never reaches the caller. The stored parts keep their percent
 * escapes; only the query items are decoded, through PercentDecode, and HasQueryKey searches those
 * decoded keys.
 */
#include "engine/core/Uri.h"

#include <cctype>

namespace Engine {

namespace {

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// The caller must have checked c with IsHex, since any other character falls through to the last
// line and gives a meaningless number.
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}
bool IsUnreserved(char c) {
    return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool IsSubDelim(char c) {
    switch (c) {
        case '!':
        case '$':
        case '&':
        case '\'':
        case '(':
        case ')':
        case '*':
        case '+':
        case ',':
        case ';':
        case '=':
            return true;
        default:
            return false;
    }
}

// Every character is one of `extra`, unreserved, a sub-delimiter or part of
// a well-formed percent escape.
bool AllOf(std::string_view text, std::string_view extra) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text: "%41" passes with i + 2 == 2 and size 3, while
            // "%4" is refused.
            if (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2])) return false;
            i += 2;
            continue;
        }
        if (IsUnreserved(c) || IsSubDelim(c) || extra.find(c) != std::string_view::npos) continue;
        return false;
    }
    return true;
}

bool ValidScheme(std::string_view s) {
    if (s.empty() || !IsAlpha(s[0])) return false;
    for (char c : s) {
        if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

// authority = [ userinfo "@" ] host [ ":" port ]
bool ParseAuthority(std::string_view authority, std::string& host) {
    std::string_view rest = authority;
    // Splitting at the last '@' leaves an earlier one in the user info, where AllOf refuses it, so
    // "a@b@c" fails. The user info is checked and then dropped.
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) {
        if (!AllOf(rest.substr(0, at), ":")) return false;
        rest = rest.substr(at + 1);
    }
    std::string_view port;
    if (!rest.empty() && rest[0] == '[') {
        // IP-literal: kept as written, checked loosely for its characters.
        const auto close = rest.find(']');
        if (close == std::string_view::npos) return false;
        const std::string_view literal = rest.substr(1, close - 1);
        for (char c : literal) {
            if (!IsHex(c) && c != ':' && c != '.' && c != 'v' && c != 'V' && !IsUnreserved(c) &&
                !IsSubDelim(c))
                return false;
        }
        // The brackets stay in the host: "[::1]:80" gives host "[::1]" and port "80".
        host = std::string(rest.substr(0, close + 1));
        rest = rest.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') return false;
            port = rest.substr(1);
        }
    } else {
        // An earlier colon would stay in the name, which allows none, so "a:b:80" is refused.
        const auto colon = rest.rfind(':');
        const std::string_view name =
            colon == std::string_view::npos ? rest : rest.substr(0, colon);
        if (colon != std::string_view::npos) port = rest.substr(colon + 1);
        if (!AllOf(name, "")) return false;
        host = std::string(name);
    }
    // The port is only checked for digits and not kept; an empty one, as in "host:", passes.
    for (char c : port) {
        if (!IsDigit(c)) return false;
    }
    return true;
}

}  // namespace

// On failure out holds what was decoded before the bad escape. An escape yields one raw byte, so
// the result may contain zero bytes or text that is not UTF-8.
bool PercentDecode(std::string_view text, std::string& out, bool plusIsSpace) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2])) return false;
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            // Only a literal '+' becomes a space; "%2B" took the other branch and stays a plus.
            out += (plusIsSpace && c == '+') ? ' ' : c;
        }
    }
    return true;
}

std::optional<Uri> Uri::ParseAbsolute(std::string_view text) {
    Uri uri;
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || !ValidScheme(text.substr(0, colon))) return std::nullopt;
    for (char c : text.substr(0, colon))
        uri._scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view rest = text.substr(colon + 1);

    // The fragment must come off before the query is looked for, because it may itself hold a '?':
    // "a:b?c#d?e" has query "c" and fragment "d?e".
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        const std::string_view fragment = rest.substr(hash + 1);
        if (!AllOf(fragment, ":@/?")) return std::nullopt;
        uri._fragment = std::string(fragment);
        rest = rest.substr(0, hash);
    }
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        const std::string_view query = rest.substr(question + 1);
        if (!AllOf(query, ":@/?")) return std::nullopt;
        // The flag tells "a:b?" from "a:b", as both have an empty query string.
        uri._hasQuery = true;
        uri._query = std::string(query);
        rest = rest.substr(0, question);
    }
    if (rest.substr(0, 2) == "//") {
        rest = rest.substr(2);
        const auto slash = rest.find('/');
        const std::string_view authority =
            slash == std::string_view::npos ? rest : rest.substr(0, slash);
        if (!ParseAuthority(authority, uri._host)) return std::nullopt;
        uri._hasAuthority = true;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    if (!AllOf(rest, ":@/")) return std::nullopt;
    uri._path = std::string(rest);

    if (uri._hasQuery) {
        std::string_view q = uri._query;
        while (true) {
            const auto amp = q.find('&');
            // Fields are split while still encoded, so "%26" and "%3D" end up as plain characters
            // inside a key or value. Without a further '&' the count is npos and substr takes the
            // rest. Empty fields, as in "a=1&&b=2", are skipped.
            const std::string_view field = q.substr(0, amp);
            if (!field.empty()) {
                // The first '=' divides the field, so "k=a=b" gives the value "a=b".
                const auto eq = field.find('=');
                std::string key, value;
                // Escapes were checked above, so decoding cannot fail here.
                PercentDecode(field.substr(0, eq), key, true);
                if (eq != std::string_view::npos) PercentDecode(field.substr(eq + 1), value, true);
                uri._items.emplace_back(std::move(key), std::move(value));
            }
            if (amp == std::string_view::npos) break;
            q = q.substr(amp + 1);
        }
    }
    return uri;
}

// Compares decoded keys exactly, case included; a key written without '=' is found too.
bool Uri::HasQueryKey(std::string_view key) const {
    for (const auto& item : _items) {
        if (item.first == key) return true;
    }
    return false;
}

}  // namespace Engine
