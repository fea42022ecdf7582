// The app link the game is opened with, read as an absolute URI.
// Properties: a link that reads has a lower-case scheme; the URI put
// together again from its parts reads back to the same parts and query
// items; HasQueryKey agrees with the items.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Uri.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<Engine::Uri> uri = Engine::Uri::ParseAbsolute(text);
    if (!uri) return 0;
    for (char c : uri->Scheme())
        Fuzz::Check(!(c >= 'A' && c <= 'Z'), "an upper-case scheme", uri->Scheme());

    std::string again = uri->Scheme() + ":";
    if (uri->HasAuthority()) again += "//" + uri->Host();
    again += uri->Path();
    if (uri->HasQuery()) again += "?" + uri->Query();
    if (!uri->Fragment().empty()) again += "#" + uri->Fragment();
    const std::optional<Engine::Uri> reread = Engine::Uri::ParseAbsolute(again);
    Fuzz::Check(reread.has_value(), "the link put together again does not read", again);
    Fuzz::Check(
        reread->Scheme() == uri->Scheme() && reread->HasAuthority() == uri->HasAuthority() &&
            reread->Host() == uri->Host() && reread->Path() == uri->Path() &&
            reread->HasQuery() == uri->HasQuery() && reread->Query() == uri->Query() &&
            reread->Fragment() == uri->Fragment() && reread->QueryItems() == uri->QueryItems(),
        "the link put together again reads differently", again);

    bool listed = false;
    for (const auto& [key, value] : uri->QueryItems()) listed = listed || key == "request_ids";
    Fuzz::Check(uri->HasQueryKey("request_ids") == listed, "HasQueryKey disagrees with the items");
    return 0;
}
