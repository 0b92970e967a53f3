// The achievement screen reads the earned states from the store (not the tracker's memory)
// and lists all 43 rows in order, alternating row pictures, with icons and the table's names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/KoString.h"
#include "engine/controls/MenuItemImage.h"
#include "engine/controls/ScrollList.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "persistence/Achievement.h"
#include "persistence/ConfigurationsLoader.h"
#include "persistence/KoStorage.h"
#include "screens/AchievementScene.h"
#include "support/ScreenTest.h"

namespace {

// Each test launches to the main menu, writes any earned states to the store, pushes the
// achievement screen over the menu and then inspects the nodes it built. The helpers find parts by
// their place in the tree: the title among the screen's direct children, a row's icon as child 0
// of the row picture and its name as child 1. A change to that layout has to be followed here.
class AchievementSceneTest : public ScreenTest {
protected:
    AchievementScene* open() {
        // States meant to show must be in the store before this push. The frame stepped next lets
        // the director act on the push before the running screen is looked up.
        rig.director().pushScene(AchievementScene::scene());
        rig.step();
        return runningScreen<AchievementScene>();
    }
    // The title: the bitmap label that is a direct child of the screen.
    static engine::LabelBMFont* title(AchievementScene* screen) {
        for (engine::Node* child : screen->children()) {
            if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) return label;
        }
        return nullptr;
    }
    // The icon of each row, in list order.
    static std::vector<engine::Sprite*> icons(AchievementScene* screen) {
        std::vector<engine::Sprite*> found;
        auto* list = HeadlessRig::findChild<engine::ScrollList>(screen);
        for (engine::Node* item : list->children()) {
            auto* row = static_cast<engine::MenuItemImage*>(item)->normalImage();
            // A child 0 that is not a sprite goes in as null, so the result keeps one entry per
            // row and row n stays at index n - 1.
            found.push_back(dynamic_cast<engine::Sprite*>(row->children().at(0)));
        }
        return found;
    }
};

TEST_F(AchievementSceneTest, AFreshProfileShowsEveryAchievementLocked) {
    ASSERT_GT(launchToMainMenu(), 0);
    AchievementScene* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(title(screen), nullptr);
    EXPECT_EQ(title(screen)->string(), "Achievements 0 of 43");
    const std::vector<engine::Sprite*> rowIcons = icons(screen);
    ASSERT_EQ(rowIcons.size(), 43u);
    for (engine::Sprite* icon : rowIcons) EXPECT_TRUE(showsPicture(icon, "ac_iconLocked.png"));
    // Comparing with an empty vector makes a failure print the faults themselves.
    EXPECT_EQ(resourceFaults(), std::vector<std::string>());
}

TEST_F(AchievementSceneTest, EarnedStatesComeFromTheStoreNotTheTracker) {
    ASSERT_GT(launchToMainMenu(), 0);
    Achievement::sharedManager();  // the tracker has loaded: nothing earned in its memory
    // The first two rows and the last one, so a shift by one at either end of the list shows up.
    // The number is padded to two digits: 1 gives ACItem01Status.
    for (int n : {1, 2, 43}) {
        KoStorage::sharedManager()->setBoolForKey(
            true, KoString::stringWithFormat("ACItem%02dStatus", n));
    }
    AchievementScene* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(title(screen)->string(), "Achievements 3 of 43");
    const std::vector<engine::Sprite*> rowIcons = icons(screen);
    ASSERT_EQ(rowIcons.size(), 43u);
    // Achievements count from 1 and the vector from 0, so achievement 43 is read from
    // rowIcons[42]. An earned row shows its own picture, such as ac_icon02.png for 2.
    for (int n = 1; n <= 43; ++n) {
        const bool earned = n == 1 || n == 2 || n == 43;
        EXPECT_TRUE(
            showsPicture(rowIcons[n - 1], earned ? KoString::stringWithFormat("ac_icon%02d.png", n)
                                                 : "ac_iconLocked.png"))
            << n;
    }
    // The tracker still holds achievement 1 as unearned, so the three earned rows above cannot
    // have come from its memory.
    EXPECT_FALSE(Achievement::sharedManager()->itemStatus[1]);
}

TEST_F(AchievementSceneTest, RowsAreTaggedInOrderAlternatingWithTheTablesNames) {
    ASSERT_GT(launchToMainMenu(), 0);
    AchievementScene* screen = open();
    ASSERT_NE(screen, nullptr);
    auto* list = HeadlessRig::findChild<engine::ScrollList>(screen);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childrenCount(), 43u);
    // Starts higher than a row can lie, so the first row passes the same "below the previous one"
    // check as the rest.
    float previousY = 1e9f;
    for (int n = 1; n <= 43; ++n) {
        SCOPED_TRACE(n);
        auto* item = dynamic_cast<engine::MenuItemImage*>(list->children()[n - 1]);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->tag(), n);
        EXPECT_LT(item->position().y, previousY);  // top to bottom
        previousY = item->position().y;
        auto* row = dynamic_cast<engine::Sprite*>(item->normalImage());
        // Odd rows use ac_row1.png and even rows ac_row0.png, so rows 1 and 43 look alike.
        EXPECT_TRUE(showsPicture(row, n % 2 ? "ac_row1.png" : "ac_row0.png"));
        auto* name = dynamic_cast<engine::LabelBMFont*>(row->children().at(1));
        ASSERT_NE(name, nullptr);
        const std::string expected =
            ConfigurationsLoader::sharedConfigurationsLoader()->getAchievementItemName(n);
        // Without this, a name missing from the table would match an empty label and pass.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(name->string(), expected);
    }
    // The first row starts at the top of the visible window.
    const engine::Rect window = list->visibleWindow();
    const engine::Rect first = list->children()[0]->boundingBox();
    // The row's top edge is in the list's coordinates, so it goes through world space into the
    // screen's before it is compared with the window's top. The tolerance absorbs float rounding.
    EXPECT_NEAR(screen->convertToNodeSpace(list->convertToWorldSpace({0, first.maxY()})).y,
                window.maxY(), 0.01f);
}

}  // namespace
