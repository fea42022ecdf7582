/*
 * Checks two things about absolute links: that the whole text is accepted or refused, and that
 * query keys are found after splitting and decoding the query rather than by searching the text. A
 * table of links drives the parameterized test, while two plain tests cover the split into parts
 * and the percent decoder on its own. The tests share no state.
 */
#include "engine/core/Uri.h"

#include <gtest/gtest.h>

#include <string>

using Engine::Uri;

namespace {

struct QueryCase {
    const char* text;
    bool absolute;
    // Compared only when parsing gave a value, so for refused text it is just set to false.
    bool hasRequestIds;
};

class UriQueryTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(UriQueryTest, ReadsTheQueryByItsKeysNotItsText) {
    const QueryCase& c = GetParam();
    const auto uri = Uri::ParseAbsolute(c.text);
    // A wrong verdict ends the case here; a refusal that was expected passes and then skips the
    // key check.
    ASSERT_EQ(uri.has_value(), c.absolute) << c.text;
    if (uri) {
        EXPECT_EQ(uri->HasQueryKey("request_ids"), c.hasRequestIds) << c.text;
    }
}

// Several texts contain the key's name without having the key: as part of a longer key, as a
// value, in the path or in the fragment. In "a=1&&request_ids" the empty item between the
// ampersands is harmless, and a key without an equals sign still counts.
INSTANTIATE_TEST_SUITE_P(
    Links, UriQueryTest,
    ::testing::Values(QueryCase{"https://example.com/open?request_ids=12,34&ref=feed", true, true},
                      QueryCase{"myapp://invite?request_ids=", true, true},
                      QueryCase{"https://example.com/?a=1&&request_ids", true, true},
                      QueryCase{"https://example.com/?request%5Fids=3", true,
                                true},  // escapes decoded
                      QueryCase{"https://example.com/?not_request_ids=1", true, false},
                      QueryCase{"https://example.com/?x=request_ids", true, false},
                      QueryCase{"https://example.com/request_ids?x=1", true, false},
                      QueryCase{"https://example.com/#request_ids=1", true, false},  // a fragment
                      QueryCase{"https://example.com/", true, false},
                      QueryCase{"mailto:someone@example.com", true, false},
                      // Not absolute URIs: refused.
                      QueryCase{"request_ids=1", false, false},
                      QueryCase{"/open?request_ids=1", false, false},
                      QueryCase{"1app://x?request_ids=1", false, false},
                      QueryCase{"https://exa mple.com/?request_ids=1", false, false},
                      QueryCase{"https://example.com/?request_ids=%zz", false, false},
                      QueryCase{"https://example.com:80a/?request_ids=1", false, false},
                      QueryCase{"https://example.com/?request_ids=1#a#b", false, false},
                      QueryCase{"", false, false}));

TEST(UriTest, SplitsIntoItsParts) {
    const auto uri = Uri::ParseAbsolute("HTTPS://user@Example.com:8080/a/b%20c?k=v+w&e#top");
    ASSERT_TRUE(uri);
    // The scheme comes back in lower case, while the host on the line after next keeps its
    // capitals and loses the user name and port.
    EXPECT_EQ(uri->Scheme(), "https");
    EXPECT_TRUE(uri->HasAuthority());
    EXPECT_EQ(uri->Host(), "Example.com");
    // Path and query stay encoded. Decoding happens in QueryItems, where the plus sign in "v+w"
    // becomes a space.
    EXPECT_EQ(uri->Path(), "/a/b%20c");
    EXPECT_EQ(uri->Query(), "k=v+w&e");
    EXPECT_EQ(uri->Fragment(), "top");
    ASSERT_EQ(uri->QueryItems().size(), 2u);
    EXPECT_EQ(uri->QueryItems()[0], (std::pair<std::string, std::string>("k", "v w")));
    EXPECT_EQ(uri->QueryItems()[1], (std::pair<std::string, std::string>("e", "")));
}

TEST(UriTest, PercentDecodingRefusesBrokenEscapes) {
    std::string out;
    EXPECT_TRUE(Engine::PercentDecode("a%41%62", out));
    EXPECT_EQ(out, "aAb");
    // A percent sign needs two hex digits after it: here there are none, then one, then a letter
    // past F.
    EXPECT_FALSE(Engine::PercentDecode("50%", out));
    EXPECT_FALSE(Engine::PercentDecode("%4", out));
    EXPECT_FALSE(Engine::PercentDecode("%G1", out));
}

}  // namespace
