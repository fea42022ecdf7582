/*
 * Checks the JSON dump of a scene and the hex form of its colours. The fixture builds a small
 * canvas tree with one node for each case: rich text, inactive, faded and rect-less. One test
 * compares the whole dump as text; two others first destroy a node or clear a reference, then
 * inspect the parsed document. The colour test needs no scene and calls ColorHex directly.
 */
#include "engine/backend/headless/SceneDump.h"

#include <gtest/gtest.h>

#include "engine/scene/Authored.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AssetStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace dumptest {
// A game-side component: the dump names it without its namespace. Its light
// is an authored part.
class Blinker final : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> light;
    // Pairs the label "light" with the reference. The dump puts the class name in front, giving
    // "Blinker.light" once the reference is empty.
    std::vector<std::string> UnwiredParts() const override {
        return Engine::Unwired({{"light", light}});
    }
};
}  // namespace dumptest

using namespace Engine;

namespace {

// A 200x100 screen: a canvas at scale 1, a label in the top-left corner, a
// hidden emoji icon, a faded tile and a plain (rect-less) node.
class SceneDumpTest : public testing::Test {
protected:
    void SetUp() override {
        GameObject& canvasNode = _scene.CreateObject("Canvas");
        Canvas* canvas = canvasNode.AddComponent<Canvas>();
        canvas->SetReferenceResolution({200, 100});
        canvas->SetScreenSize({200, 100});

        GameObject& title = _scene.CreateObject("Title", &canvasNode);
        // Offsets are y-up from the anchor, while dumped rects are y-down from the top-left
        // corner, so {10, -10} comes out as x 10, y 10.
        title.GetRectTransform()->Place({0, 1}, {100, 20}, {10, -10});
        Text* text = title.AddComponent<Text>();
        text->SetText("Hi <b>there</b> <link=\"cat\">\xF0\x9F\x90\xB1</link>");
        text->SetColor(Color::Black());
        // Points at its own node just to count as wired, so the full-document test sees no
        // "unwired" key.
        title.AddComponent<dumptest::Blinker>()->light = &title;

        GameObject& icon = _scene.CreateObject("Icon", &canvasNode);
        // The right edge lands at 200 - 5 = 195, so x is 165. The bottom is 5 above the screen's
        // bottom, so the top is 100 - 35 = 65.
        icon.GetRectTransform()->Place({1, 0}, {30, 30}, {-5, 5});
        icon.AddComponent<Image>()->SetSprite(
            AssetStore::Shared().GetSprite("emoji:\xF0\x9F\x90\xB1"));
        icon.SetActive(false);

        GameObject& tile = _scene.CreateObject("Tile", &canvasNode);
        tile.GetRectTransform()->Place({0.5f, 0.5f}, {40.5f, 20}, {0, 0});
        // Group alpha multiplies into the dumped colour: 1 * 0.5 * 255 = 127.5, rounded to 128,
        // hence the 80 ending "#FF000080".
        tile.AddComponent<CanvasGroup>()->SetAlpha(0.5f);
        tile.AddComponent<Image>()->SetColor(Color(1, 0, 0, 1));

        GameObject& plain = _scene.CreateObject("Anchor", &canvasNode, true);
        // Measured from the canvas centre (100, 50) with y up, which dumps as (105, 43) with zero
        // size.
        plain.GetTransform().SetLocalPosition({5, 7, 0});
    }

    // GoogleTest builds a new fixture for each test, so destroying or unwiring nodes here cannot
    // leak into another test.
    Scene _scene;
};

TEST_F(SceneDumpTest, TinySceneGivesTheExpectedDocument) {
    const std::string expected = R"({
  "name": "Scene",
  "active": true,
  "rect": [
    0,
    0,
    200,
    100
  ],
  "components": [],
  "children": [
    {
      "name": "Canvas",
      "active": true,
      "rect": [
        0,
        0,
        200,
        100
      ],
      "components": [
        "Canvas"
      ],
      "children": [
        {
          "name": "Title",
          "active": true,
          "rect": [
            10,
            10,
            100,
            20
          ],
          "components": [
            "Text",
            "Blinker"
          ],
          "text": "Hi there 🐱",
          "color": "#000000FF",
          "children": []
        },
        {
          "name": "Icon",
          "active": false,
          "rect": [
            165,
            65,
            30,
            30
          ],
          "components": [
            "Image"
          ],
          "sprite": "emoji:🐱",
          "color": "#FFFFFFFF",
          "children": []
        },
        {
          "name": "Tile",
          "active": true,
          "rect": [
            79.75,
            40,
            40.5,
            20
          ],
          "components": [
            "CanvasGroup",
            "Image"
          ],
          "color": "#FF000080",
          "children": []
        },
        {
          "name": "Anchor",
          "active": true,
          "rect": [
            105,
            43,
            0,
            0
          ],
          "components": [],
          "children": []
        }
      ]
    }
  ]
}
)";
    // An exact text match: key order, indentation and the final newline all count, so any format
    // change must be mirrored above.
    EXPECT_EQ(DumpSceneJson(_scene, 200, 100), expected);
}

TEST_F(SceneDumpTest, DestroyedNodesAreLeftOut) {
    _scene.Destroy(_scene.Find("Canvas/Tile"));
    const auto dump = DumpScene(_scene, 200, 100);
    // Const operator[] does not insert missing keys, so these lookups rely on the canvas being the
    // scene's first child.
    const auto& children = dump["children"][0]["children"];
    ASSERT_EQ(children.size(), 3u);
    for (const auto& child : children) EXPECT_NE(child["name"], "Tile");
}

// A component missing an authored part says so on its node, just before
// the children; nodes with every part wired carry no such key (above).
TEST_F(SceneDumpTest, ANodeWithUnwiredPartsListsThem) {
    _scene.Find("Canvas/Title")->GetComponent<dumptest::Blinker>()->light.Reset();
    const auto dump = DumpScene(_scene, 200, 100);
    // Title is index 0 because children are dumped in creation order.
    const auto& title = dump["children"][0]["children"][0];
    EXPECT_EQ(title["unwired"], nlohmann::ordered_json::array({"Blinker.light"}));
    std::vector<std::string> keys;
    for (const auto& item : title.items()) keys.push_back(item.key());
    // ordered_json keeps insertion order, which is what makes this position check meaningful;
    // plain nlohmann::json would sort the keys.
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "active", "rect", "components", "text",
                                              "color", "unwired", "children"}));
    for (const auto& other : dump["children"][0]["children"]) {
        if (other["name"] != "Title") {
            EXPECT_FALSE(other.contains("unwired")) << other["name"];
        }
    }
}

TEST(ColorHexTest, RoundsAndClampsChannels) {
    struct Case {
        float r, g, b, a;
        const char* expected;
    };
    // Channels are clamped to 0..1, scaled by 255 and rounded: 0.25 gives 63.75, so 64 or 40 hex,
    // and 0.75 gives 191.25, so 191 or BF. In the last row 2 clamps to FF and -1 to 00.
    const Case cases[] = {
        {0, 0, 0, 0, "#00000000"},
        {1, 1, 1, 1, "#FFFFFFFF"},
        {0.5f, 0.25f, 0.75f, 1, "#8040BFFF"},
        {2, -1, 0.999f, 0.001f, "#FF00FF00"},
    };
    for (const Case& c : cases) EXPECT_EQ(ColorHex(c.r, c.g, c.b, c.a), c.expected);
}

}  // namespace
