// The target window: the attribute and element rules, the owned mask, the health floor, the
// count-down, hiding on release, the menus and Esc.
#include "HudFramesTestSupport.h"

#include "TooltipTestSupport.h"

#include "client/network/GameRules.h"
#include "client/shell/ShellGlobals.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cProgressBar.h"
#include "client/windows/hud/cBuffInfo.h"
#include "client/windows/hud/cTargetWindow.h"
#include "client/windows/common/cTooltip.h"
#include "client/world/characters/CMonster.h"
#include "client/world/characters/CPelko.h"

#include <climits>
#include <cwchar>

namespace test {
namespace {

// Checks the target window against monsters, tamers and partners built on small hand-made tables.
// SetTargetObject fills the title, rank, arrow and element buttons from the target's record and
// shows the window with its buff row; passing null hides both and closes the menu. Update then
// refreshes the health bar and the count-down, reading the time from a clock the tests set by
// hand. The arrow and the elements compare the target with the player's partner, so the fixture
// needs the tables and the partner in place before a target is set.
constexpr int32_t kNow = 50000;
constexpr uint32_t kMonsterId = 62001;
constexpr uint32_t kBareMonsterId = 62002;
constexpr uint32_t kMonsterCreature = 31001;
constexpr uint32_t kBareCreature = 31002;
constexpr uint32_t kPartnerCreature = 31003;

// Time moves only when a test writes nNow, so a count-down second can be held still over several
// frames.
class FixedClock final : public net::IGameServerClock
{
public:
    int32_t GetTime() override { return nNow; }
    int32_t nNow = kNow;
};

CsMonsterMng::sINFO Monster(uint32_t nId, uint32_t nCreature)
{
    // The braces zero the record, so columns not set below read as 0.
    CsMonsterMng::sINFO kRecord{};
    kRecord.nID = static_cast<int32_t>(nId);
    kRecord.nModelId = static_cast<int32_t>(nCreature);
    std::wcsncpy(kRecord.szName, L"Goblimon", 63);
    std::wcsncpy(kRecord.szSecondName, L"Chief", 33);
    kRecord.nCol7 = 10;
    kRecord.nCol13 = 1;  // the monster type with an icon
    kRecord.fScale = 1.0f;
    kRecord.nGrade = 2;
    return kRecord;
}

// The three nature values go into fixed slots, and a 0 leaves a slot unfilled. The place matters,
// because slots are compared with the partner's slots of the same index.
CsPelkoMng::sINFO Creature(uint32_t nId, int32_t nAttribute, int32_t n0, int32_t n1, int32_t n2)
{
    CsPelkoMng::sINFO kRecord{};
    kRecord.nId = nId;
    kRecord.nModelId = nId;
    kRecord.nAttribute = nAttribute;
    kRecord.aNature[0] = n0;
    kRecord.aNature[1] = n1;
    kRecord.aNature[2] = n2;
    return kRecord;
}

const CsPelkoMng::sINFO* FindCreature(uint32_t nId)
{
    // The result points into the table map, so a character holding it must go before the tables
    // do.
    return FindRecord(g_pPelkoMng->GetPelkoMap(), nId);
}

// A monster of the monster table bound to a creature record.
class TargetMonster : public CMonster
{
public:
    TargetMonster(uint32_t nIDX, uint32_t nMonsterID, uint32_t nCreature)
    {
        sCREATE_INFO kCreate;
        kCreate.dwLoadOption = kLoadOptionStatBlock;
        InitFromTable(nIDX, nMonsterID, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate, CMonster::ST_IDLE);
        // Set after InitFromTable, so that the chosen creature record is the one that stays.
        m_pTableInfo = FindCreature(nCreature);
    }
    ~TargetMonster() override
    {
        PreDelete();
        ResetObject();
    }
};

// The player's partner with its creature record.
class TablePartner : public CPelko
{
public:
    explicit TablePartner(const CsPelkoMng::sINFO* pRecord) { m_pTableInfo = pRecord; }
    int32_t GetClassID() const override { return CHAR_CLASS_PELKO_USER; }
    // The id 77 is what the ownership test uses as the partner's own.
    int32_t GetID() override { return 77; }
};

class cTargetWindowTest : public HudFramesTest {
protected:
    void SetUp() override
    {
        HudFramesTest::SetUp();
        m_pSavedClock = net::SetGameServerClock(&m_kClock);
        // The tables must be up before the partner is made further down, since FindCreature looks
        // its record up in them.
        m_pTables = std::make_unique<TooltipTables>(
            std::vector<CsPelkoMng::sINFO>{Creature(kMonsterCreature, 2, 16, 0, 20), Creature(kBareCreature, 5, 0, 0, 0),
                                           Creature(kPartnerCreature, 3, 17, 18, 19)},
            std::vector<CsItemMng::sINFO>{},
            std::vector<CsMonsterMng::sINFO>{Monster(kMonsterId, kMonsterCreature), Monster(kBareMonsterId, kBareCreature)});
        CsNatureMng::sNATURE kRow{};
        kRow.nNature = 17;
        // The column is the opposing nature minus 16, so 16 reads aValue[0] and 20 reads
        // aValue[4]. Slot 0 pairs the partner's 17 with the monster's 16, and slot 2 pairs 19 with
        // 20.
        kRow.aValue[0] = -5;  // 17 against 16
        CsNatureMng::sNATURE kRow19{};
        kRow19.nNature = 19;
        kRow19.aValue[4] = 11;  // 19 against 20
        m_pFrameTables = std::make_unique<FrameTables>(std::vector<CsBaseMng::sLEVEL_BASE>{},
                                                       std::vector<CsBaseMng::sLEVEL_BASE>{},
                                                       std::vector<CsNatureMng::sNATURE>{kRow, kRow19});
        m_pPartner = std::make_unique<TablePartner>(FindCreature(kPartnerCreature));
        m_pChars->SetMyPelko(0, m_pPartner.get());
        m_pWindow = static_cast<cTargetWindow*>(Open(cTargetWindow::kWindowType));
        m_pTargetRow = static_cast<cBuffInfo*>(Open(cBuffInfo::kWindowType, cBuffInfo::SUB_TARGET, 3));
        m_nSavedPlayMode = g_nPlayMode;
    }
    void TearDown() override
    {
        g_nPlayMode = m_nSavedPlayMode;
        // The window drops its target while the partner and the tables still exist. After that
        // they go in the reverse of the order in which they were set up.
        if (m_pWindow != nullptr)
            m_pWindow->SetTargetObject(nullptr);
        m_pChars->SetMyPelko(0, nullptr);
        m_pPartner.reset();
        m_pFrameTables.reset();
        m_pTables.reset();
        net::SetGameServerClock(m_pSavedClock);
        HudFramesTest::TearDown();
    }
    void Step(float fElapsed)
    {
        m_pWindow->Update(&fElapsed);
    }

    FixedClock m_kClock;
    net::IGameServerClock* m_pSavedClock = nullptr;
    std::unique_ptr<TooltipTables> m_pTables;
    std::unique_ptr<FrameTables> m_pFrameTables;
    std::unique_ptr<TablePartner> m_pPartner;
    cTargetWindow* m_pWindow = nullptr;
    cBuffInfo* m_pTargetRow = nullptr;
    cBuffList m_kDummyList;
    int32_t m_nSavedPlayMode = 0;
};

TEST(cTargetWindowRules, TheAttributeTable)
{
    const struct
    {
        // The first value is the target's attribute and the second the partner's, so the order
        // counts: 1 against 2 points up and 2 against 1 down. The equal pairs listed point left.
        int m, a, nArrow;
    } kCases[] = {
        {1, 1, cTargetWindow::ARROW_LEFT}, {1, 2, cTargetWindow::ARROW_UP},   {2, 1, cTargetWindow::ARROW_DOWN},
        {2, 3, cTargetWindow::ARROW_DOWN}, {2, 2, cTargetWindow::ARROW_LEFT}, {2, 4, cTargetWindow::ARROW_UP},
        {3, 2, cTargetWindow::ARROW_UP},   {3, 4, cTargetWindow::ARROW_DOWN}, {4, 2, cTargetWindow::ARROW_DOWN},
        {4, 4, cTargetWindow::ARROW_LEFT}, {5, 5, cTargetWindow::ARROW_LEFT}, {5, 2, cTargetWindow::ARROW_DOWN},
    };
    for (const auto& kCase : kCases)
        EXPECT_EQ(cTargetWindow::CompareAttribute(kCase.m, kCase.a), kCase.nArrow) << kCase.m << ", " << kCase.a;
}

TEST(cTargetWindowRules, TheElementAngles)
{
    // Sits on both edges of the middle range: below 0 gives 135, 0 to 10 gives 45 and 11 gives
    // 315.
    const int kRelations[] = {-1, 0, 10, 11};
    const int kAngles[] = {135, 45, 45, 315};
    for (size_t i = 0; i < std::size(kRelations); ++i)
        EXPECT_EQ(cTargetWindow::ElementAngle(kRelations[i]), kAngles[i]) << kRelations[i];
}

TEST_F(cTargetWindowTest, AMonsterShowsItsRecordElementsAndArrow)
{
    TargetMonster kMonster(3, kMonsterId, kMonsterCreature);
    m_pWindow->SetTargetObject(&kMonster);
    EXPECT_TRUE(m_pWindow->IsShowWindow());
    EXPECT_EQ(m_pWindow->GetRank(), 2);
    // The title is the record's second name and not its first, "Goblimon".
    EXPECT_EQ(std::wstring(m_pWindow->GetTitleText()->GetTextInfo().GetText()), L"Chief");
    EXPECT_EQ(m_pWindow->GetArrow(), cTargetWindow::ARROW_DOWN) << "monster 2 against partner 3";
    EXPECT_EQ(m_pWindow->GetElementCount(), 2);
    // The monster's middle nature is 0 and is skipped, so the second button stands for record slot
    // 2, and -1 marks the button left over.
    EXPECT_EQ(m_pWindow->GetElementSlots(), (std::array<int, 3>{0, 2, -1}));
    EXPECT_EQ(m_pWindow->GetElementAngles()[0], 135) << "17 against 16: -5";
    EXPECT_EQ(m_pWindow->GetElementAngles()[1], 315) << "19 against 20: 11";
    EXPECT_TRUE(m_pTargetRow->IsShowWindow()) << "the target row shows the monster's buffs";
    EXPECT_EQ(m_pTargetRow->GetBuffList(), kMonster.GetBuffList());
}

TEST_F(cTargetWindowTest, NoElementValuesMeanNoButtonsAndNoElementTooltip)
{
    TargetMonster kMonster(4, kBareMonsterId, kBareCreature);
    m_pWindow->SetTargetObject(&kMonster);
    EXPECT_EQ(m_pWindow->GetElementCount(), 0);
    EXPECT_EQ(m_pWindow->GetArrow(), cTargetWindow::ARROW_DOWN) << "5 against 3";
    const CsPoint kRoot = m_pWindow->GetRootClient();
    // Close to the point that hits the first element in the test below, so it is the lack of
    // elements that keeps the tooltip away.
    Mouse(*m_pWindow, {kRoot.x + 225, kRoot.y + 30});
    EXPECT_FALSE(Tooltip().IsRequested());
}

TEST_F(cTargetWindowTest, TheElementHoverAnswersOnlyForFilledSlots)
{
    TargetMonster kMonster(3, kMonsterId, kMonsterCreature);
    m_pWindow->SetTargetObject(&kMonster);
    const CsPoint kRoot = m_pWindow->GetRootClient();
    Mouse(*m_pWindow, {kRoot.x + 390, kRoot.y + 30});
    EXPECT_FALSE(Tooltip().IsRequested()) << "index 6 of a three-slot map";
    Mouse(*m_pWindow, {kRoot.x + 230, kRoot.y + 30});
    EXPECT_EQ(Tooltip().GetKind(), cTooltip::KIND_TARGET_NATURE);
    // The tooltip is given the nature value 16 itself, not the index of the slot.
    EXPECT_EQ(Tooltip().GetMainId(), 16);
    EXPECT_EQ(Tooltip().GetMinWidth(), 210);
}

TEST_F(cTargetWindowTest, TheOwnedMaskIsForOtherOwnersOnly)
{
    TargetMonster kMonster(3, kMonsterId, kMonsterCreature);
    m_pWindow->SetTargetObject(&kMonster);
    EXPECT_FALSE(m_pWindow->IsOwnedByOther()) << "no owner";
    // The owner is set after the target, so the mask is worked out on each call. An id that
    // belongs to no known character counts as another player's.
    kMonster.SetOwnerID(1234);
    EXPECT_TRUE(m_pWindow->IsOwnedByOther()) << "another player's (not found)";
    kMonster.SetOwnerID(77);
    EXPECT_FALSE(m_pWindow->IsOwnedByOther()) << "the own partner's";
}

TEST_F(cTargetWindowTest, ALivingTargetNeverShowsAnEmptyBar)
{
    TargetMonster kMonster(3, kMonsterId, kMonsterCreature);
    m_pWindow->SetTargetObject(&kMonster);
    kMonster.GetBaseStat()->m_nHP = 1;
    Step(0.0f);
    // One point of health would leave the bar looking empty, so the value is raised to 3.
    EXPECT_EQ(m_pWindow->GetHealthBar()->GetValue(), 3);
    kMonster.GetBaseStat()->m_nHP = INT_MAX;
    Step(0.0f);
    EXPECT_EQ(m_pWindow->GetHealthBar()->GetValue(), INT_MAX);
    EXPECT_EQ(m_pWindow->GetHealthBar()->m_nRangeMax, INT_MAX) << "unknown: full";
}

TEST_F(cTargetWindowTest, TheCountDownPrintsEachOfTheLastSecondsOnce)
{
    std::vector<int> kSeconds;
    m_kMessages.kOnPrintAll = [&kSeconds](int nCode, const std::array<void*, 5>& kArgs) {
        // The arguments arrive as pointers, so the number is copied out during the call and no
        // pointer is kept.
        if (nCode == cTargetWindow::kCountDownMessage)
            kSeconds.push_back(*static_cast<int*>(kArgs[1]));
    };
    TargetMonster kMonster(3, kMonsterId, kMonsterCreature);
    kMonster.SetExpiry(kNow + 4, 60);
    m_pWindow->SetTargetObject(&kMonster);
    // The clock stands still for ten frames in each second, so every remaining value is seen ten
    // times but may be printed once. The six seconds run from 4 left down to -1, and nothing is
    // printed from 0 on.
    for (int nSecond = 0; nSecond < 6; ++nSecond) {
        m_kClock.nNow = kNow + nSecond;
        for (int nFrame = 0; nFrame < 10; ++nFrame)
            Step(0.1f);
    }
    EXPECT_EQ(kSeconds, (std::vector<int>{4, 3, 2, 1}));
    EXPECT_TRUE(m_pWindow->IsCountDown());
}

TEST_F(cTargetWindowTest, ReleasingTheTargetHidesTheWindowAndItsRowAndClosesTheTamerMenu)
{
    FrameCharacter kTamer(CHAR_CLASS_TAMER, L"Other", 321);
    m_pWindow->SetTargetObject(&kTamer);
    ASSERT_TRUE(m_pWindow->OnRButtonUp({m_pWindow->GetRootClient().x + 10, 20}));
    EXPECT_EQ(g_pPopUpWindow->GetKind(), cPopUpWindow::KIND_TAMER);
    EXPECT_EQ(g_pPopUpWindow->GetTarget(), 321);
    // The menu opens 15 to the right of the click, at the same height.
    EXPECT_EQ(g_pPopUpWindow->GetAnchor(), (CsPoint{m_pWindow->GetRootClient().x + 25, 20}));

    m_pTargetRow->SetBuff(&m_kDummyList);
    m_pWindow->SetTargetObject(nullptr);
    EXPECT_FALSE(m_pWindow->IsShowWindow());
    EXPECT_FALSE(m_pTargetRow->IsShowWindow());
    EXPECT_FALSE(g_pPopUpWindow->IsShown());
}

TEST_F(cTargetWindowTest, NoMenuInPlayMode2)
{
    FrameCharacter kPartner(CHAR_CLASS_PELKO, L"Other's", 322);
    m_pWindow->SetTargetObject(&kPartner);
    // The mode changes after the target was set, so it must be checked at the click. The same
    // click on the same target opens the menu once the mode is 0.
    g_nPlayMode = 2;
    EXPECT_FALSE(m_pWindow->OnRButtonUp({m_pWindow->GetRootClient().x + 10, 20}));
    g_nPlayMode = 0;
    EXPECT_TRUE(m_pWindow->OnRButtonUp({m_pWindow->GetRootClient().x + 10, 20}));
    EXPECT_EQ(g_pPopUpWindow->GetKind(), cPopUpWindow::KIND_PELKO);
}

TEST_F(cTargetWindowTest, EscReleasesTheTargetAndCloseOnlyHides)
{
    FakeWorldHost kTargets;
    FrameCharacter kTamer(CHAR_CLASS_TAMER, L"Other", 321);
    m_pWindow->SetTargetObject(&kTamer);
    EXPECT_TRUE(m_pWindow->OnEscape());
    // Esc only asks the world host for a null target. The window does not drop the target itself,
    // as the last check shows it still holding the tamer.
    ASSERT_EQ(kTargets.kTargets.size(), 1u);
    EXPECT_EQ(kTargets.kTargets[0].first, nullptr);
    EXPECT_TRUE(m_pWindow->Close(false));
    EXPECT_FALSE(m_pWindow->IsShowWindow());
    EXPECT_TRUE(m_pWindow->IsCreated()) << "hidden, not closed";
    EXPECT_EQ(m_pWindow->GetTargetObject(), &kTamer);
}

} // namespace
} // namespace test
