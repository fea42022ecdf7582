#pragma once
// Uri: a URI reference read by the grammar of RFC 3986 (scheme, authority,
// path, query, fragment), with its query split into percent-decoded
// key=value pairs (the form links carry their parameters in). Text that is
// not a well-formed URI is refused, not guessed at.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class Uri {
public:
    // An absolute URI ("scheme:..." with an optional fragment); none for
    // anything else, relative references included.
    static std::optional<Uri> ParseAbsolute(std::string_view text);

    const std::string& Scheme() const { return _scheme; }  // lower-cased
    bool HasAuthority() const { return _hasAuthority; }
    const std::string& Host() const { return _host; }  // still percent-encoded
    const std::string& Path() const { return _path; }
    bool HasQuery() const { return _hasQuery; }
    const std::string& Query() const { return _query; }  // as written, without '?'
    const std::string& Fragment() const { return _fragment; }

    // The query's '&'-separated fields as decoded (key, value) pairs, in
    // order; '+' reads as a space. A field without '=' has an empty value.
    const std::vector<std::pair<std::string, std::string>>& QueryItems() const { return _items; }
    bool HasQueryKey(std::string_view key) const;

private:
    std::string _scheme, _host, _path, _query, _fragment;
    std::vector<std::pair<std::string, std::string>> _items;
    bool _hasAuthority = false;
    bool _hasQuery = false;
};

// "%41b" -> "Ab"; false for a '%' not followed by two hex digits.
bool PercentDecode(std::string_view text, std::string& out, bool plusIsSpace = false);

}  // namespace Engine
