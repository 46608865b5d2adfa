// The right-hand panel: what it tells of monsters, dropped items and the player's own tamer, when it
// rebuilds and where it stands.
#include "TooltipTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/world/characters/CItem.h"
#include "client/world/characters/CMonster.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/cCharLabel.h"
#include "client/world/characters/CharacterPools.h"
#include "client/windows/common/cToolTip_Right.h"

#include <cwchar>
#include <memory>
#include <string>

namespace test {
namespace {

// Stands one panel over a small set of item and monster records, hands it targets through
// SetTargetInfo and reads back its lines, build count and drawn position. The tests move the clock
// by hand through g_dGameTime, so a delay passes without waiting. The target's index, class and
// record decide what is built and whether a repeated call builds again. The records must be in
// place before a monster is made or a target is set, and the panel is deleted before they go.
constexpr uint32_t kGoblinId = 61001;
constexpr uint32_t kBossId = 61002;  // display class 3: its level is hidden
constexpr uint32_t kPotion = 5001;

CsMonsterMng::sINFO Monster(uint32_t nId, uint16_t nLevel, uint16_t nDisplayClass)
{
    CsMonsterMng::sINFO kRecord{};
    kRecord.nID = static_cast<int32_t>(nId);
    kRecord.nModelId = static_cast<int32_t>(nId);
    std::wcsncpy(kRecord.szName, L"Goblimon", 63);
    std::wcsncpy(kRecord.szSecondName, L"Lv", 33);
    // This column is the level the panel prints: 12 for the goblin ends up in its third line.
    kRecord.nCol7 = nLevel;
    kRecord.nCol8 = 300;
    kRecord.fScale = 1.0f;
    kRecord.nGrade = nDisplayClass;
    return kRecord;
}

CsItemMng::sINFO Item(int32_t nId, const wchar_t* pName)
{
    CsItemMng::sINFO kRecord{};
    kRecord.nID = nId;
    std::wcsncpy(kRecord.szName, pName, 63);
    return kRecord;
}

// Fills itself from the table record in the constructor, so it has to be made after SetUp has
// loaded the records. The destructor runs the clean-up calls while the object is still a full
// CMonster, before the base destructor starts.
class PanelMonster : public CMonster
{
public:
    PanelMonster(uint32_t nIDX, uint32_t nMonsterID)
    {
        sCREATE_INFO kCreate;
        kCreate.dwLoadOption = kLoadOptionStatBlock;
        InitFromTable(nIDX, nMonsterID, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate, CMonster::ST_IDLE);
    }
    ~PanelMonster() override
    {
        PreDelete();
        ResetObject();
    }
};

// The player's own tamer as the panel sees it: its class only.
class OwnTamer : public CsC_AvObject
{
public:
    int32_t GetClassID() const override { return CHAR_CLASS_TAMER_USER; }
    const wchar_t* GetName() override { return L"Me"; }
};

class cToolTip_RightTest : public TooltipTest {
protected:
    void SetUp() override
    {
        TooltipTest::SetUp();
        m_pTables = std::make_unique<TooltipTables>(std::vector<CsPelkoMng::sINFO>{},
                                                    std::vector<CsItemMng::sINFO>{Item(kPotion, L"Potion")},
                                                    std::vector<CsMonsterMng::sINFO>{Monster(kGoblinId, 12, 0),
                                                                                     Monster(kBossId, 40, 3)});
        m_kPanel.Create();
    }
    void TearDown() override
    {
        m_kPanel.Delete();
        m_pTables.reset();
        TooltipTest::TearDown();
    }

    // n must be below GetSize(), so the tests assert the line count before they read a line.
    std::wstring Text(int n) { return LineText(m_kPanel.GetMainLines().GetString(n)); }

    std::unique_ptr<TooltipTables> m_pTables;
    cToolTip_Right m_kPanel;
};

TEST_F(cToolTip_RightTest, TheSameMonsterBuildsOnceAndKeepsTheDelay)
{
    PanelMonster kGoblin(3, kGoblinId);
    // Same record as the goblin but another object and index, so both give the same text and only
    // the identity differs.
    PanelMonster kOther(4, kGoblinId);
    m_kPanel.SetTargetInfo(&kGoblin);
    ASSERT_EQ(m_kPanel.GetMainLines().GetSize(), 3);
    EXPECT_EQ(Text(0), L"Goblimon Lv");
    EXPECT_EQ(Text(1), L"Lv") << "the title text";
    wchar_t szLevel[32];
    std::swprintf(szLevel, 32, TranslateKorToEng(L"레벨 %d"), 12);
    EXPECT_EQ(Text(2), szLevel);

    g_dGameTime = 100.2;
    m_kPanel.Render();
    m_kPanel.SetTargetInfo(&kGoblin);
    g_dGameTime = 100.4;
    m_kPanel.SetTargetInfo(&kGoblin);
    EXPECT_EQ(m_kPanel.GetBuildCount(), 1);
    EXPECT_DOUBLE_EQ(m_kPanel.GetHoverStart(), 100.0);
    m_kPanel.Render();
    // The size depends on the measured text, so the corner is worked out from it: a 120 x 80 frame
    // would stand at 1024 - 120 - 20 = 884 and 768 - 80 - 47 = 641.
    const CsPoint kSize = m_kPanel.GetFrameSize();
    EXPECT_EQ(m_kPanel.GetDrawnPos().x, 1024 - kSize.x - 20) << "shown after the delay at the corner";
    EXPECT_EQ(m_kPanel.GetDrawnPos().y, 768 - kSize.y - 47);

    g_dGameTime = 101.0;
    m_kPanel.SetTargetInfo(&kOther);
    EXPECT_EQ(m_kPanel.GetBuildCount(), 2);
    EXPECT_DOUBLE_EQ(m_kPanel.GetHoverStart(), 101.0) << "another monster restarts the delay";
}

// The record does hold a level, 40; display class 3 swaps the number for question marks while the
// line count stays at three.
TEST_F(cToolTip_RightTest, AMonsterOfDisplayClassThreeHidesItsLevel)
{
    PanelMonster kBossMonster(5, kBossId);
    m_kPanel.SetTargetInfo(&kBossMonster);
    ASSERT_EQ(m_kPanel.GetMainLines().GetSize(), 3);
    EXPECT_EQ(Text(2), TranslateKorToEng(L"레벨 ??"));
}

// The pointer stays the same and only the index goes from 3 to 9, so a target remembered by
// address alone would keep the text of the monster that is gone.
TEST_F(cToolTip_RightTest, AnObjectRecycledAtTheSameAddressRebuilds)
{
    PanelMonster kGoblin(3, kGoblinId);
    m_kPanel.SetTargetInfo(&kGoblin);
    kGoblin.m_nIDX = 9;  // the pool handed the object out again for another monster
    m_kPanel.SetTargetInfo(&kGoblin);
    EXPECT_EQ(m_kPanel.GetBuildCount(), 2);
}

TEST_F(cToolTip_RightTest, AnotherPlayersTamerShowsItsGuild)
{
    CTamer kTamer;
    kTamer.GetLabel()->Init(&kTamer, L"Rival");
    kTamer.GetLabel()->SetGuildName(L"Knights");
    m_kPanel.SetTargetInfo(&kTamer);
    ASSERT_EQ(m_kPanel.GetMainLines().GetSize(), 3);
    EXPECT_EQ(Text(0), L"Rival");
    EXPECT_EQ(Text(1), L"<Knights>");
    wchar_t szLevel[48];
    std::swprintf(szLevel, 48, TranslateKorToEng(L"레벨 %d (플레이어)"), 0);
    EXPECT_EQ(Text(2), szLevel);

    kTamer.GetLabel()->ClearGuildName();
    // A repeated target with the same address and index is not built again, so the index changes
    // to have the cleared guild name read.
    kTamer.m_nIDX = 7;
    m_kPanel.SetTargetInfo(&kTamer);
    EXPECT_EQ(m_kPanel.GetMainLines().GetSize(), 2) << "no guild, no guild line";
}

TEST_F(cToolTip_RightTest, TheOwnTamerClearsTheTargetAndShowsNothing)
{
    PanelMonster kGoblin(3, kGoblinId);
    m_kPanel.SetTargetInfo(&kGoblin);
    OwnTamer kMe;
    m_kPanel.SetTargetInfo(&kMe);
    EXPECT_EQ(m_kPanel.GetTarget(), nullptr);
    EXPECT_EQ(m_kPanel.GetMainLines().GetSize(), 0);
    EXPECT_FALSE(m_kPanel.IsRequested());
    // Ten seconds on, far past the delay, so a position still at 0 means that nothing is
    // requested, not that the panel is waiting.
    g_dGameTime = 110.0;
    m_kPanel.Render();
    EXPECT_EQ(m_kPanel.GetDrawnPos().x, 0) << "nothing drawn";
}

TEST_F(cToolTip_RightTest, ADroppedItemShowsOnlyItsNameWithoutAPartyAdapter)
{
    ASSERT_EQ(m_kPanel.GetPartyAdapter(), nullptr);
    CItem kItem;
    kItem.m_nIDX = 2;
    kItem.m_nModelID = kPotion;
    m_kPanel.SetTargetInfo(&kItem);
    ASSERT_EQ(m_kPanel.GetMainLines().GetSize(), 1);
    EXPECT_EQ(Text(0), L"Potion");
    EXPECT_EQ(m_kPanel.GetTarget(), &kItem);
}

} // namespace
} // namespace test
