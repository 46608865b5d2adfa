// What the game protocol's handlers and the UI below the windows ask of the application, as the running
// game answers it: the interface sounds, the floating numbers, the bags opened together, the item named
// by the item table, and the player's own names that the rich texts put in place of their tags.
#include "client/network/port/IGameWindows.h"
#include "client/network/port/WindowTypes.h"
#include "client/object/CsC_AvObject.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/IRichTextHost.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeUiHost.h"
#include "support/client/FakeWorldView.h"
#include "support/net/game/GameTables.h"
#include "support/ui/PlainWindows.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A character known by its name only.
class Named : public CsC_AvObject
{
public:
    // Only the pointer is kept, so the text must outlive this object; the tests pass string
    // literals, which do.
    explicit Named(const wchar_t* szName) : m_szName(szName) {}
    const wchar_t* GetName() override { return m_szName; }

private:
    const wchar_t* m_szName;
};

class ProtocolWindowsWiring : public testing::Test
{
protected:
    // The engine comes first because the hosts are installed on top of it. m_kHolder is already
    // built here, since members are initialised before the constructor's body runs.
    ProtocolWindowsWiring()
    {
        EngineStartup(&m_kHolder);
        app_test::InstallGameWindowsPort();
        app_test::InstallCursorHost();
        app_test::InstallRichTextHost();
    }
    // Undoes the constructor in reverse, so no host is still installed when the engine shuts down.
    // The holder is a member and goes only after this body, hence after EngineShutdown.
    ~ProtocolWindowsWiring() override
    {
        app_test::RemoveRichTextHost();
        app_test::RemoveCursorHost();
        app_test::RemoveGameWindowsPort();
        EngineShutdown();
    }

    NiAllocatorHolder m_kHolder{new NiStandardAllocator, true};
};

} // namespace

// Sends a sound number through the port and compares what the fake host played with the file the
// sound table gives for the same number, so the test does not depend on the file's name.
TEST_F(ProtocolWindowsWiring, AnInterfaceSoundOfTheProtocolPlaysItsFile)
{
    // Copied into a string of its own, because the path is global and is put back from this copy
    // at the end.
    const std::string kSavedPath = GetInterfacePath();
    InitInterfaceResources(); // the sound table
    test::FakeUiHost kHost;
    constexpr int kQuestEndSound = 18;
    // Stops here on a missing entry, since the comparison below builds a std::string from this
    // pointer and must not get null.
    ASSERT_NE(GetInterfaceSoundFile(kQuestEndSound), nullptr);
    net::GetGameWindows().PlayInterfaceSound(kQuestEndSound);
    EXPECT_EQ(kHost.kPlayed, (std::vector<std::string>{GetInterfaceSoundFile(kQuestEndSound)}));
    cSprite::DeleteSharedProperties();
    SetInterfacePath(kSavedPath.c_str());
}

// Two calls that differ in every position and style value go through the port; the fake view
// records them in call order, so entry 0 is the 120 and entry 1 the -15.
TEST_F(ProtocolWindowsWiring, TheProtocolsNumbersFloatAsTheCharactersHitsDo)
{
    test::FakeWorldView kView;
    // A buff's damage on a monster (style 1) and a stat change of the own partner (style 2).
    net::GetGameWindows().ShowDamageNumber(120, 10.0f, 20.0f, 30.0f, 0.5f, 1, 0);
    net::GetGameWindows().ShowDamageNumber(-15, 1.0f, 2.0f, 3.0f, 0.0f, 2, 0);
    // Must hold before the entries are indexed below.
    ASSERT_EQ(kView.kNumbers.size(), 2u);
    EXPECT_EQ(kView.kNumbers[0].nMotion, 0);
    EXPECT_EQ(kView.kNumbers[0].nSet, 1) << "the style is the numeral set";
    EXPECT_EQ(kView.kNumbers[0].nValue, 120);
    EXPECT_FLOAT_EQ(kView.kNumbers[0].fZ, 30.0f);
    EXPECT_FLOAT_EQ(kView.kNumbers[0].fAngle, 0.5f);
    EXPECT_EQ(kView.kNumbers[1].nSet, 2);
    // The sign survives the way through the port: a loss stays negative.
    EXPECT_EQ(kView.kNumbers[1].nValue, -15);
}

// The number of bag windows opened follows the inventory's page count, and each window is told
// through its open value which bag it shows.
TEST_F(ProtocolWindowsWiring, EveryBagOfThePlayersCountOpensWithItsIndex)
{
    CDataMng kData;
    CDataMng* pSaved = g_pDataMng;
    g_pDataMng = &kData;
    // The page count is brought up to date by the next call, not read from the slot count
    // directly; 42 open slots give 2 pages, so bags 0 and 1 are expected.
    kData.GetInven().SetOpenSlotCount(42);
    kData.GetInven().UpdatePageCount();
    ASSERT_EQ(kData.GetInven().GetPageCount(), 2u);
    {
        // Lives only in this block, so the window manager is gone before the player data pointer
        // is put back.
        test::PlainWindowManager<WT_INVENTORY> kWindows;
        net::GetGameWindows().OpenInventoryWindows();
        for (int nBag = 0; nBag < 2; ++nBag) {
            auto* pBag = dynamic_cast<test::PlainWindow*>(g_pGameIF->GetWindow(WT_INVENTORY, nBag));
            ASSERT_NE(pBag, nullptr) << nBag;
            EXPECT_TRUE(pBag->IsShowWindow()) << nBag;
            EXPECT_EQ(pBag->nOpenValue, nBag);
        }
        // Index 2 would be a third bag, which a player with 2 pages does not have.
        EXPECT_FALSE(g_pGameIF->IsShowWindow(WT_INVENTORY, 2)) << "only the player's bags";
    }
    // kData is a local, so the global must stop pointing at it before the test returns.
    g_pDataMng = pSaved;
}

// The word asked for is 3 << 17 = 393216 plus 5001, that is 398217. The table only knows 5001, so
// the lookup finds the potion only if the upper bits are taken off first.
TEST_F(ProtocolWindowsWiring, AnItemDroppedOutsideTheWindowsIsNamedByTheItemTable)
{
    test::GameTables::Item kPotion{5001, 1100, L"Small Potion"};
    kPotion.grade = 4;
    const test::GameTables kTables({kPotion}, {}, 0, 0);
    ASSERT_TRUE(kTables.Loaded());
    const wchar_t* pcName = nullptr;
    int nGrade = 0;
    // The type word carries a count above the id bits.
    ASSERT_TRUE(UI::GetCursorHost().DescribeItem((3u << 17) | 5001u, pcName, nGrade));
    EXPECT_EQ(std::wstring(pcName), L"Small Potion");
    EXPECT_EQ(nGrade, 4);
    EXPECT_FALSE(UI::GetCursorHost().DescribeItem(5002, pcName, nGrade)) << "an item the table lacks";
}

// Walks through the three states of the character data: no manager, a manager without characters,
// and a manager with both. The host is fetched once, so its answers must follow g_pCharMng at each
// call.
TEST_F(ProtocolWindowsWiring, TheTagsOfThePlayersNamesReadTheOwnTamerAndPartner)
{
    UI::IRichTextHost& kHost = UI::GetRichTextHost();
    CCharMng* pSaved = g_pCharMng;
    g_pCharMng = nullptr;
    EXPECT_EQ(kHost.GetTamerName(), nullptr) << "no characters: no names";
    CCharMng kManager;
    kManager.InitTables();
    g_pCharMng = &kManager;
    EXPECT_EQ(kHost.GetPartnerName(), nullptr);
    Named kTamer(L"DemoTamer");
    Named kPartner(L"DemoPelko");
    kManager.SetMyTamer(&kTamer);
    kManager.SetMyPelko(0, &kPartner);
    EXPECT_EQ(std::wstring(kHost.GetTamerName()), L"DemoTamer");
    EXPECT_EQ(std::wstring(kHost.GetPartnerName()), L"DemoPelko");
    // kTamer and kPartner are declared after kManager and are destroyed before it, so the manager
    // lets go of them first.
    kManager.SetMyTamer(nullptr);
    kManager.SetMyPelko(0, nullptr);
    g_pCharMng = pSaved;
}
