// The two views of the partner storage window: the incubator rows with their countdowns and the
// information view (the shown partner, the party cells, the portable storage items and the tamer skill
// its deletion sends).
#include "ArchiveViewerTestSupport.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsSkillMng.h"
#include "client/ui/cButton.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cImage.h"
#include "client/ui/cText.h"
#include "client/windows/character/CPelkoIncubatorViewer.h"
#include "client/windows/character/CPelkoInfoViewer.h"

#include "base/StringFormat.h"

#include "support/net/game/FixedServerClock.h"

#include <vector>

namespace archive_test {
namespace {

using Contents = CPelkoArchiveContents;
using Incubator = CPelkoIncubatorViewer;

constexpr uint16_t kMovePacket = 3201;
constexpr int32_t kNow = 500000;

// Builds the expected text with the same dictionary lookup the view uses, so the expectations
// follow the dictionary. Formats with one number leave b unused.
std::wstring Formatted(const wchar_t* pcFormat, int a, int b = 0)
{
    std::wstring strText;
    FormatW(strText, TranslateKorToEng(pcFormat), a, b);
    return strText;
}

// Returns null when the row holds no button element. The cast relies on the search by type having
// returned a button.
const cButton* RowButton(const cGridListBoxItem* pRow)
{
    const auto* pElement = static_cast<const cString::sBUTTON*>(pRow->GetItem()->FindElementByType(cString::BUTTON));
    return pElement != nullptr ? pElement->m_pButton : nullptr;
}

// A missing button or label gives "?", which keeps it apart from a label that is there but empty,
// as after a countdown has run out.
std::wstring ButtonText(const cGridListBoxItem* pRow)
{
    const cButton* pButton = RowButton(pRow);
    return pButton != nullptr && pButton->GetLabel() != nullptr ? pButton->GetLabel()->GetInfo().GetText() : L"?";
}

class ArchiveViewsTest : public ArchiveViewerTest
{
protected:
    // Stores three partners: slot 1 with a size of its own, slot 2 with a full set of types, and
    // slot 3 with a creature that has no record. Partner IDs in the tests are 1000 plus the slot,
    // so these are 1001 to 1003.
    void SetUp() override
    {
        ArchiveViewerTest::SetUp();
        if (HasFatalFailure())
            return;
        auto pTyped = Partner(L"Tia", 33, kTyped);
        auto pSized = Partner(L"Sam", 10, kVirus);
        // The information view shows these values again: 0.95 becomes 95% and the 4 becomes Lv4.
        pSized->fScale = 0.95f;
        pSized->nEnchantKind = 1;
        pSized->nByteC = 4;
        m_pWindow = OpenAtNpc(20, {{1, pSized}, {2, pTyped}, {3, Partner(L"Lost", 5, kUnlisted)}});
        ASSERT_NE(m_pWindow, nullptr);
    }

    Incubator* IncubatorView() const { return Window()->GetIncubatorView(); }
    CPelkoInfoViewer* InfoView() const { return Window()->GetInfoView(); }
    // Copies the row pointers as they are at this moment. A rebuild of the rows can leave an older
    // copy stale, so tests call this again after a refresh.
    std::vector<const cGridListBoxItem*> Rows() const
    {
        const auto& kList = IncubatorView()->GetGrid()->GetItemList();
        return {kList.begin(), kList.end()};
    }
    // The screen point of a party cell's middle.
    CsPoint PartyCell(int nCell) const
    {
        // Party cells start 60 apart, so cell 2 has its middle at 2 * 60 + 23 = 143 from the
        // grid's left edge.
        const CsPoint kGrid = InfoView()->GetPartyGrid()->GetClient();
        return {kGrid.x + nCell * 60 + 23, kGrid.y + 23};
    }

    // Time stands still at kNow until a test moves it, which makes the countdown texts exact.
    test::FixedServerClock m_kClock{kNow};
    CPelkoArchiveViewer* m_pWindow = nullptr;
};

// ---------------------------------------------------------------- the incubator view

TEST(CPelkoIncubatorViewer, RemainingTimesShowDaysHoursMinutesOrSecondsThroughTheDictionary)
{
    // The two largest units are shown and the rest is dropped: 90061 seconds are one day, one
    // hour, one minute and one second, and come out as one day and one hour. Below an hour a
    // single unit remains, and a negative time counts as zero.
    const struct
    {
        int nRemaining;
        std::wstring strExpected;
    } kCases[] = {
        {90061, Formatted(L"%d 일 %d 시간", 1, 1)},
        {3660, Formatted(L" %d 시간 %d 분 ", 1, 1)},
        {61, Formatted(L"%d 분", 1)},
        {59, Formatted(L"%d 초", 59)},
        {0, Formatted(L"%d 초", 0)},
        {-5, Formatted(L"%d 초", 0)},
    };
    for (const auto& kCase : kCases)
        EXPECT_EQ(Incubator::FormatSeconds(kCase.nRemaining), kCase.strExpected) << kCase.nRemaining;
    // The cases above would also agree if nothing were translated, since both sides use the
    // dictionary. This line pins the English text itself.
    EXPECT_EQ(Formatted(L"%d 일 %d 시간", 1, 1), L"1 day(s) 1 hour(s)");
    // Two billion seconds are 23148 days and 3 hours, a long text that still has to fit the limit.
    EXPECT_LE(Incubator::FormatSeconds(2000000000).size(), static_cast<size_t>(Incubator::kMaxTextChars));
}

TEST_F(ArchiveViewsTest, ARowWithoutAnItemHasItsButtonDisabledUntilTheNextBuildAfterAnItemIsPlaced)
{
    // The three entries are the incubator slots, each with a partner ID, an item and an end time.
    // Slot 0 has a partner but no item, so there is nothing to start yet.
    FireIncubators({{1001, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_TRUE(IncubatorView()->GetTitleText()->IsVisible());
    EXPECT_TRUE(IncubatorView()->GetGuideText()->IsVisible());
    const cButton* pButton = RowButton(Rows()[0]);
    ASSERT_NE(pButton, nullptr);
    EXPECT_FALSE(pButton->IsEnable());
    EXPECT_EQ(ButtonText(Rows()[0]), L"Start");
    EXPECT_FLOAT_EQ(pButton->GetLabel()->GetInfo().fRed, 0.3608f);
    EXPECT_FLOAT_EQ(pButton->GetLabel()->GetInfo().fGreen, 0.4235f);
    EXPECT_FLOAT_EQ(pButton->GetLabel()->GetInfo().fBlue, 0.5176f);

    // Placing the item changes the content but not the row that is already built, which is why the
    // button is checked once before and once after the refresh.
    PutItem(6, kIncubationItem, 1);
    ASSERT_TRUE(m_pContents->PutIncubatorItem(0, 6));
    EXPECT_FALSE(RowButton(Rows()[0])->IsEnable()) << "not before the next build";
    IncubatorView()->Refresh();
    EXPECT_TRUE(RowButton(Rows()[0])->IsEnable());
}

TEST_F(ArchiveViewsTest, APartnerWithoutACreatureRecordGetsNoRowAndTypeIconsRunRightToLeft)
{
    // Partner 1003 is the one without a creature record, and it sits in the middle slot, so the
    // gap falls between two rows.
    FireIncubators({{1002, 0, 0}, {1003, 0, 0}, {0, 0, 0}});
    const std::vector<const cGridListBoxItem*> kRows = Rows();
    ASSERT_EQ(kRows.size(), 2u) << "slot 1's partner has no creature record";
    const auto* pInfo = dynamic_cast<const Incubator::INCU_INFO*>(kRows[1]->GetUserData());
    ASSERT_NE(pInfo, nullptr);
    // The second row on screen still carries 2, the number of its incubator slot. Code that acts
    // on a row must use this number and not the row's place in the list.
    EXPECT_EQ(pInfo->nRow, 2);

    std::vector<int> kX;
    std::vector<std::pair<int, int>> kCells;
    for (const cString::sELEMENT* pElement : kRows[0]->GetItem()->GetElements()) {
        if (pElement->GetType() != cString::ICON)
            continue;
        const auto* pIcon = static_cast<const cString::sICON*>(pElement);
        // Other icons in the row are passed over, so just the type icons are compared.
        if (pIcon->m_nKind != 22)
            continue;
        kX.push_back(pIcon->m_nOffsetX);
        kCells.emplace_back(pIcon->m_nIndex, pIcon->m_nSubIndex);
    }
    // The icons step 19 to the left each time, starting at 271.
    EXPECT_EQ(kX, (std::vector<int>{271, 252, 233, 214}));
    EXPECT_EQ(kCells, (std::vector<std::pair<int, int>>{{0, 2}, {1, 1}, {1, 3}, {2, 2}}));
}

TEST_F(ArchiveViewsTest, TheCountdownChangesOnTheFrameThatPassesOneSecondNotBefore)
{
    // Reports partner 1001 as incubating before the incubator list arrives.
    FireList(20, {}, {{1001, 0}});
    FireIncubators({{1001, kIncubationItem, kNow + 100}, {0, 0, 0}, {0, 0, 0}});
    ASSERT_EQ(Rows().size(), 3u);
    // 100 seconds are left, which is one full minute; the 40 seconds over it are not shown.
    EXPECT_EQ(ButtonText(Rows()[0]), Formatted(L"%d 분", 1));
    EXPECT_TRUE(RowButton(Rows()[0])->IsEnable()) << "an incubating slot can be stopped";

    // Now 59 seconds are left, so the text is due to change as soon as the view looks at the clock
    // again.
    m_kClock.now = kNow + 41;
    float fAcc = 0.0f;
    int nFrames = 0;
    // Adds up the frames in the same single precision as the view. Counting 1 / 0.04 = 25 by hand
    // could be off by a frame, because the rounded sum decides when one second is passed.
    while (fAcc <= 1.0f) {
        fAcc += 0.04f;
        ++nFrames;
    }
    for (int i = 1; i < nFrames; ++i) {
        IncubatorView()->UpdateView(0.04f);
        ASSERT_EQ(ButtonText(Rows()[0]), Formatted(L"%d 분", 1)) << "frame " << i;
    }
    IncubatorView()->UpdateView(0.04f);
    EXPECT_EQ(ButtonText(Rows()[0]), Formatted(L"%d 초", 59));
    // The accumulator starts again from zero and does not carry the part beyond one second over.
    EXPECT_FLOAT_EQ(IncubatorView()->GetTimeAcc(), 0.0f);

    m_kClock.now = kNow + 100;
    IncubatorView()->RefreshCountdowns();
    // At the end time the label is emptied, although FormatSeconds would give "0 seconds" for the
    // same value.
    EXPECT_EQ(ButtonText(Rows()[0]), L"") << "run out";
}

TEST_F(ArchiveViewsTest, ClosingTheWindowClosesTheOpenConfirmationsWithoutTheirActions)
{
    FireIncubators({{1001, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    printed->kClosed.clear();
    printed->kClosedRunCancel.clear();
    // One box belongs to the storage and the other number is foreign. Closing may take down the
    // first and has to leave the second alone.
    printed->kOpenBoxes = {Contents::kMsgStartIncubation, 12345};
    m_pContents->OnCloseArchive();
    EXPECT_FALSE(Window()->IsShowWindow());
    EXPECT_EQ(printed->kClosed, std::vector<int>{Contents::kMsgStartIncubation});
    // False means the box was closed without running its cancel action, and the marker check below
    // shows that no packet went out either.
    EXPECT_EQ(printed->kClosedRunCancel, std::vector<bool>{false});
    ExpectNothingBeforeMarker();
}

// ---------------------------------------------------------------- the information view

TEST_F(ArchiveViewsTest, TheShownPartnersTextsRankAndIconsFillTheView)
{
    m_pContents->ShowStoragePelkoInfo(1);
    CPelkoInfoViewer* pView = InfoView();
    EXPECT_STREQ(pView->GetNameText()->GetInfo().GetText(), L"Sam");
    // The word and the number come from two templates of the fixture's text table, "Level" and
    // "#PelkoLevel#".
    EXPECT_STREQ(pView->GetLevelText()->GetInfo().GetText(), L"Level10");
    // Height: scale 0.5 x height 2 x 0.95 x 100; the percent in single precision.
    EXPECT_STREQ(pView->GetSizeText()->GetInfo().GetText(), L"95cm 95% Lv4");
    EXPECT_STREQ(pView->GetEnchantText()->GetInfo().GetText(), L"0/60");
    EXPECT_STREQ(pView->GetTypeText()->GetInfo().GetText(), L"[Agumon]");
    EXPECT_EQ(pView->GetRankState(), -1) << "no rank";
    EXPECT_EQ(pView->GetIconLine().GetElementCount(), 2) << "the attribute and one element";
    EXPECT_EQ(pView->GetPreview(), nullptr) << "no renderer: no preview";
    EXPECT_EQ(pView->GetModel(), nullptr);

    m_pContents->ShowStoragePelkoInfo(2);
    EXPECT_STREQ(pView->GetNameText()->GetInfo().GetText(), L"Tia");
    // The state counts from zero, so rank 3 is state 2, and -1 stands for no rank picture.
    EXPECT_EQ(pView->GetRankState(), 2) << "rank 3";
    EXPECT_EQ(pView->GetIconLine().GetElementCount(), 4);
    EXPECT_STREQ(pView->GetTypeText()->GetInfo().GetText(), L"[]") << "no type entry";

    m_pContents->ShowStoragePelkoInfo(7); // an empty slot
    // Going from a filled slot to an empty one must wipe what the last partner left in the texts,
    // the rank and the icon line.
    EXPECT_STREQ(pView->GetNameText()->GetInfo().GetText(), L"");
    EXPECT_STREQ(pView->GetSizeText()->GetInfo().GetText(), L"");
    EXPECT_EQ(pView->GetRankState(), -1);
    EXPECT_EQ(pView->GetIconLine().GetElementCount(), 0);
}

TEST_F(ArchiveViewsTest, ClosedPartyCellsKeepTheirLockAndRefuseADrop)
{
    // Two open cells and one record give the three kinds of cell in a row: filled, open and empty,
    // locked.
    m_pData->GetTactics().SetOpenSlotCount(2);
    m_pData->GetTactics().SetRecord(0, PartyRecord(L"Pam", 40, kData));
    InfoView()->Refresh();
    const std::list<cGridListBoxItem*>& kCells = InfoView()->GetPartyGrid()->GetItemList();
    ASSERT_EQ(kCells.size(), 3u);
    std::vector<int> kElements;
    for (const cGridListBoxItem* pCell : kCells)
        kElements.push_back(pCell->GetItem()->GetElementCount());
    EXPECT_EQ(kElements, (std::vector<int>{2, 0, 1})) << "icon and grade, empty, the lock";

    // A stored partner dragged onto the locked cell.
    const CsPoint kStored{Window()->GetGrid()->GetClient().x + 54 + 27, Window()->GetGrid()->GetClient().y + 27};
    Mouse(kStored, CCursor::NONE);
    // The first press arms the drag and the second picks the partner up, so both are needed before
    // the source slot is set.
    Mouse(kStored, CCursor::PRIMARY_DOWN);
    Mouse(kStored, CCursor::PRIMARY_DOWN);
    ASSERT_EQ(m_pContents->GetSrcStorage(), 1);
    Mouse(PartyCell(2), CCursor::PRIMARY_UP);
    // A refused drop here ends the drag, unlike a drop on a locked cell of the storage grid, which
    // leaves it armed.
    EXPECT_FALSE(m_pContents->IsDragArmed());
    ExpectNothingBeforeMarker();

    // The same partner onto the open empty cell goes at once.
    m_pCursor->ReleaseIcon();
    Mouse(kStored, CCursor::NONE);
    Mouse(kStored, CCursor::PRIMARY_DOWN);
    Mouse(kStored, CCursor::PRIMARY_DOWN);
    Mouse(PartyCell(1), CCursor::PRIMARY_UP);
    // The packet carries 2 for party cell 1, so party places count from one there, and 1001 for
    // the partner from slot 1.
    ExpectNext(kMovePacket, test::PayloadBuilder().U32(2).U32(1001).U32(0).Data());
}

TEST_F(ArchiveViewsTest, ARightClickOnAFilledPartyCellAsksToStoreItAndOnAnEmptyOneDoesNothing)
{
    m_pData->GetTactics().SetRecord(0, PartyRecord(L"Pam", 40, kData));
    InfoView()->Refresh();
    // The cursor rests on the cell for one pass before the press, then press and release follow on
    // the same point.
    const auto RightClick = [this](int nCell) {
        Mouse(PartyCell(nCell), CCursor::NONE);
        Mouse(PartyCell(nCell), CCursor::SECONDARY_DOWN);
        Mouse(PartyCell(nCell), CCursor::SECONDARY_UP);
    };
    RightClick(1);
    // The empty cell is tried first, while the list of printed messages is still empty from
    // opening the storage.
    EXPECT_TRUE(printed->kPrinted.empty());
    RightClick(0);
    // The click asks about the fee and stops there; nothing is sent while the question is open.
    EXPECT_EQ(printed->kPrinted, std::vector<int>{Contents::kMsgMoveFee});
    ExpectNothingBeforeMarker();
}

TEST_F(ArchiveViewsTest, PortableStorageItemsAreLockedWhileTheWindowIsOpenAndOpenItAgainAfterwards)
{
    PutItem(9, kPortableItem, 1);
    // The item arrives after the window was opened, and the locks are taken when the view is
    // created. Building the view again makes it find the item.
    InfoView()->DeleteScript();
    InfoView()->CreateView(Window()->GetRoot(), 0);
    EXPECT_TRUE(m_pData->IsLockedPos(9));
    m_pContents->OnCloseArchive();
    ASSERT_FALSE(Window()->IsShowWindow());
    EXPECT_FALSE(m_pData->IsLockedPos(9));

    // The closed window has to be gone from the manager first, so that the window found below is a
    // new one.
    m_pWindows->Manager().DeleteClosedWindows();
    m_kTamer.m_vPos = NiPoint3(50.0f, 60.0f, 0.0f);
    m_pData->UseItemByPos(9);
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->IsShowWindow()) << "the storage opens again";
    EXPECT_TRUE(m_pData->IsLockedPos(9));
}

TEST_F(ArchiveViewsTest, ClosingSendsTheKindOneTamerSkillAndForgetsIt)
{
    CsSkillMng::sTAMER_SKILL kSkill{};
    kSkill.nIndex = 14;
    kSkill.nSkillCode = 7100;
    test::SkillTable kTable{{}, {kSkill}};
    ASSERT_TRUE(kTable.Loaded());
    // Both kinds hold the same skill code, which shows that closing forgets the skill by its kind
    // and not by its code.
    m_kTamerSkills.SetKeyedSkill(1, 7100);
    m_kTamerSkills.SetKeyedSkill(2, 7100);
    m_pContents->OnCloseArchive();
    // The packet carries the skill's table index 14 as four bytes, lowest first, and not the code
    // 7100.
    ExpectNext(1329, {14, 0, 0, 0});
    int32_t nCode = 0;
    EXPECT_FALSE(m_kTamerSkills.FindKeyedSkill(1, nCode));
    EXPECT_TRUE(m_kTamerSkills.FindKeyedSkill(2, nCode)) << "other kinds stay";
}

} // namespace
} // namespace archive_test
