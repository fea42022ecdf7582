/*
 * Checks that UISettings::Instance() follows the current resource root: null without a root, the
 * settings of whichever content set made the root last, and null again once that content is
 * destroyed or has no settings.
 */
#include "src/content/UISettings.h"

#include <gtest/gtest.h>

#include <memory>

#include "src/content/ContentSet.h"
#include "src/content/Resources.h"

namespace {

class UISettingsTest : public testing::Test {
protected:
    // The root is shared by the whole process, and the first test starts by expecting none.
    void TearDown() override { Resources::SetRoot(nullptr); }
};

TEST_F(UISettingsTest, InstanceComesFromTheResourceRoot) {
    EXPECT_EQ(UISettings::Instance(), nullptr) << "no root, no settings, nothing logged";

    ContentSet first;
    first.AddSettings().TextFieldSettings.FillTimePerSymbol = 0.1f;
    first.MakeResourceRoot();
    ASSERT_NE(UISettings::Instance(), nullptr);
    EXPECT_EQ(UISettings::Instance(), first.Settings());
    EXPECT_EQ(UISettings::Instance()->TextFieldSettings.FillTimePerSymbol, 0.1f);

    // The first set is still alive here, so the change of answer comes from the new root alone.
    ContentSet second;
    second.AddSettings();
    second.MakeResourceRoot();
    EXPECT_EQ(UISettings::Instance(), second.Settings()) << "the old root's settings are not kept";
}

TEST_F(UISettingsTest, NoneOnceTheContentIsGone) {
    auto content = std::make_unique<ContentSet>();
    content->AddSettings();
    content->MakeResourceRoot();
    ASSERT_NE(UISettings::Instance(), nullptr);
    content.reset();
    EXPECT_EQ(UISettings::Instance(), nullptr);

    ContentSet withoutSettings;
    withoutSettings.MakeResourceRoot();
    EXPECT_EQ(UISettings::Instance(), nullptr);
}

}  // namespace
