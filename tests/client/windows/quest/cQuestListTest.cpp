/*
 * Drives the quest list window, the description window beside it and the quest helper with made-up
 * quests and a simulated cursor. A test loads quest rows, puts quest ids into the player's active
 * slots and opens the list, which builds its rows from those slots. Input then goes either through
 * a window method or through a cursor position followed by the list's mouse pass. Results are read
 * from the rows' tags, the selection, the description's quest id and the helper's own list. Quests
 * and slots have to be in place before the list is opened.
 */
#include "QuestWindowsTestSupport.h"

#include "base/StringConvert.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cText.h"
#include "client/windows/quest/cQuestDiscript.h"
#include "client/windows/quest/cQuestHelper.h"
#include "client/windows/quest/cQuestList.h"
#include "client/world/quest/cQuestProcess.h"
#include "support/client/FakeStringConverter.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <memory>
#include <string>

namespace test {
namespace {

using Line = std::array<int, 3>;

// Flattens a section into plain integers so that a whole list can be compared in one check. In a
// header row the first tag is LINE_EXPANDED or LINE_COLLAPSED; in an entry the second tag is the
// quest id and the third the slot, so quest 32 in slot 7 ends in 32, 7.
std::vector<Line> Lines(const cStringList& kList)
{
    std::vector<Line> kOut;
    for (const cString* pLine : kList.GetList())
        kOut.push_back({ pLine->m_anTag[0], pLine->m_anTag[1], pLine->m_anTag[2] });
    return kOut;
}

class QuestListTest : public QuestWindowsTest {
protected:
    std::unique_ptr<test::FakeStringConverter> m_pConverter;
    void SetUp() override
    {
        QuestWindowsTest::SetUp();
        m_pConverter = std::make_unique<test::FakeStringConverter>();
    }
    void TearDown() override
    {
        // Goes in the reverse order of SetUp: the converter was made after the base fixture and is
        // released before it.
        m_pConverter.reset();
        QuestWindowsTest::TearDown();
    }
    // The cursor in the middle of row nRow of a section, then the list's mouse pass.
    int ClickRow(cQuestList& kList, int nSection, int nRow, int x, int nState = CCursor::PRIMARY_UP)
    {
        const CsPoint kRow = kList.GetRowPoint(nSection, nRow);
        // The x counts from the window's left edge and the y from the row, so one row can be hit
        // at different widths. The 6 moves the cursor off the row's upper edge.
        SetCursor({ kList.GetRootClient().x + x, kRow.y + 6 }, nState);
        return kList.Update_ForMouse();
    }
};

// Both quests fall into one group, so the section has one header and two entries. Quest 32 in slot
// 7 stands above quest 31 in slot 3.
TEST_F(QuestListTest, AQuestGroupShowsTheHigherSlotFirstAfterARebuild)
{
    LoadQuests({ QuestRow(31, 0), QuestRow(32, 0) });
    PutInSlot(3, 31);
    PutInSlot(7, 32);
    cQuestList* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    pList->RefreshList(false);
    // Opening selected the first quest, which expanded its group; the state outlives the rebuild.
    EXPECT_EQ(Lines(pList->GetList(cQuestList::SECTION_SUB)),
              (std::vector<Line>{ { cQuestList::LINE_EXPANDED, 0, 0 }, { 3, 32, 7 }, { 3, 31, 3 } }));
    EXPECT_TRUE(Lines(pList->GetList(cQuestList::SECTION_MAIN)).empty()) << "no main quest";
    // The count covers the two quests and leaves out the header row.
    EXPECT_EQ(std::wstring(pList->GetCountText()->GetInfo().GetText()), L"2");
}

TEST_F(QuestListTest, WithoutQuestsTheCountIsZeroAndNothingIsSelected)
{
    // Quest 31 is in the table but in no slot, so the zero shows that the count follows the slots
    // and not the table.
    LoadQuests({ QuestRow(31, 0) });
    cQuestList* pList = OpenList(0);
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(std::wstring(pList->GetCountText()->GetInfo().GetText()), L"0");
    EXPECT_EQ(pList->GetSelected(), nullptr);
    EXPECT_FALSE(g_pGameIF->IsShowWindow(cQuestDiscript::kWindowType)) << "no description opens";
}

TEST_F(QuestListTest, OpeningAtAQuestOfACollapsedGroupExpandsItAndScrollsToIt)
{
    std::vector<sQUEST_ROW> kRows;
    // Makes quests 40 to 51, each in a group of its own: G0 to G10, then Last for quest 51.
    for (uint32_t i = 0; i < 12; ++i)
        kRows.push_back(QuestRow(40 + i, 0, i < 11 ? L"G" + std::to_wstring(i) : std::wstring(L"Last")));
    LoadQuests(kRows);
    for (int i = 0; i < 12; ++i)
        m_pData->GetQuest().GetInfo().GetActiveSlots()[i].nQuestID = static_cast<uint16_t>(40 + i);
    // The slots were written directly in the loop above, so the progress has to be rebuilt before
    // the list can be opened on them.
    RebuildProgress();
    cQuestList* pList = OpenList(51);
    ASSERT_NE(pList, nullptr);
    const cStringList& kSub = pList->GetList(cQuestList::SECTION_SUB);
    // Eleven groups of one header and one entry take rows 0 to 21, which makes row 22 the header
    // of the twelfth group, Last.
    const cString* pHeader = kSub.GetString(22);
    ASSERT_NE(pHeader, nullptr);
    EXPECT_EQ(pHeader->m_anTag[0], cQuestList::LINE_EXPANDED);
    EXPECT_EQ(static_cast<const cString::sIMAGE*>(pHeader->GetElement(0))->m_nCell, 1) << "the expanded icon";
    EXPECT_TRUE(pList->IsExpanded(cQuestList::SECTION_SUB, L"Last"));
    ASSERT_NE(pList->GetSelected(), nullptr);
    EXPECT_EQ(pList->GetSelected()->m_anTag[1], 51);
    EXPECT_GT(pList->GetScrollBar(cQuestList::SECTION_SUB)->GetCurPos(), 0) << "scrolled towards the entry";
    ASSERT_NE(Description(), nullptr);
    EXPECT_EQ(Description()->GetQuestID(), 51u);
}

TEST_F(QuestListTest, AHeaderRowTogglesWhereverTheRowIsHit)
{
    LoadQuests({ QuestRow(31, 0) });
    PutInSlot(0, 31);
    cQuestList* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    pList->RefreshList(false);
    // The same row object is read again after each click. This works as long as a toggle changes
    // the tag in place; a toggle that replaced the rows would need the header to be fetched anew.
    const cString* pHeader = pList->GetList(cQuestList::SECTION_SUB).GetString(0);
    ASSERT_EQ(pHeader->m_anTag[0], cQuestList::LINE_EXPANDED) << "opening selected its quest";
    ClickRow(*pList, cQuestList::SECTION_SUB, 0, 20);
    EXPECT_EQ(pHeader->m_anTag[0], cQuestList::LINE_COLLAPSED) << "hit at x 20";
    ClickRow(*pList, cQuestList::SECTION_SUB, 0, 300);
    EXPECT_EQ(pHeader->m_anTag[0], cQuestList::LINE_EXPANDED) << "hit at x 300";
    // The cursor stays on the spot that toggled before, but without a button release, so the state
    // alone makes the difference.
    ClickRow(*pList, cQuestList::SECTION_SUB, 0, 300, CCursor::NONE);
    EXPECT_EQ(pHeader->m_anTag[0], cQuestList::LINE_EXPANDED) << "hovering toggles nothing";
}

TEST_F(QuestListTest, EscWithTheDescriptionOpenClosesBothAndReopeningShowsTheSameQuest)
{
    LoadQuests({ QuestRow(31, 0), QuestRow(32, 0) });
    PutInSlot(0, 31);
    PutInSlot(1, 32);
    cQuestList* pList = OpenList(31);
    ASSERT_NE(pList, nullptr);
    // Moves the selection away from quest 31, with which the list was opened, so that the later
    // checks can tell a kept selection from a repeated opening argument.
    pList->SelectQuest(32);
    ASSERT_TRUE(g_pGameIF->IsShowWindow(cQuestDiscript::kWindowType));
    EXPECT_TRUE(pList->OnEscape());
    EXPECT_FALSE(pList->IsShowWindow());
    EXPECT_FALSE(g_pGameIF->IsShowWindow(cQuestDiscript::kWindowType));
    EXPECT_EQ(pList->GetSelectedQuestID(), 32u) << "the selection survives";
    // Passes 0 instead of a quest id, so the 32 expected below can only come from the selection
    // kept while the list was closed.
    OpenList(0);
    EXPECT_TRUE(g_pGameIF->IsShowWindow(cQuestDiscript::kWindowType));
    EXPECT_EQ(Description()->GetQuestID(), 32u);
}

TEST_F(QuestListTest, DraggingTheListMovesTheDescriptionByTheSameDelta)
{
    LoadQuests({ QuestRow(31, 0) });
    PutInSlot(0, 31);
    cQuestList* pList = OpenList(31);
    ASSERT_NE(pList, nullptr);
    ASSERT_NE(Description(), nullptr);
    const CsPoint kList = pList->GetRootClient();
    const CsPoint kDescription = Description()->GetRootClient();
    EXPECT_EQ(kDescription.x, kList.x + cQuestDiscript::kListWidth);
    // The press at (100, 10) inside the list starts the drag, and the held cursor at (130, 20)
    // gives a delta of 30 and 10. Both windows must move by exactly that, or the description would
    // come apart from the list's right edge.
    SetCursor({ kList.x + 100, kList.y + 10 }, CCursor::PRIMARY_DOWN);
    pList->Update_ForMouse();
    SetCursor({ kList.x + 130, kList.y + 20 }, CCursor::PRIMARY_HELD);
    pList->Update(nullptr);
    EXPECT_EQ(pList->GetRootClient().x, kList.x + 30);
    EXPECT_EQ(pList->GetRootClient().y, kList.y + 10);
    EXPECT_EQ(Description()->GetRootClient().x, kDescription.x + 30);
    EXPECT_EQ(Description()->GetRootClient().y, kDescription.y + 10);
}

TEST_F(QuestListTest, GroupsWhoseLongNamesShareAPrefixKeepTheirOwnStates)
{
    // 60 Hangul characters: 120 bytes in code page 949, differing only in the last one.
    const std::wstring kA = std::wstring(59, L'가') + L'나';
    // If the states were kept under a shortened name, both groups would share one state and the
    // second would look expanded as soon as the first is.
    const std::wstring kB = std::wstring(59, L'가') + L'다';
    LoadQuests({ QuestRow(31, 0, kA), QuestRow(32, 0, kB) });
    PutInSlot(0, 31);
    PutInSlot(1, 32);
    cQuestList* pList = OpenList(31);
    ASSERT_NE(pList, nullptr);
    EXPECT_TRUE(pList->IsExpanded(cQuestList::SECTION_SUB, kA.c_str()));
    EXPECT_FALSE(pList->IsExpanded(cQuestList::SECTION_SUB, kB.c_str())) << "the other group stays collapsed";
}

TEST_F(QuestListTest, AnEntrysCheckBoxChangesOnlyTheHelperFlag)
{
    LoadQuests({ QuestRow(31, 0) });
    PutInSlot(0, 31);
    cQuestList* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    pList->RefreshList(false);
    ASSERT_EQ(pList->GetList(cQuestList::SECTION_SUB).GetString(0)->m_anTag[0], cQuestList::LINE_EXPANDED);
    Helper()->ResetHelperList();
    ASSERT_GE(Helper()->GetList().GetSize(), 2) << "the header and the title";
    // The check box stands after "Lv" and the level (20 px): press, then release over it.
    const CsPoint kRow = pList->GetRowPoint(cQuestList::SECTION_SUB, 1);
    const cString* pEntry = pList->GetList(cQuestList::SECTION_SUB).GetString(1);
    // Element 0 is "Lv" and element 1 the level, so their widths added to the row's left edge give
    // the start of the check box; 5 more pixels put the cursor inside it.
    const int nBoxX = kRow.x + pEntry->GetElement(0)->m_nWidth + pEntry->GetElement(1)->m_nWidth + 5;
    SetCursor({ nBoxX, kRow.y + 6 }, CCursor::PRIMARY_DOWN);
    pList->Update_ForMouse();
    SetCursor({ nBoxX, kRow.y + 6 }, CCursor::PRIMARY_UP);
    pList->Update_ForMouse();
    // Index 0 is the slot that holds quest 31. The flag is kept by slot and not by quest id.
    EXPECT_EQ(m_pResist->m_AccountC.aQuestShown[0], 0);
    EXPECT_EQ(Helper()->GetList().GetSize(), 0) << "the helper was rebuilt";
    // The box has to take the click for itself. If the click also reached the entry, quest 31
    // would be selected and its description opened.
    EXPECT_EQ(pList->GetSelected(), nullptr) << "nothing selected";
    EXPECT_FALSE(g_pGameIF->IsShowWindow(cQuestDiscript::kWindowType));
}

} // namespace
} // namespace test
