/*
 * Checks which sound file each interface sound index plays, what a control's click plays, and how
 * interface file paths are built and limited in length. Played sounds are read back from the
 * fixture's host, which appends each file name to m_kHost.kPlayed. The interface folder outlives a
 * single call, so the fixture sets it for each test, and tests that depend on its exact text set
 * it again themselves.
 */
#include "support/ui/UITestSupport.h"

#include "client/ui/InterfaceResources.h"
#include "client/ui/cWindow.h"

#include <string>

namespace test {
namespace {

class InterfaceResourcesTest : public UITest {
protected:
    void SetUp() override
    {
        // The order matters: InitInterfaceResources puts the folder back to its default, so the
        // test's own folder has to be set after it.
        UITest::SetUp();
        InitInterfaceResources();
        SetInterfacePath(m_kFolder.Narrow().c_str());
    }
};

TEST_F(InterfaceResourcesTest, SoundTablePlaysItsFilesThroughTheHook)
{
    // Rows 13 and 14 share one file, so two indices may give the same sound. Indices 22 and 23 are
    // silent, and -1 and 24 lie just outside the indices 0 to 23 that the other rows sample.
    const struct {
        int index;
        const char* file;  // null: nothing plays
    } kCases[] = {
        {0, "System\\Interface_bag_01.wav"},
        {6, "System\\Interface_window_01.wav"},
        {13, "System\\System_npc_03.wav"},
        {14, "System\\System_npc_03.wav"},
        {21, "System\\Interface_message_02.wav"},
        {22, nullptr},
        {23, nullptr},
        {-1, nullptr},
        {24, nullptr},
    };
    for (const auto& c : kCases) {
        // Without this, the size check below would also count the sounds of earlier rows.
        m_kHost.kPlayed.clear();
        PlayInterfaceSound(c.index);
        if (c.file != nullptr) {
            // An assertion that stops the test, because the next line reads element 0.
            ASSERT_EQ(m_kHost.kPlayed.size(), 1u) << "index " << c.index;
            EXPECT_EQ(m_kHost.kPlayed[0], c.file) << "index " << c.index;
        } else {
            EXPECT_TRUE(m_kHost.kPlayed.empty()) << "index " << c.index;
        }
    }
}

TEST_F(InterfaceResourcesTest, WithoutSoundPlayerNothingPlays)
{
    // SetUiHost returns the host it replaces. It is put back before the check, so that the
    // fixture's teardown finds its own host in place.
    UI::IUiHost* pFake = UI::SetUiHost(nullptr);
    PlayInterfaceSound(0);
    PlayInterfaceSoundFile("System\\System_quest_01.wav");
    UI::SetUiHost(pFake);
    EXPECT_TRUE(m_kHost.kPlayed.empty());
}

TEST_F(InterfaceResourcesTest, ControlClickSound)
{
    // A new control starts with click sound 23, which is one of the silent indices above.
    cWindow kControl;
    kControl.PlayClickSound();
    EXPECT_TRUE(m_kHost.kPlayed.empty()) << "click sound 23 plays nothing";
    kControl.SetClickSound(2);
    kControl.PlayClickSound();
    ASSERT_EQ(m_kHost.kPlayed.size(), 1u);
    EXPECT_EQ(m_kHost.kPlayed[0], "System\\Interface_button_01.wav");

    // A sound file given by name reaches the host unchanged: neither the table nor the interface
    // folder takes part.
    PlayInterfaceSoundFile("Custom\\Ding.wav");
    EXPECT_EQ(m_kHost.kPlayed.back(), "Custom\\Ding.wav");
}

TEST_F(InterfaceResourcesTest, InterfaceFolder)
{
    EXPECT_TRUE(SetInterfacePath("data\\interface"));
    EXPECT_STREQ(GetInterfacePath(), "data\\interface\\") << "a backslash is appended";
    EXPECT_TRUE(SetInterfacePath("Data\\Skin\\"));
    EXPECT_STREQ(GetInterfacePath(), "Data\\Skin\\") << "a trailing backslash is kept as is";

    EXPECT_TRUE(SetInterfacePath(std::string(258, 'a').c_str())) << "258 + backslash = 259 fits";
    EXPECT_EQ(std::string(GetInterfacePath()).size(), 259u);
    // Puts a short known folder back, so that the last check can tell a refused call from one that
    // changed the folder.
    EXPECT_TRUE(SetInterfacePath("Data\\Skin\\"));
    EXPECT_FALSE(SetInterfacePath(std::string(259, 'a').c_str())) << "259 + backslash is too long";
    // The name already ends in a backslash, so none is appended, but its 260 characters are still
    // one over the limit. The limit is on the finished folder, not on the argument.
    EXPECT_FALSE(SetInterfacePath((std::string(259, 'a') + "\\").c_str()));
    EXPECT_FALSE(SetInterfacePath(nullptr));
    EXPECT_STREQ(GetInterfacePath(), "Data\\Skin\\") << "a refused folder leaves the old one";
}

TEST_F(InterfaceResourcesTest, StartUpSetsTheDefaultFolder)
{
    // SetUp has pointed the folder at the test's own one, so this second call shows that
    // initialising resets it.
    InitInterfaceResources();
    EXPECT_STREQ(GetInterfacePath(), "data\\interface\\");
    EXPECT_STREQ(GetInterfaceSoundFile(7), "System\\Interface_window_02.wav");
}

TEST_F(InterfaceResourcesTest, InterfacePathsRefuseNamesPastTheLimit)
{
    std::string kPath;
    ASSERT_TRUE(SetInterfacePath("data\\interface\\"));
    EXPECT_TRUE(MakeInterfacePath("a.tga", true, kPath));
    EXPECT_EQ(kPath, "data\\interface\\a.tga");
    EXPECT_TRUE(MakeInterfacePath("a.tga", false, kPath));
    EXPECT_EQ(kPath, "a.tga");
    // 15 is the length of "data\\interface\\" as stored, so 244 characters remain for the name: 15
    // + 244 = 259. One more character makes 260 and is refused.
    const std::string kLongest(259 - 15, 'n');
    EXPECT_TRUE(MakeInterfacePath(kLongest.c_str(), true, kPath));
    EXPECT_EQ(kPath.size(), 259u);
    EXPECT_FALSE(MakeInterfacePath((kLongest + "x").c_str(), true, kPath));
    // The string still held the 259-character path of the call before; a refusal empties it rather
    // than leaving the old path.
    EXPECT_TRUE(kPath.empty());
    EXPECT_FALSE(MakeInterfacePath(nullptr, true, kPath));
}

} // namespace
} // namespace test
