// The partner storage window: its grid of storage cells and their layout for the order, filter and
// search, the drag between cells, the right click, the range it stays open in, the search box and the
// grade frames.
#include "ArchiveViewerTestSupport.h"

#include "client/network/CarePayloads.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cText.h"
#include "client/windows/character/CPelkoIncubatorViewer.h"
#include "client/windows/character/CPelkoInfoViewer.h"
#include "client/world/characters/CNpcMng.h"

#include <cstring>
#include <numeric>
#include <vector>

namespace archive_test {
namespace {

using Contents = CPelkoArchiveContents;
using Viewer = CPelkoArchiveViewer;

constexpr uint16_t kMovePacket = 3201;
constexpr uint16_t kSwapPacket = 3243;

// The count tells the kinds of cell apart: 1 for an open empty cell, 2 with a lock, 3 with a
// partner's icon and frame, and 4 for a locked cell that holds a partner.
int Elements(const cGridListBoxItem* pCell) { return pCell->GetItem()->GetElementCount(); }

// Gives nCount consecutive values, so Range(12, 8) runs from 12 to 19.
std::vector<int> Range(int nFirst, int nCount)
{
    std::vector<int> kValues(static_cast<size_t>(nCount));
    std::iota(kValues.begin(), kValues.end(), nFirst);
    return kValues;
}

// The ASSERT leaves just this helper when the text is missing; it keeps the lines below from
// reading through null, and the calling test goes on.
void ExpectColor(const cText* pText, float r, float g, float b)
{
    ASSERT_NE(pText, nullptr);
    EXPECT_FLOAT_EQ(pText->GetInfo().fRed, r);
    EXPECT_FLOAT_EQ(pText->GetInfo().fGreen, g);
    EXPECT_FLOAT_EQ(pText->GetInfo().fBlue, b);
}

// ---------------------------------------------------------------- the grid

TEST_F(ArchiveViewerTest, TheGridShowsEverySlotInIndexOrderAndLocksThoseBeyondTheOpenedCount)
{
    // One partner in slot 3 and 20 open slots give the grid the three kinds of cell this test
    // looks for.
    Viewer* pWindow = OpenAtNpc(20, {{3, Partner(L"Ann", 10, kVirus)}});
    ASSERT_NE(pWindow, nullptr);
    ASSERT_TRUE(pWindow->IsShowWindow());
    ASSERT_EQ(pWindow->GetGrid()->GetItemCount(), 35);
    // Without an order or a filter chosen, a cell's position and its storage index are the same.
    EXPECT_EQ(CellIndexes(), Range(0, 35));
    int nPosition = 0;
    for (const cGridListBoxItem* pCell : pWindow->GetGrid()->GetItemList()) {
        const auto* pInfo = dynamic_cast<const Viewer::SlotInfo*>(pCell->GetUserData());
        ASSERT_NE(pInfo, nullptr);
        // Position 19 is the last open cell and position 20 the first locked one.
        EXPECT_EQ(pInfo->bOpen != 0, nPosition < 20) << nPosition;
        // The slot picture, then the lock, or the partner's icon and grade frame.
        EXPECT_EQ(Elements(pCell), nPosition == 3 ? 3 : nPosition < 20 ? 1 : 2) << nPosition;
        ++nPosition;
    }
    EXPECT_STREQ(pWindow->GetOpenedText()->GetInfo().GetText(), L"20");
    ExpectColor(pWindow->GetOpenedText(), 0.0f, 0.7176f, 0.53f);
    EXPECT_STREQ(pWindow->GetStoredText()->GetInfo().GetText(), L"1/");
    EXPECT_EQ(pWindow->GetCurrentView(), static_cast<PelkoArchiveSubViewer*>(pWindow->GetInfoView()));
    EXPECT_EQ(pWindow->GetBindNpc(), &m_kNpc);

    // The event passes a pointer to the new count. With 35 of 35 open there is nothing left to
    // open, and the number changes its colour.
    uint32_t nAll = 35;
    Fire(Contents::EVENT_OPENED_SLOTS, &nAll);
    EXPECT_STREQ(pWindow->GetOpenedText()->GetInfo().GetText(), L"35");
    ExpectColor(pWindow->GetOpenedText(), 1.0f, 0.1f, 0.1f);
}

TEST_F(ArchiveViewerTest, IndexOrderPutsEveryPartnerAtItsIndexAndEnablesEveryCell)
{
    // Slot 30 lies beyond the 20 open ones and still holds a partner, so the order has to cope
    // with a filled locked cell too.
    OpenAtNpc(20, {{0, Partner(L"A", 1, kVirus)}, {2, Partner(L"B", 1, kVirus)}, {4, Partner(L"C", 1, kData)},
                   {9, Partner(L"D", 1, kData)}, {30, Partner(L"E", 1, kData)}});
    m_pContents->SetSortOrder(0);
    EXPECT_EQ(CellIndexes(), Range(0, 35));
    EXPECT_EQ(CellEnabled(), std::vector<bool>(35, true));
    const std::vector<const cGridListBoxItem*> kCells(Window()->GetGrid()->GetItemList().begin(),
                                                      Window()->GetGrid()->GetItemList().end());
    // The locked slot 30 has 4 elements, because the lock is added to the slot picture, the icon
    // and the frame.
    for (int nIndex : {0, 2, 4, 9, 30})
        EXPECT_EQ(Elements(kCells[static_cast<size_t>(nIndex)]), nIndex < 20 ? 3 : 4) << nIndex;
}

TEST_F(ArchiveViewerTest, EmptyFirstOrderPutsTheEmptyOpenedSlotsBeforeThePartners)
{
    std::vector<std::pair<uint32_t, std::shared_ptr<sStartCharacterEntry>>> kRecords;
    // Partners fill slots 0 to 11, which leaves 12 to 19 open and empty and 20 to 34 locked.
    for (uint32_t i = 0; i < 12; ++i)
        kRecords.emplace_back(i, Partner(L"P" + std::to_wstring(i), 5, kVirus));
    OpenAtNpc(20, kRecords);
    m_pContents->SetSortOrder(3);
    // The expected order is 8 empty slots, 12 partners and 15 locked slots, 35 in all, with the
    // indexes rising inside each group.
    std::vector<int> kExpected = Range(12, 8);
    const std::vector<int> kPartners = Range(0, 12);
    const std::vector<int> kLocked = Range(20, 15);
    kExpected.insert(kExpected.end(), kPartners.begin(), kPartners.end());
    kExpected.insert(kExpected.end(), kLocked.begin(), kLocked.end());
    EXPECT_EQ(CellIndexes(), kExpected);
    EXPECT_EQ(CellEnabled(), std::vector<bool>(35, true));
    int nPosition = 0;
    for (const cGridListBoxItem* pCell : Window()->GetGrid()->GetItemList()) {
        // The element counts show that the pictures moved along with the indexes: the first eight
        // cells are bare and the next twelve carry a partner.
        if (nPosition < 20) {
            EXPECT_EQ(Elements(pCell), nPosition < 8 ? 1 : 3) << nPosition;
        }
        ++nPosition;
    }
}

TEST_F(ArchiveViewerTest, AFilterEnablesOnlyTheMatchingPartnersAndPutsThemFirstKeepingTheOthersInOrder)
{
    OpenAtNpc(20, {{0, Partner(L"A", 1, kData)}, {1, Partner(L"B", 1, kVirus)}, {2, Partner(L"C", 1, kData)},
                   {3, Partner(L"D", 1, kVirus)}, {4, Partner(L"E", 1, kData)}});
    // This is a reference to the live list, so it shows the new order after the filter, while
    // kBefore keeps the cells as they stood.
    const std::list<cGridListBoxItem*>& kList = Window()->GetGrid()->GetItemList();
    std::vector<cGridListBoxItem*> kBefore(kList.begin(), kList.end());
    m_pContents->SetFilter(4); // the virus attribute
    std::vector<cGridListBoxItem*> kAfter(kList.begin(), kList.end());
    ASSERT_EQ(kAfter.size(), 35u);
    // Slots 1 and 3 hold the two matching partners. Cells that are empty, locked or do not match
    // are all disabled.
    std::vector<bool> kEnabled(35, false);
    kEnabled[0] = kEnabled[1] = true;
    EXPECT_EQ(CellEnabled(), kEnabled);
    // The pointers are compared, not just the indexes: filtering moves the existing cells and does
    // not make new ones.
    EXPECT_EQ(kAfter[0], kBefore[1]);
    EXPECT_EQ(kAfter[1], kBefore[3]);
    EXPECT_EQ(CellIndexes()[0], 1);
    EXPECT_EQ(CellIndexes()[1], 3);
    // Takes the two matches out of the old order; what is left has to follow them unchanged.
    std::vector<cGridListBoxItem*> kRest;
    for (size_t i = 0; i < kBefore.size(); ++i)
        if (i != 1 && i != 3)
            kRest.push_back(kBefore[i]);
    EXPECT_EQ(std::vector<cGridListBoxItem*>(kAfter.begin() + 2, kAfter.end()), kRest) << "the inert cells keep their order";
    // The cell now in second place came from slot 3, yet its ID is 1. The ID follows the position,
    // and the storage index stays in the slot data.
    EXPECT_EQ(Window()->GetGrid()->GetItemFormIndex(1)->m_nID, 1) << "positions renumbered";
}

// ---------------------------------------------------------------- drag and click

TEST_F(ArchiveViewerTest, APressAndReleaseOnOneCellShowsItsPartnerAndMovesNothing)
{
    OpenAtNpc(20, {{2, Partner(L"Ann", 10, kVirus)}});
    // Opening the storage can leave notes in the observer, so they are dropped before the click.
    m_kObserver.kShown.clear();
    const CsPoint kCell = CellPoint(2);
    // One pass without a button lets the cell notice the mouse before the press.
    Mouse(kCell, CCursor::NONE);
    Mouse(kCell, CCursor::PRIMARY_DOWN);
    EXPECT_TRUE(m_pContents->IsDragArmed()) << "the first press arms the drag";
    // The window sets the cursor's state back to none, so the same press is not handled a second
    // time.
    EXPECT_EQ(m_pCursor->GetButtonState(), CCursor::NONE) << "and is swallowed";
    Mouse(kCell, CCursor::PRIMARY_UP);
    EXPECT_FALSE(m_pContents->IsDragArmed());
    // A release on the cell where the press began counts as a click: it shows the partner, picks
    // up no icon and sends nothing.
    EXPECT_EQ(m_kObserver.kShown, std::vector<int>{Contents::SHOWN_STORAGE});
    EXPECT_EQ(m_pContents->GetShownInfo(), m_pContents->FindStoragePelkoInfo(1002));
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE);
    ExpectNothingBeforeMarker();
}

TEST_F(ArchiveViewerTest, ADragFromOneCellToAnotherAsksForTheSwapAndALockedCellClearsTheSelection)
{
    OpenAtNpc(20, {{2, Partner(L"Ann", 10, kVirus)}, {5, Partner(L"Bob", 12, kData)}});
    const CsPoint kFrom = CellPoint(2);
    Mouse(kFrom, CCursor::NONE);
    // This press arms the drag; the one after it, with the drag armed, picks the partner up.
    Mouse(kFrom, CCursor::PRIMARY_DOWN);
    Mouse(kFrom, CCursor::PRIMARY_DOWN); // the press the cursor reports while the mouse moves
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_PARTNER);
    EXPECT_EQ(m_pCursor->GetIconId(), 2);
    // The portrait is asked for by the model's number, which is the creature's number plus 30000.
    // The one portrait taken is also given back, so none stays held.
    EXPECT_EQ(m_pHooks->kPortraitsAsked, std::vector<uint32_t>{kVirus + 30000u}) << "the partner's portrait";
    EXPECT_EQ(m_pHooks->kPortraitsReleased.size(), 1u);
    EXPECT_EQ(m_pContents->GetSrcStorage(), 2);
    Mouse(CellPoint(7), CCursor::PRIMARY_UP);
    // Slot 7 is empty, and the request still names both places, 1002 and 1007. The selection and
    // the drag are over once it is sent.
    ExpectNext(kSwapPacket, test::PayloadBuilder().U32(1002).U32(1007).U32(0).Data());
    EXPECT_EQ(m_pContents->GetSrcStorage(), Contents::kNone);
    EXPECT_FALSE(m_pContents->IsDragArmed());

    // Dropped on a locked cell: the selection goes, the drag stays armed.
    m_pCursor->ReleaseIcon();
    // The whole gesture is needed again, since the finished swap cleared both the source slot and
    // the armed drag.
    Mouse(kFrom, CCursor::NONE);
    Mouse(kFrom, CCursor::PRIMARY_DOWN);
    Mouse(kFrom, CCursor::PRIMARY_DOWN);
    ASSERT_EQ(m_pContents->GetSrcStorage(), 2);
    // Position 25 is beyond the 20 open slots, so no swap may be asked for.
    Mouse(CellPoint(25), CCursor::PRIMARY_UP);
    EXPECT_EQ(m_pContents->GetSrcStorage(), Contents::kNone);
    EXPECT_TRUE(m_pContents->IsDragArmed());
    ExpectNothingBeforeMarker();
}

TEST_F(ArchiveViewerTest, APartnerWithoutAPortraitOrInTheIncubatorIsNotPickedUp)
{
    OpenAtNpc(20, {{2, Partner(L"Ann", 10, kVirus)}, {4, Partner(L"Bob", 10, kVirus)}}, {{1004, 0}});
    m_bPortraits = false;
    // Two separate reasons to refuse: slot 2 has no portrait to show, and slot 4 has one but its
    // partner is in the incubator.
    for (int nPosition : {2, 4}) {
        // The press of the first round can leave the drag armed, which would make the first press
        // of the second round count as a pick-up.
        m_pContents->SetDragArmed(false);
        if (nPosition == 4)
            m_bPortraits = true;
        const CsPoint kCell = CellPoint(nPosition);
        Mouse(kCell, CCursor::NONE);
        Mouse(kCell, CCursor::PRIMARY_DOWN);
        Mouse(kCell, CCursor::PRIMARY_DOWN);
        EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE) << nPosition;
        EXPECT_EQ(m_pContents->GetSrcStorage(), Contents::kNone) << nPosition;
    }
}

TEST_F(ArchiveViewerTest, ARightClickMovesToThePartyTogglesTheIncubatorOrUsesTheExpansionItem)
{
    OpenAtNpc(20, {{2, Partner(L"Ann", 10, kVirus)}, {3, Partner(L"Bob", 10, kVirus)}});
    // What the click does depends on the view that is showing and on the cell, so the three cases
    // share this gesture and differ in their setting.
    const auto RightClick = [this](int nPosition) {
        const CsPoint kCell = CellPoint(nPosition);
        Mouse(kCell, CCursor::NONE);
        Mouse(kCell, CCursor::SECONDARY_DOWN);
        Mouse(kCell, CCursor::SECONDARY_UP);
    };
    RightClick(2);
    // With the information view showing, the partner is asked into the party: place 1 and partner
    // 1002.
    ExpectNext(kMovePacket, test::PayloadBuilder().U32(1).U32(1002).U32(0).Data());

    // Position 25 is locked, so the click looks for an item that opens more slots, and without one
    // it prints a message.
    RightClick(25);
    EXPECT_EQ(printed->kPrinted, std::vector<int>{Contents::kMsgBusy}) << "no expansion item";

    // The incubator list brings its view to the front, and that alone changes what the next right
    // click means.
    FireIncubators({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    ASSERT_EQ(Window()->GetCurrentView(), static_cast<PelkoArchiveSubViewer*>(Window()->GetIncubatorView()));
    RightClick(3);
    ASSERT_NE(m_pContents->FindIncubatorSlot(0), nullptr);
    EXPECT_EQ(m_pContents->FindIncubatorSlot(0)->nPelkoSlotId, 1003) << "staged in the first free slot";
    // The partner is placed in the slot on the client alone; no packet has gone out at this point.
    ExpectNothingBeforeMarker();
}

// ---------------------------------------------------------------- range

TEST_F(ArchiveViewerTest, AtAnNpcTheWindowStaysWithinFiveHundredAndMarksItselfEveryFrame)
{
    CNpcMng kNpcs;
    // The manager is local to the test, so the old pointer is kept and put back at the end.
    CNpcMng* pSaved = std::exchange(g_pNpcObjMng, &kNpcs);
    m_kNpc.m_vPos = NiPoint3(1000.0f, 1000.0f, 0.0f);
    Viewer* pWindow = OpenAtNpc(20, {});
    ASSERT_NE(pWindow, nullptr);
    // 499 from the NPC is still in range, and 500 further down is already outside, so the limit
    // itself does not count as near.
    m_pSeam->kMyTamerPos = NiPoint3(1499.0f, 1000.0f, 0.0f);
    float fFrame = 0.04f;
    pWindow->Update(&fFrame);
    EXPECT_TRUE(pWindow->IsShowWindow());
    EXPECT_EQ(kNpcs.GetWindowType(), Viewer::kWindowType);
    // Wiping the mark shows that the window sets it again on the next frame and not just once when
    // it opens.
    kNpcs.SetWindowType(CNpcMng::kNoWindow);
    pWindow->Update(&fFrame);
    EXPECT_EQ(kNpcs.GetWindowType(), Viewer::kWindowType);

    // Cleared so that the close note is the sole entry, which shows that the window closed by way
    // of the content.
    m_kObserver.kIds.clear();
    m_pSeam->kMyTamerPos = NiPoint3(1500.0f, 1000.0f, 0.0f);
    pWindow->Update(&fFrame);
    EXPECT_FALSE(pWindow->IsShowWindow());
    EXPECT_EQ(m_kObserver.kIds, std::vector<int>{Contents::NOTIFY_CLOSE}) << "closed through the content";
    EXPECT_EQ(m_pContents->GetNpc(), nullptr);
    g_pNpcObjMng = pSaved;
}

TEST_F(ArchiveViewerTest, OpenedByAnItemTheWindowStaysWithinAThousandInXAndY)
{
    // The event carries a place, x and y, and no NPC. The window measures its range from this
    // place.
    float aPos[2] = {100.0f, 100.0f};
    Fire(Contents::EVENT_OPEN_BY_ITEM, aPos);
    // Opening by an item asks for the same list as opening at an NPC.
    ExpectNext(3204, test::PayloadBuilder().U32(0).U32(0).Data());
    FireList(20, {}, {}, true);
    Viewer* pWindow = Window();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetBindNpc(), nullptr);
    EXPECT_FLOAT_EQ(pWindow->GetBindX(), 100.0f);
    float fFrame = 0.04f;
    // Both points are exactly 1000 away along one axis and stay in range, so here the limit still
    // counts as near, unlike the 500 at an NPC.
    for (const NiPoint3& kAt : {NiPoint3(1100.0f, 100.0f, 0.0f), NiPoint3(100.0f, -900.0f, 0.0f)}) {
        m_pSeam->kMyTamerPos = kAt;
        pWindow->Update(&fFrame);
        EXPECT_TRUE(pWindow->IsShowWindow()) << kAt.x << ", " << kAt.y;
    }
    // One unit further, at 1001, the window closes.
    m_pSeam->kMyTamerPos = NiPoint3(1101.0f, 100.0f, 0.0f);
    pWindow->Update(&fFrame);
    EXPECT_FALSE(pWindow->IsShowWindow());
}

// ---------------------------------------------------------------- search

TEST_F(ArchiveViewerTest, TheSearchBoxSwapsItsButtonsAndTheClearButtonAndEscEmptyIt)
{
    Viewer* pWindow = OpenAtNpc(20, {});
    ASSERT_NE(pWindow, nullptr);
    // Calls the handler directly, so the edit box stays empty; the buttons and the content's
    // search text follow the handler's argument.
    pWindow->OnSearchTextChanged(L"ab");
    EXPECT_FALSE(pWindow->GetSearchButton()->IsVisible());
    EXPECT_TRUE(pWindow->GetClearButton()->IsVisible());
    EXPECT_EQ(m_pContents->GetSearchText(), L"ab");

    // A click on the clear button (the mouse rests on it for a frame first).
    pWindow->GetSearchEdit()->SetText(L"ab");
    const CsPoint kClear{pWindow->GetClearButton()->GetClient().x + 10, pWindow->GetClearButton()->GetClient().y + 10};
    Mouse(kClear, CCursor::NONE);
    Mouse(kClear, CCursor::PRIMARY_DOWN);
    Mouse(kClear, CCursor::PRIMARY_UP);
    EXPECT_EQ(m_pContents->GetSearchText(), L"");
    // The click has to empty the content's search text and the box together, or the grid and the
    // box would tell different things.
    EXPECT_EQ(pWindow->GetSearchEdit()->GetFullText(), L"");
    EXPECT_TRUE(pWindow->GetSearchButton()->IsVisible());
    EXPECT_FALSE(pWindow->GetClearButton()->IsVisible());
    EXPECT_EQ(pWindow->GetSearchFlag(), 1);

    // Esc while the box has the focus empties it; the window stays.
    pWindow->GetSearchEdit()->SetText(L"cd");
    // Setting the box's text reaches the content by itself, without a direct call to the handler.
    EXPECT_EQ(m_pContents->GetSearchText(), L"cd");
    pWindow->GetSearchEdit()->SetFocus();
    // Esc counts as handled in both cases; whether the box has the focus decides if it empties the
    // search or closes the window.
    EXPECT_TRUE(pWindow->OnEscape());
    EXPECT_EQ(m_pContents->GetSearchText(), L"");
    EXPECT_EQ(pWindow->GetSearchEdit()->GetFullText(), L"");
    EXPECT_EQ(pWindow->GetSearchFlag(), 0);
    EXPECT_TRUE(pWindow->IsShowWindow());
    // Without this the next Esc would go to the search box again and the storage would stay open.
    pWindow->GetSearchEdit()->ReleaseFocus();

    // Esc elsewhere closes the storage.
    EXPECT_TRUE(pWindow->OnEscape());
    EXPECT_FALSE(pWindow->IsShowWindow());
}

TEST_F(ArchiveViewerTest, TheTabsShowTheInformationViewOrAskForTheIncubatorList)
{
    Viewer* pWindow = OpenAtNpc(20, {});
    ASSERT_NE(pWindow, nullptr);
    pWindow->GetTabs()->SetCheckIndex(Viewer::TAB_INCUBATOR, true);
    // Choosing the tab just sends a request without any data. The view changes when the list
    // arrives, so it does not show rows it has no data for.
    ExpectNext(3226, {});
    EXPECT_EQ(pWindow->GetCurrentView(), static_cast<PelkoArchiveSubViewer*>(pWindow->GetInfoView()))
        << "the view follows the answer";
    FireIncubators({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(pWindow->GetCurrentView(), static_cast<PelkoArchiveSubViewer*>(pWindow->GetIncubatorView()));
    EXPECT_TRUE(pWindow->GetIncubatorView()->IsVisible());
    EXPECT_FALSE(pWindow->GetInfoView()->IsVisible());
    // Going back to the information view waits for no answer.
    pWindow->GetTabs()->SetCheckIndex(Viewer::TAB_INFO, true);
    EXPECT_EQ(pWindow->GetCurrentView(), static_cast<PelkoArchiveSubViewer*>(pWindow->GetInfoView()));
    EXPECT_FALSE(pWindow->GetIncubatorView()->IsVisible());
}

TEST_F(ArchiveViewerTest, AnIncubationItemUsedGoesToTheFirstSlotWithAPartnerOnlyOnTheIncubatorTab)
{
    Viewer* pWindow = OpenAtNpc(20, {{2, Partner(L"Ann", 10, kVirus)}});
    ASSERT_NE(pWindow, nullptr);
    PutItem(6, kIncubationItem, 1);
    // Slot 0 is left empty and slot 1 has the partner, so an item that simply went to the first
    // slot would be noticed.
    FireIncubators({{0, 0, 0}, {1002, 0, 0}, {0, 0, 0}});
    int32_t nPos = 6;
    // The incubator list has brought its tab to the front, so the test leaves it again before it
    // uses the item.
    pWindow->SelectInfoTab();
    // The event carries a pointer to the item's place in the inventory, here 6.
    Fire(Viewer::kEventIncubationItem, &nPos);
    EXPECT_EQ(m_pContents->FindIncubatorSlot(1)->nItemPos, Contents::kNone) << "not on the information tab";
    // The same list again brings the incubator tab back, with the slot still without an item.
    FireIncubators({{0, 0, 0}, {1002, 0, 0}, {0, 0, 0}});
    Fire(Viewer::kEventIncubationItem, &nPos);
    EXPECT_EQ(m_pContents->FindIncubatorSlot(1)->nItemPos, 6);
    // The item stays in the inventory while it is placed, so its position is locked against other
    // use.
    EXPECT_TRUE(m_pData->IsLockedPos(6));
}

TEST(CPelkoArchiveViewer, GradeFramesFollowTheLevelBands)
{
    const struct
    {
        // 19 and 20 pin the border between the first two frames, and 59, 79 and 99 fall into the
        // third, fourth and fifth. Level 0, level 100 and negative levels get no frame.
        int nLevel;
        const char* pcTexture;
    } kCases[] = {{0, nullptr},
                  {1, "TacticsHouse\\Storage_grade_01.tga"},
                  {19, "TacticsHouse\\Storage_grade_01.tga"},
                  {20, "TacticsHouse\\Storage_grade_02.tga"},
                  {59, "TacticsHouse\\Storage_grade_03.tga"},
                  {79, "TacticsHouse\\Storage_grade_04.tga"},
                  {99, "TacticsHouse\\Storage_grade_05.tga"},
                  {100, nullptr},
                  {-3, nullptr}};
    for (const auto& kCase : kCases) {
        const char* pcTexture = CPelkoArchiveViewer::GetGradeTexture(kCase.nLevel);
        // The null cases need a pointer comparison, while the names are compared by their
        // characters, since equal texts may lie at different addresses.
        if (kCase.pcTexture == nullptr)
            EXPECT_EQ(pcTexture, nullptr) << kCase.nLevel;
        else
            EXPECT_STREQ(pcTexture, kCase.pcTexture) << kCase.nLevel;
    }
}

} // namespace
} // namespace archive_test
