/*
 * Exercises AssetStore from the outside: a prefixed name goes in and a pointer to a Sprite record
 * comes back, which stays the same for that store however many sprites follow. GetSprite makes the
 * record on first request while FindSprite just looks it up, and SpriteCount tells the two apart.
 * Names that break the rules give null and a single captured warning. The rest turns sprites into
 * file paths under a root, sets their size through the owning store and picks scaled copies of a
 * picture.
 */
#include "engine/storage/AssetStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

using namespace Engine;

TEST(AssetStoreTest, SameNameGivesTheSameSpriteForTheWholeRun) {
    AssetStore store;
    const Sprite* dog = store.GetSprite("emoji:\xF0\x9F\x90\xB6");
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(store.FindSprite("emoji:\xF0\x9F\x90\xB6"), dog);
    EXPECT_NE(store.GetSprite("emoji:\xF0\x9F\x90\xB1"), dog);

    // Plenty of later sprites must not move the first one.
    for (int i = 0; i < 2000; ++i) store.GetSprite("image:gen/" + std::to_string(i) + ".png");
    EXPECT_EQ(store.GetSprite("emoji:\xF0\x9F\x90\xB6"), dog);
    EXPECT_EQ(dog->emoji, "\xF0\x9F\x90\xB6");
    EXPECT_EQ(store.SpriteCount(), 2002u);

    // Another store is another set of sprites.
    AssetStore other;
    EXPECT_NE(other.GetSprite("emoji:\xF0\x9F\x90\xB6"), dog);
}

TEST(AssetStoreTest, FindSpriteNeverCreates) {
    AssetStore store;
    LogCapture log;
    EXPECT_EQ(store.FindSprite("emoji:x"), nullptr);
    // GetSprite would warn about this prefixless name; the lookup has to stay silent as well as
    // empty.
    EXPECT_EQ(store.FindSprite("foo"), nullptr);
    EXPECT_EQ(store.SpriteCount(), 0u);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(AssetStoreTest, SplitsNamesIntoKindAndTarget) {
    struct Case {
        std::string name;
        SpriteKind kind;
        std::string emoji;
        std::string path;
    };
    // The leading prefix alone decides the kind, and the rest is kept as it stands:
    // "emoji:image:x" is an emoji whose text is "image:x".
    const std::vector<Case> cases = {
        {"emoji:\xF0\x9F\x90\xB6", SpriteKind::Emoji, "\xF0\x9F\x90\xB6", ""},
        {"emoji:\xF0\x9F\x90\xB6\xF0\x9F\x90\xB1", SpriteKind::Emoji,
         "\xF0\x9F\x90\xB6\xF0\x9F\x90\xB1", ""},
        {"emoji:image:x", SpriteKind::Emoji, "image:x", ""},
        {"image:heart.png", SpriteKind::Image, "", "heart.png"},
        {"image:ui/stickers/wink.png", SpriteKind::Image, "", "ui/stickers/wink.png"},
    };
    AssetStore store;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sprite* sprite = store.GetSprite(c.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->name, c.name);
        EXPECT_EQ(sprite->kind, c.kind);
        EXPECT_EQ(sprite->emoji, c.emoji);
        EXPECT_EQ(sprite->path, c.path);
        EXPECT_EQ(sprite->width, 0);
    }
}

TEST(AssetStoreTest, IllFormedNamesWarnOnceEach) {
    const std::vector<std::string> names = {
        "foo",
        "",
        "emoji:",
        "image:",
        "Emoji:x",
        " emoji:x",
        "emoji:\xFF",
        "image:/etc/passwd",
        "image:../secret.png",
        "image:a//b.png",
        "image:a/./b.png",
        "image:ui/",
        "image:ui\\b.png",
    };
    AssetStore store;
    LogCapture log;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // With the capture emptied for each name, the two calls below must leave one entry between
        // them: the second refusal is silent.
        log.Clear();
        EXPECT_EQ(store.GetSprite(name), nullptr);
        EXPECT_EQ(store.GetSprite(name), nullptr);
        ASSERT_EQ(log.Entries().size(), 1u) << log.Text();
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
        if (name.find('\xFF') == std::string::npos) {
            EXPECT_NE(log.Entries()[0].message.find("\"" + name + "\""), std::string::npos)
                << log.Text();
        }
        EXPECT_EQ(store.FindSprite(name), nullptr);
    }
    EXPECT_EQ(store.SpriteCount(), 0u);
}

TEST(AssetStoreTest, ResolvesImagesUnderTheRoot) {
    AssetStore store;
    const Sprite* image = store.GetSprite("image:ui/heart.png");
    const Sprite* emoji = store.GetSprite("emoji:\xE2\x9D\xA4");
    ASSERT_NE(image, nullptr);
    ASSERT_NE(emoji, nullptr);
    const std::vector<std::pair<std::string, std::string>> roots = {
        {"assets", "assets/ui/heart.png"},
        {"/opt/game/assets/", "/opt/game/assets/ui/heart.png"},
        {"", "ui/heart.png"},
    };
    EXPECT_EQ(store.AssetRoot(), "assets");
    // The same two sprites are resolved again after each root change, so the path has to follow
    // the current root. A root ending in a slash gets no second one, and an empty root adds none.
    for (const auto& [root, resolved] : roots) {
        store.SetAssetRoot(root);
        EXPECT_EQ(store.ResolvePath(*image), resolved);
        EXPECT_EQ(store.ResolvePath(*emoji), "");
    }
}

TEST(AssetStoreTest, BackendSetsSizeOnlyOnItsOwnSprites) {
    AssetStore store;
    AssetStore other;
    const Sprite* mine = store.GetSprite("image:a.png");
    const Sprite* theirs = other.GetSprite("image:a.png");
    store.SetSpriteSize(*mine, 64, 32);
    // Same name, other store: ownership goes by the record, so this call has to leave the sizes in
    // both stores as they are.
    store.SetSpriteSize(*theirs, 1, 1);
    EXPECT_EQ(mine->width, 64);
    EXPECT_EQ(mine->height, 32);
    EXPECT_EQ(theirs->width, 0);
}

TEST(AssetStoreTest, SharedIsOneStore) {
    const Sprite* a = AssetStore::Shared().GetSprite("emoji:\xF0\x9F\x8E\x89");
    EXPECT_EQ(AssetStore::Shared().FindSprite("emoji:\xF0\x9F\x8E\x89"), a);
    EXPECT_EQ(&AssetStore::Shared(), &AssetStore::Shared());
}

namespace {

TEST(AssetStoreScalesTest, ScaledFilesSitBesideThePicture) {
    struct Case {
        const char* path;
        int scale;
        const char* expected;
    };
    // The suffix goes before the extension of the last path part: "pic.v2.png" splits at its
    // second dot, while the dot in "a.b/pic" belongs to a folder and the suffix lands at the end.
    // Scale 3 is the picture itself and gets none.
    const Case cases[] = {
        {"images/send.png", 3, "images/send.png"},    {"images/send.png", 2, "images/send@2x.png"},
        {"images/send.png", 1, "images/send@1x.png"}, {"a.b/pic", 1, "a.b/pic@1x"},
        {"pic.v2.png", 2, "pic.v2@2x.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Engine::AssetStore::ImageScalePath(c.path, c.scale), c.expected)
            << c.path << " " << c.scale;
    }
}

TEST(AssetStoreScalesTest, TheScaleToDrawFromIsTheSmallestStillDenseEnough) {
    struct Case {
        float outputPerPixel;  // output pixels per pixel of the full scale
        int scale;
    };
    // 360, 540, 720, 1080 and 2160 wide windows of a 1080-wide canvas.
    const Case cases[] = {{1.0f / 3, 1}, {0.334f, 1}, {0.5f, 2}, {2.0f / 3, 2},
                          {0.7f, 3},     {1, 3},      {2, 3},    {0.1f, 1}};
    // Three times the ratio, rounded up and held between 1 and 3, explains these answers: 0.5
    // needs 1.5 and takes 2, 0.7 needs 2.1 and takes 3, and 2 stops at 3. The exception is 0.334,
    // which needs 1.002 and still takes 1, so a sliver over is tolerated.
    for (const Case& c : cases) {
        EXPECT_EQ(Engine::AssetStore::ImageScaleFor(c.outputPerPixel), c.scale) << c.outputPerPixel;
    }
}

}  // namespace
