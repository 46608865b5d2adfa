// The way-finding links of the quest windows against NPC and monster tables written by the tests: which
// condition rows find a way, what a link click does to the quest arrow and the zone map, and the helper
// panel's title buttons and height.
#include "QuestWindowsTestSupport.h"

#include "client/table/CsMapMonsterMng.h"
#include "client/table/CsMonsterMng.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cQuestArrow.h"
#include "client/ui/cScrollBar.h"
#include "client/windows/quest/cQuestDiscript.h"
#include "client/windows/quest/cQuestFindWay.h"
#include "client/windows/quest/cQuestHelper.h"
#include "client/windows/quest/cQuestList.h"
#include "client/world/quest/cQuestProcess.h"

#include "support/TableFileWriter.h"
#include "support/client/NpcTestSupport.h"
#include "support/net/game/GameTables.h"
#include "support/ui/PlainWindows.h"

#include <gtest/gtest.h>

#include <array>
#include <cwchar>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test {
namespace {

constexpr int32_t kElder = 900;     // placed on map 1
constexpr int32_t kUnplaced = 901;  // placed at (0, 0)
constexpr int32_t kNowhere = 902;   // in the NPC table, without a placement
constexpr int32_t kBoar = 500;      // spawns on maps 7 and 3
constexpr int32_t kGhost = 501;     // a spawn at (0, 0) on its first map
constexpr int32_t kWolf = 502;      // a spawn at (0, 0) only on its second map
constexpr int32_t kUnlisted = 503;  // spawns, but missing from the monster table

// What happened to the zone map (window type 14), in order: "open" for each Create, "close" for each
// Close.
std::vector<std::string>* s_pZoneLog = nullptr;

// Stands in for the zone map and only notes its openings and closings. The log is reached through
// a file-level pointer because the window is made by a plain function that knows nothing of the
// fixture.
class ZoneMapDouble : public PlainWindow
{
public:
    ZoneMapDouble() : PlainWindow(WT_ZONE_MAP) {}
    void Create(int nValue) override
    {
        // The pointer is null outside a test's own steps, and the window then works without noting
        // anything.
        if (s_pZoneLog != nullptr)
            s_pZoneLog->push_back("open");
        PlainWindow::Create(nValue);
    }
    bool Close(bool bSound) override
    {
        if (s_pZoneLog != nullptr)
            s_pZoneLog->push_back("close");
        return PlainWindow::Close(bSound);
    }
};

cBaseWindow* MakeZoneMap()
{
    return new ZoneMapDouble;
}

// One monster's spawns: per map, (x, y) points.
struct sSPAWNS
{
    int32_t nMonster;
    // std::map sorts by map id, so the boar's maps, given as 7 and 3, are written to the file as 3
    // and then 7.
    std::map<int32_t, std::vector<std::array<int32_t, 2>>> kMaps;
};

// Writes nested lists, each with its count in front: the monsters, the maps of a monster, the
// points of a map. The boar becomes its id 500, the count 2, then map 3 with two points and map 7
// with one. Each point is a whole record that repeats the map and monster ids.
std::string SpawnFile(const std::vector<sSPAWNS>& kMonsters)
{
    TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(kMonsters.size()));
    for (const sSPAWNS& kMonster : kMonsters) {
        kFile.I32(kMonster.nMonster).Count(static_cast<int32_t>(kMonster.kMaps.size()));
        for (const auto& [nMap, kPoints] : kMonster.kMaps) {
            kFile.I32(nMap).Count(static_cast<int32_t>(kPoints.size()));
            for (const auto& kPoint : kPoints) {
                CsMapMonsterMng::sINFO kSpawn{};
                kSpawn.nMapId = nMap;
                kSpawn.nMonsterId = kMonster.nMonster;
                kSpawn.nX = kPoint[0];
                kSpawn.nY = kPoint[1];
                kFile.Record(kSpawn);
            }
        }
    }
    return kFile.Str();
}

CsMonsterMng::sINFO MonsterRow(int32_t nID, const wchar_t* szName)
{
    CsMonsterMng::sINFO kInfo{};
    kInfo.nID = nID;
    // At most 63 characters are copied into a zeroed record, so what follows the name stays zero.
    std::wcsncpy(kInfo.szName, szName, 63);
    return kInfo;
}

// The first link button of the line, or null.
cButton* LinkOf(const cString& kLine)
{
    // The element type is checked first because static_cast does not test it; only an element
    // marked BUTTON may be read as an sBUTTON.
    for (const cString::sELEMENT* pElement : kLine.GetElements())
        if (pElement->GetType() == cString::BUTTON)
            return static_cast<const cString::sBUTTON*>(pElement)->m_pButton;
    return nullptr;
}

cButton* FirstLink(const cStringList& kList)
{
    // Lines without a button are passed over, so the result is the first link of the whole list
    // and not only of its first line.
    for (const cString* pLine : kList.GetList())
        if (cButton* pButton = LinkOf(*pLine))
            return pButton;
    return nullptr;
}

class QuestLinksTest : public QuestWindowsTest {
protected:
    void SetUp() override
    {
        QuestWindowsTest::SetUp();
        // All three NPCs get a table row, but only two are placed below, and kUnplaced at (0, 0).
        // This gives one NPC with a usable place and two different ways of having none.
        m_pNpcs = std::make_unique<npc_test::ScopedNpcTable>(std::vector<npc_test::sNPC_ROW>{
            npc_test::NpcRow(kElder, 0, L"Elder"), npc_test::NpcRow(kUnplaced, 0, L"Lost"),
            npc_test::NpcRow(kNowhere, 0, L"Nowhere") });
        ASSERT_TRUE(m_pNpcs->bLoaded);
        m_kPlacements.Place(kElder, 1, 100, 200);
        m_kPlacements.Place(kUnplaced, 1, 0, 0);
        // kUnlisted is left out here although the spawn file has it, which gives a monster with a
        // place but no name.
        m_pMonsters = std::make_unique<MonsterSkillTable>(
            std::vector<CsMonsterMng::sSKILL>{}, std::vector<CsMonsterMng::sSKILL_TERMS>{},
            std::vector<CsMonsterMng::sINFO>{ MonsterRow(kBoar, L"Boar"), MonsterRow(kGhost, L"Ghost"),
                                              MonsterRow(kWolf, L"Wolf") });
        ASSERT_TRUE(m_pMonsters->Loaded());
        TableFileSet()
            .Add("MapMonsterList.bin",
                 SpawnFile({ { kBoar, { { 7, { { 10, 10 } } }, { 3, { { 5, 5 }, { 6, 6 } } } } },
                             { kGhost, { { 2, { { 0, 0 } } }, { 4, { { 9, 9 } } } } },
                             { kWolf, { { 2, { { 8, 8 } } }, { 4, { { 0, 0 } } } } },
                             { kUnlisted, { { 2, { { 8, 8 } } } } } }))
            .WriteLoose(m_kTables.Path());
        ASSERT_TRUE(m_kSpawns.Load(m_kTables.Narrow().c_str(), FT_FILE, CsMapMonsterMng::kSourceFile));
        // The global pointers now lead to members of this fixture. The old values are kept in the
        // same step so that TearDown can put them back.
        m_pSavedSpawns = std::exchange(g_pMapMonsterMng, &m_kSpawns);
        m_pSavedArrow = std::exchange(g_pQuestArrow, &m_kArrow);
        // Registering returns the creator that was there before. It has to happen before a test
        // opens the zone map, or the real window would be made.
        m_pfnSavedZoneMap = UI::RegisterWindowCreator(WT_ZONE_MAP, &MakeZoneMap);
        s_pZoneLog = &m_kZoneLog;
    }
    void TearDown() override
    {
        // The log is detached before the windows are destroyed, so closings during the teardown
        // are not noted.
        s_pZoneLog = nullptr;
        cGameInterface::DestroyGameIF();  // the zone map double goes while its creator is known
        UI::RegisterWindowCreator(WT_ZONE_MAP, m_pfnSavedZoneMap);
        // The globals get their old values back before the tables behind them are emptied, and the
        // base fixture goes last because this one was built on it.
        g_pQuestArrow = m_pSavedArrow;
        g_pMapMonsterMng = m_pSavedSpawns;
        m_kSpawns.Delete();
        m_pMonsters.reset();
        m_pNpcs.reset();
        QuestWindowsTest::TearDown();
    }

    // One quest in slot 0 whose single condition is of the type with the target and extra value.
    void OneConditionQuest(uint32_t nQuestID, int32_t nType, int32_t nTarget, int32_t nExtra)
    {
        sQUEST_ROW kRow = QuestRow(nQuestID, 0);
        // The helper text has one line for each condition, so a single line is enough here.
        kRow.szHelper = L"Go there";
        // The target and the extra value are separate fields of the condition. Which of them names
        // the NPC or monster depends on the type.
        kRow.kConditions = { { nType, nTarget, 1, nExtra, 0, 0 } };
        LoadQuests({ kRow });
        ASSERT_NE(PutInSlot(0, nQuestID), nullptr);
    }
    // A mouse pass with the cursor inside the window away from its controls, so that the buttons of its
    // lines take their drawn places; then a click in the middle of the button.
    void ClickButton(cBaseWindow& kWindow, cButton& kButton, CsPoint kInside)
    {
        // The order matters: the update moves the buttons to their drawn places, and only then is
        // the rectangle read. Read earlier, it could give an old place and the click would miss.
        // With edges at 10 and 50 the click lands at 30.
        SetCursor(kInside, CCursor::NONE);
        kWindow.Update_ForMouse();
        const CsRect kRect = kButton.GetRect();
        Click(kWindow, { (kRect.left + kRect.right) / 2, (kRect.top + kRect.bottom) / 2 });
    }
    // A failed ASSERT returns from this function only, which is why it is void. The test that
    // called it goes on to its own checks.
    void ClickDescriptionLink()
    {
        cQuestDiscript* pDescription = Description();
        ASSERT_NE(pDescription, nullptr);
        cButton* pLink = FirstLink(pDescription->GetTextList());
        ASSERT_NE(pLink, nullptr);
        const CsPoint kRoot = pDescription->GetRootClient();
        // The resting point is measured from the window's client origin, so it holds wherever the
        // window stands on the screen.
        ClickButton(*pDescription, *pLink, { kRoot.x + 150, kRoot.y + 20 });
    }
    // The title button of the helper's block of the quest (the first element of its title line).
    cButton* TitleButton(uint32_t nQuestID)
    {
        for (const cString* pLine : Helper()->GetList().GetList()) {
            // An empty line has no element 0, so the count is checked before the element is taken.
            const cString::sELEMENT* pFirst = pLine->GetElementCount() > 0 ? pLine->GetElement(0) : nullptr;
            // The button's data must match the quest id too, since the helper can show several
            // quests and each has its own title button.
            if (pFirst != nullptr && pFirst->GetType() == cString::BUTTON &&
                static_cast<const cString::sBUTTON*>(pFirst)->m_nData == static_cast<int>(nQuestID))
                return static_cast<const cString::sBUTTON*>(pFirst)->m_pButton;
        }
        return nullptr;
    }
    void ClickTitleButton(uint32_t nQuestID)
    {
        // The button is looked up again for each click, so no pointer is kept while the helper may
        // rebuild its lines.
        cButton* pButton = TitleButton(nQuestID);
        ASSERT_NE(pButton, nullptr);
        const CsPoint kRoot = Helper()->GetRootClient();
        ClickButton(*Helper(), *pButton, { kRoot.x + 200, kRoot.y + 2 });
    }

    std::unique_ptr<npc_test::ScopedNpcTable> m_pNpcs;
    npc_test::ScopedMapNpcs m_kPlacements;
    TempDir m_kTables;
    std::unique_ptr<MonsterSkillTable> m_pMonsters;  // loaded as g_pMonsterMng
    CsMapMonsterMng m_kSpawns;
    // g_pQuestArrow points here during a test, so what a link click sets can be read directly from
    // this member.
    cQuestArrow m_kArrow;
    std::vector<std::string> m_kZoneLog;

private:
    CsMapMonsterMng* m_pSavedSpawns = nullptr;
    cQuestArrow* m_pSavedArrow = nullptr;
    UI::WindowCreator m_pfnSavedZoneMap = nullptr;
};

TEST_F(QuestLinksTest, NpcAndMonsterConditionsFindTheirTargetWhereTheTablesPlaceIt)
{
    // The last three fields have defaults because a row that finds nothing leaves them out.
    struct sCASE
    {
        int32_t nType;
        int32_t nTarget;
        int32_t nExtra;
        bool bFound;
        int32_t nKind = 0;
        int32_t nMap = 0;
        const wchar_t* szName = L"";
    };
    // Types 0 and 4 take the id from the target, types 1, 6 and 7 from the extra value. For
    // monsters the lowest map alone decides: the ghost has a good point on map 4, but its map 2
    // holds (0, 0), so nothing is found, while the wolf is found on map 2 despite the (0, 0) on
    // map 4. Type 3 finds nothing even when both values name a placed NPC.
    const sCASE kCases[] = {
        { 4, kElder, 0, true, cQuestFindWay::KIND_NPC, 1, L"Elder" },
        { 6, 0, kElder, true, cQuestFindWay::KIND_NPC, 1, L"Elder" },
        { 4, kUnplaced, 0, false },
        { 4, kNowhere, 0, false },
        { 6, kElder, 0, false },  // type 6 names the NPC in the extra value
        { 0, kBoar, 0, true, cQuestFindWay::KIND_MONSTER, 3, L"Boar" },  // the lowest map
        { 1, 0, kBoar, true, cQuestFindWay::KIND_MONSTER, 3, L"Boar" },
        { 7, 0, kBoar, true, cQuestFindWay::KIND_MONSTER, 3, L"Boar" },
        { 1, kBoar, 0, false },
        { 0, kGhost, 0, false },
        { 0, kWolf, 0, true, cQuestFindWay::KIND_MONSTER, 2, L"Wolf" },  // (0, 0) only on a later map
        { 0, kUnlisted, 0, false },
        { 3, kElder, kElder, false },
    };
    for (const sCASE& kCase : kCases) {
        // Each row gets a new finder, so a way found by one row cannot be taken for the result of
        // the next.
        cQuestFindWay kWay;
        const std::string kWhat = "type " + std::to_string(kCase.nType) + " target " + std::to_string(kCase.nTarget) +
                                  " extra " + std::to_string(kCase.nExtra);
        ASSERT_EQ(kWay.Setup(kCase.nTarget, kCase.nType, kCase.nExtra), kCase.bFound) << kWhat;
        // After a failed setup only the answer counts; kind, map and name are not looked at.
        if (!kCase.bFound)
            continue;
        EXPECT_EQ(kWay.GetKind(), kCase.nKind) << kWhat;
        EXPECT_EQ(kWay.GetMapID(), kCase.nMap) << kWhat;
        EXPECT_EQ(kWay.GetName(), kCase.szName) << kWhat;
    }
}

TEST_F(QuestLinksTest, AConditionWithoutAPlaceIsPlainTextInTheHelper)
{
    sQUEST_ROW kRow = QuestRow(31, 0);
    kRow.szHelper = L"Find Lost\nHunt a boar";
    // The conditions pair with the helper lines by position: "Find Lost" belongs to the NPC at (0,
    // 0), "Hunt a boar" to the monster with a place.
    kRow.kConditions = { { 4, kUnplaced, 1, 0, 0, 0 }, { 0, kBoar, 3, 0, 0, 0 } };
    LoadQuests({ kRow });
    ASSERT_NE(PutInSlot(0, 31), nullptr);
    Helper()->ResetHelperList();
    const cStringList& kLines = Helper()->GetList();
    ASSERT_EQ(kLines.GetSize(), 4) << "header, title, two conditions";
    EXPECT_EQ(LinkOf(*kLines.GetString(2)), nullptr) << "no place: plain text";
    EXPECT_TRUE(kLines.GetString(2)->FindText(L"Find Lost"));
    ASSERT_NE(LinkOf(*kLines.GetString(3)), nullptr) << "the boar has a place";
}

TEST_F(QuestLinksTest, ALinkClickAimsTheArrowAndOpensTheZoneMapAgain)
{
    OneConditionQuest(31, 4, kElder, 0);
    // The zone map is opened first so that the click finds it on the screen.
    ASSERT_NE(g_pGameIF->OpenWindow(WT_ZONE_MAP, 0, 0, false), nullptr);
    OpenList(31);
    // Opening it above already wrote an "open". Clearing the log leaves only what the click does.
    m_kZoneLog.clear();
    ClickDescriptionLink();
    ASSERT_TRUE(m_kArrow.IsActive());
    const cQuestArrow::sTARGET* pTarget = m_kArrow.GetTarget();
    ASSERT_NE(pTarget, nullptr);
    // The three numbers are compared as one array, so a failure shows them together.
    EXPECT_EQ((std::array<int32_t, 3>{ pTarget->nType, pTarget->nID, pTarget->nMapID }),
              (std::array<int32_t, 3>{ cQuestArrow::TARGET_NPC, kElder, 1 }));
    // The name is turned into a string so that the text is compared and not the pointer.
    EXPECT_EQ(std::wstring(pTarget->szName), L"Elder");
    EXPECT_EQ(m_kZoneLog, (std::vector<std::string>{ "close", "open" })) << "the shown zone map opens again";
    EXPECT_TRUE(g_pGameIF->IsShowWindow(WT_ZONE_MAP));
}

TEST_F(QuestLinksTest, ALinkClickWithTheZoneMapClosedOpensIt)
{
    // The boar condition also takes the click through the monster branch, where the NPC test above
    // used an NPC. Its lowest map is 3, which is the map the arrow must carry.
    OneConditionQuest(31, 0, kBoar, 0);
    OpenList(31);
    ClickDescriptionLink();
    ASSERT_NE(m_kArrow.GetTarget(), nullptr);
    EXPECT_EQ(m_kArrow.GetTarget()->nType, cQuestArrow::TARGET_MONSTER);
    EXPECT_EQ(m_kArrow.GetTarget()->nMapID, 3);
    // The log needed no clearing, as nothing opened the zone map before the click. A "close" here
    // would mean that a map not on the screen was closed first.
    EXPECT_EQ(m_kZoneLog, std::vector<std::string>{ "open" });
}

TEST_F(QuestLinksTest, TheHelpersTitleButtonOpensSelectsOrClosesTheList)
{
    LoadQuests({ QuestRow(31, 0, L"G", L"First"), QuestRow(32, 0, L"G", L"Second") });
    PutInSlot(0, 31);
    PutInSlot(1, 32);
    Helper()->ResetHelperList();
    // The list must not exist yet, so that the first click has to open it and not just change its
    // selection.
    ASSERT_EQ(List(), nullptr);

    ClickTitleButton(32);
    ASSERT_NE(List(), nullptr);
    EXPECT_TRUE(List()->IsShowWindow()) << "a closed list opens at the quest";
    EXPECT_EQ(List()->GetSelectedQuestID(), 32u);

    // The list is open at quest 32, so the button of quest 31 moves the selection and must leave
    // the window open.
    ClickTitleButton(31);
    EXPECT_TRUE(List()->IsShowWindow());
    EXPECT_EQ(List()->GetSelectedQuestID(), 31u) << "another quest is selected";

    // The same button is clicked again while its quest is selected, and this is the case that
    // closes.
    ClickTitleButton(31);
    // A list that was destroyed and one that is only hidden both count as closed.
    EXPECT_TRUE(List() == nullptr || !List()->IsShowWindow()) << "the selected quest's button closes the list";
}

TEST_F(QuestLinksTest, TheHelperIsAsHighAsItsLinesUpTo340AndScrollsBeyond)
{
    std::vector<sQUEST_ROW> kRows;
    // The quests have the ids 40 to 59, each with two helper lines. Their conditions are of type
    // 3, which finds no way, so the lines stay plain text.
    for (uint32_t i = 0; i < 20; ++i) {
        sQUEST_ROW kRow = QuestRow(40 + i, 0);
        kRow.szHelper = L"one\ntwo";
        kRow.kConditions = { { 3, 0, 1, 0, 0, 0 }, { 3, 0, 1, 0, 0, 0 } };
        kRows.push_back(kRow);
    }
    LoadQuests(kRows);
    // All 20 quests are loaded but one is in a slot, and the helper lists only those in slots.
    // This is the short case.
    PutInSlot(0, 40);
    Helper()->ResetHelperList();
    const int nFew = Helper()->GetList().CalMaxSize(cQuestHelper::kLineGap).y;
    ASSERT_LT(nFew, 330);
    EXPECT_EQ(Helper()->GetPanelHeight(), nFew + 10);
    EXPECT_EQ(Helper()->GetRoot()->GetSize().y, nFew + 10) << "the window follows the frame";
    EXPECT_EQ(Helper()->GetScrollBar()->GetMaxPos(), 0) << "nothing to scroll";

    // Slot 0 is already taken, so the loop starts at 1 and ends with quest 59 in slot 19.
    for (int i = 1; i < 20; ++i)
        PutInSlot(i, 40 + static_cast<uint32_t>(i));
    Helper()->ResetHelperList();
    // From 330 on the panel stays at its maximum and the scroll bar gets a range. Without this
    // check a smaller font could leave the long case below the limit and the checks after it would
    // test nothing new.
    ASSERT_GE(Helper()->GetList().CalMaxSize(cQuestHelper::kLineGap).y, 330);
    EXPECT_EQ(Helper()->GetPanelHeight(), cQuestHelper::kMaxHeight);
    EXPECT_EQ(Helper()->GetRoot()->GetSize().y, cQuestHelper::kMaxHeight);
    EXPECT_GT(Helper()->GetScrollBar()->GetMaxPos(), 0) << "the rest scrolls";
}

} // namespace
} // namespace test
