// The partner storage window's life, notifications, frame, range check, mouse pass, search and tabs.
#include "client/windows/character/CPelkoArchiveViewer.h"

#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cComboBox.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cText.h"
#include "client/windows/character/CPelkoIncubatorViewer.h"
#include "client/windows/character/CPelkoInfoViewer.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/ICharacters.h"

#include "base/StringReplace.h"

#include <cmath>
#include <iterator>

namespace {

// Runs the storage window as a go-between for its controls and the archive content. Create builds
// the tabs, lists, search box, grid and two sub views, while the cells come later, when Notify
// receives the storage-ready notification. User input is passed to the content, and most of what
// the window shows changes only when the content notifies back. Closing takes the same round trip:
// Esc, the close button and the range check call OnCloseArchive, and the close notification then
// runs Close. m_pCurView is the shared state that decides which sub view is updated, drawn and
// given the mouse.
constexpr char kBackground[] = "TacticsHouse\\Storage_popup.tga";
constexpr int kTitlePointSize = 11;
constexpr char kTabTexture[] = "CommonUI\\Menu_tap_btn.tga";
constexpr int kTabWidth = 168;
constexpr int kTabHeight = 38;
// Indexed by eTAB, as is kTabTexts, so the entries of both must stay in the order of that enum.
constexpr CsPoint kTabAt[] = {{22, 64}, {188, 64}};
constexpr const char* kTabTexts[] = {"Pelko_Storage_Memu1", "Pelko_Storage_Memu2"};
constexpr int kTabPointSize = 11;
constexpr char kListTexture[] = "ZavoViruzi\\btn_combobox.tga";
constexpr char kListPopUp[] = "ZavoViruzi\\dropdown_list_0";
constexpr int kListWidth = 190;
constexpr int kListHeight = 22;
constexpr int kListPointSize = 9;
constexpr CsPoint kFilterAt{394, 114};
constexpr CsPoint kSortAt{608, 114};
// The filter list: all, the five attributes, the ten natural elements (the content's filter kinds 0-15).
constexpr const char* kFilterTexts[] = {
    "Pelko_Storage_Aball",  "Pelko_Storage_Abno",    "Pelko_Storage_Abda",   "Pelko_Storage_Abva",
    "Pelko_Storage_Abvi",   "Pelko_Storage_Abun",    "Pelko_Storage_Abice",  "Pelko_Storage_AbWater",
    "Pelko_Storage_Abfire", "Pelko_Storage_Abearth", "Pelko_Storage_Abwind", "Pelko_Storage_Abwood",
    "Pelko_Storage_Ablight", "Pelko_Storage_Abdark", "Pelko_Storage_Abthun", "Pelko_Storage_Absteel",
};
// An entry's position is the filter value handed to the content, so a text added or moved here
// needs the same change in the content's filter kinds. The assert catches a wrong count but not a
// wrong order.
static_assert(std::size(kFilterTexts) == CPelkoArchiveContents::kFilterCount);
// The position is the sort order handed to the content. LayoutCells gives two of them a meaning of
// their own: 0 puts partners at their storage index and 3 puts the empty slots first.
constexpr const char* kSortTexts[] = {"Pelko_Storage_Range",      "Pelko_Storage_Rangelow",
                                      "Pelko_Storage_Rangehigh",  "Pelko_Storage_Rangeempty",
                                      "Pelko_Storage_Rangetrust", "Pelko_Storage_Rangename"};
static_assert(std::size(kSortTexts) == CPelkoArchiveContents::kSortCount);
constexpr float kFirstItemColor[3] = {0.0f, 0.98f, 0.0f};
constexpr char kSearchFrame[] = "TacticsHouse\\Storage_search.tga";
constexpr CsPoint kSearchFrameAt{394, 141};
constexpr CsPoint kSearchFrameSize{405, 25};
constexpr CsPoint kSearchAt{398, 144};
constexpr CsPoint kSearchSize{400, 20};
constexpr int kSearchPointSize = 13;
constexpr float kGuideColor[3] = {0.14f, 0.35f, 0.6f};
constexpr char kMagnifierTexture[] = "TacticsHouse\\Storage_Magnifier.tga";
constexpr char kCloseTexture[] = "CommonUI\\CommonUI_close.tga";
// Shared by the magnifier and the clear button, which take turns being visible on this one spot.
constexpr CsPoint kSearchButtonAt{774, 144};
constexpr int kSearchButtonSize = 20;
constexpr CsPoint kCloseAt{806, 12};
constexpr int kCloseSize = 32;
constexpr CsPoint kGridAt{395, 232};
constexpr CsPoint kGridSize{395, 350};
constexpr int kScrollWidth = 16;
constexpr int kScrollHeight = 390;
constexpr int kScrollStyle = 0;
constexpr char kMouseOverTexture[] = "Lobby\\CharacterCreate\\pelko_glow.tga";
constexpr char kSelectTexture[] = "TacticsHouse\\Storage_select.tga";
constexpr int kCounterPointSize = 13;
constexpr CsPoint kStoredAt{730, 560};
constexpr CsPoint kOpenedAt{760, 560};
constexpr int kDragBandHeight = 48;

// UI events of the controls.
constexpr int kRadioChanged = 0;
// The numbers count per control class, which is why the tabs and the search box can both use 0.
constexpr int kListSelected = 3;
constexpr int kEditChanged = 0;
constexpr int kButtonClicked = 1;

} // namespace

CPelkoArchiveViewer::CPelkoArchiveViewer()
{
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->AddEvent(kEventIncubationItem, this, &CPelkoArchiveViewer::OnIncubationItemUsed);
}

CPelkoArchiveViewer::~CPelkoArchiveViewer()
{
    // The content answers the close event with its close notification: this window no longer takes it.
    m_kContents.Unbind();
    if (g_pGameEventMng != nullptr) {
        // The content resets once more for a window the manager deleted without a close.
        int32_t nZero = 0;
        g_pGameEventMng->FireEvent(kEventClose, &nZero);
        g_pGameEventMng->RemoveOwnerEvents(this);
    }
    if (IsCreated())
        Destroy();
}

// Gives false when there is no content to bind. m_kContents is then null, which is why the methods
// below test it before each use.
bool CPelkoArchiveViewer::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

const char* CPelkoArchiveViewer::GetGradeTexture(int nLevel)
{
    static constexpr const char* kGrades[] = {
        "TacticsHouse\\Storage_grade_01.tga", "TacticsHouse\\Storage_grade_02.tga",
        "TacticsHouse\\Storage_grade_03.tga", "TacticsHouse\\Storage_grade_04.tga",
        "TacticsHouse\\Storage_grade_05.tga",
    };
    // Keeps the index inside the table: level 19 gives 19 / 20 = 0, level 20 gives 1 and level 99
    // gives 4, the last entry. Level 100 would give 5, one past the end. Callers must expect null
    // and draw no frame.
    if (nLevel < 1 || nLevel > 99)
        return nullptr;
    return kGrades[nLevel / 20];
}

// ---------------------------------------------------------------- life

void CPelkoArchiveViewer::Create(int)
{
    if (!BeginCreate())
        return;
    InitScript(kBackground, kDesignX, kDesignY, kWidth, kHeight, true, ANCHOR_NONE, ANCHOR_NONE);
    AddTitle(GetUIText("Pelko_Storage_Name").c_str(), 0, 0, kTitlePointSize, 0.98f, 0.98f, 0.98f);

    // The first tab becomes the head of the radio group and the second is added to it as a node.
    // m_pTabButtons keeps only the head, through which the checked tab, the event and the mouse
    // are handled.
    for (int nTab = TAB_INFO; nTab <= TAB_INCUBATOR; ++nTab) {
        const CsPoint kAt = kTabAt[nTab];
        cRadioButton* pNode = nullptr;
        if (m_pTabButtons == nullptr)
            pNode = m_pTabButtons = AddRadioButton(kAt.x, kAt.y, kTabWidth, kTabHeight, 0, kTabHeight, kTabTexture);
        else
            pNode = m_pTabButtons->AddNodeTexture(kAt.x, kAt.y, kTabWidth, kTabHeight, 0, kTabHeight, kTabTexture);
        if (pNode == nullptr)
            continue;
        cText::sTEXTINFO kLabel;
        kLabel.InitDefaultFont(kTabPointSize, 0.98f, 0.98f, 0.98f);
        kLabel.uAlign = cText::ALIGN_CENTER;
        kLabel.SetText(GetUIText(kTabTexts[nTab]));
        pNode->SetTextInfo(&kLabel);
        // OnTabChanged reads this record back to learn which tab was checked. A node without it
        // would be ignored there.
        pNode->SetUserData(new sTabType(nTab));
    }
    // Checked before the event is hooked up, so that this first selection can't run OnTabChanged
    // while the sub views don't exist yet.
    m_pTabButtons->SetCheckIndex(TAB_INFO, false);
    m_pTabButtons->AddEvent(kRadioChanged, this, &CPelkoArchiveViewer::OnTabChanged);

    // Builds one drop-down list from a table of text keys. Each item's id is its table index, and
    // that id is what the select handlers pass to the content, so entry 0 stands for no filter or
    // the plain storage order.
    const auto MakeList = [this](CsPoint kAt, const char* const* ppTexts, size_t nCount) {
        auto* pList = new cComboBox;
        pList->Init(GetRoot(), 0, kAt.x, kAt.y, kListWidth, kListHeight, kListPointSize, 0, true, false, false);
        pList->ChangeTexture(kListTexture, 0, kListHeight);
        pList->ChangePopUp(kListPopUp);
        for (size_t i = 0; i < nCount; ++i) {
            const std::wstring strText = GetUIText(ppTexts[i]);
            if (i == 0)
                pList->AddItem(strText.c_str(), 0, kFirstItemColor[0], kFirstItemColor[1], kFirstItemColor[2]);
            else
                pList->AddItem(strText.c_str(), static_cast<int>(i));
        }
        // Entry 0 is selected before the caller adds its select event, so building the list sends
        // no filter or sort order to the content.
        pList->SetCurSel(0, false);
        AddChildControl(pList);
        return pList;
    };
    m_pFilterList = MakeList(kFilterAt, kFilterTexts, std::size(kFilterTexts));
    m_pFilterList->AddEvent(kListSelected, this, &CPelkoArchiveViewer::OnFilterChanged);
    m_pSortList = MakeList(kSortAt, kSortTexts, std::size(kSortTexts));
    m_pSortList->AddEvent(kListSelected, this, &CPelkoArchiveViewer::OnSortChanged);

    AddSprite(kSearchFrameAt.x, kSearchFrameAt.y, kSearchFrameSize.x, kSearchFrameSize.y, kSearchFrame);
    cText::sTEXTINFO kSearchInfo;
    kSearchInfo.InitDefaultFont(kSearchPointSize, 0.98f, 0.98f, 0.98f);
    m_pSearchEdit = new cEditBox;
    m_pSearchEdit->Init(GetRoot(), kSearchAt.x, kSearchAt.y, kSearchSize.x, kSearchSize.y, kSearchInfo, false);
    m_pSearchEdit->SetGuideText(GetUIText("Pelko_Storage_Serching_Message").c_str(), kGuideColor[0], kGuideColor[1],
                                kGuideColor[2]);
    // Caps what can be typed at kSearchChars, 20 characters.
    m_pSearchEdit->m_nMaxLength = kSearchChars;
    m_pSearchEdit->CreateCaret(0.98f, 0.98f, 0.98f);
    m_pSearchEdit->AddEvent(kEditChanged, this, &CPelkoArchiveViewer::OnSearchEdit);
    AddChildControl(m_pSearchEdit);
    m_pSearchButton = AddButton(kSearchButtonAt.x, kSearchButtonAt.y, kSearchButtonSize, kSearchButtonSize, 0,
                                kSearchButtonSize, kMagnifierTexture, UI_SOUND_NONE);
    m_pSearchButton->AddEvent(kButtonClicked, this, &CPelkoArchiveViewer::OnSearchButton);
    // Lies exactly on the magnifier and starts hidden because the box starts empty.
    // OnSearchTextChanged swaps the two.
    m_pClearButton = AddButton(kSearchButtonAt.x, kSearchButtonAt.y, kSearchButtonSize, kSearchButtonSize, 0,
                               kSearchButtonSize, kCloseTexture, UI_SOUND_NONE);
    m_pClearButton->AddEvent(kButtonClicked, this, &CPelkoArchiveViewer::OnClearButton);
    m_pClearButton->SetVisible(false);
    // No click event is added here: Update_ForMouse reads this button's result itself and asks the
    // content to close.
    m_pCloseButton = AddButton(kCloseAt.x, kCloseAt.y, kCloseSize, kCloseSize, 0, kCloseSize, kCloseTexture,
                               UI_SOUND_NONE);

    // The grid code sizes each cell and centres its icon from these two members, so they must be
    // set before BuildGrid runs.
    m_nCellW = kCellSize;
    m_nCellH = kCellSize;
    m_pGrid = new cGridListBox;
    m_pGrid->Init(GetRoot(), kGridAt.x, kGridAt.y, kGridSize.x, kGridSize.y, 0, 0, m_nCellW, m_nCellH, 0,
                  cGridListBox::ANCHOR_TOP_LEFT, nullptr, false, 0);
    m_pGrid->SetMouseOverImg(kMouseOverTexture);
    m_pGrid->SetSelectImg(kSelectTexture);
    m_pGrid->SetHighlightBehind(false);
    m_pGrid->SetUseMouseOver(true);
    // The bar starts at 395 - 16 = 379 within the grid. Seven cells of 54 take 378, so it stands
    // just right of them.
    auto* pBar = new cScrollBar;
    pBar->Init(kScrollStyle, m_pGrid, kGridSize.x - kScrollWidth, 0, kScrollWidth, kScrollHeight, kScrollWidth,
               kScrollWidth, 0, 0, kGridSize.x, kGridSize.y, 1, false);
    m_pGrid->AddScrollBar(pBar);
    m_pGrid->AddEvent(cGridListBox::EVENT_SELECT_TRY, this, &CPelkoArchiveViewer::OnGridClick);
    m_pGrid->AddEvent(cGridListBox::EVENT_PRESS, this, &CPelkoArchiveViewer::OnGridPress);
    m_pGrid->AddEvent(cGridListBox::EVENT_RELEASE, this, &CPelkoArchiveViewer::OnGridRelease);
    m_pGrid->AddEvent(cGridListBox::EVENT_MOUSE_OVER, this, &CPelkoArchiveViewer::OnGridHover);
    m_pGrid->AddEvent(cGridListBox::EVENT_SECONDARY_UP, this, &CPelkoArchiveViewer::OnGridRightClick);
    AddChildControl(m_pGrid);

    // Placeholder counters until RefreshCounters fills them in. They are two texts so that the
    // opened count can change colour without the stored count.
    cText::sTEXTINFO kCounter;
    kCounter.InitDefaultFont(kCounterPointSize, m_fOpenedColor[0], m_fOpenedColor[1], m_fOpenedColor[2]);
    kCounter.SetText(L"0/");
    m_pStoredText = AddText(&kCounter, kStoredAt.x, kStoredAt.y);
    kCounter.InitDefaultFont(kCounterPointSize, 0.98f, 0.98f, 0.98f);
    kCounter.SetText(L"0");
    m_pOpenedText = AddText(&kCounter, kOpenedAt.x, kOpenedAt.y);

    // Both views are created up front and live as long as the window's script; changing tabs only
    // swaps their visibility. The information view starts as the current one, matching the tab
    // checked above.
    m_pIncubatorView = new CPelkoIncubatorViewer;
    m_pIncubatorView->CreateView(GetRoot(), 0);
    AddChildScriptUI(m_pIncubatorView);
    m_pInfoView = new CPelkoInfoViewer;
    m_pInfoView->CreateView(GetRoot(), 0);
    AddChildScriptUI(m_pInfoView);
    m_pIncubatorView->SetVisible(false);
    m_pCurView = m_pInfoView;

    // Drops staged incubator items and search text the content may still hold, so that its state
    // agrees with the empty search box just built.
    if (m_kContents != nullptr) {
        m_kContents->ReleaseIncubatorItems();
        m_kContents->ClearSearchText();
    }
}

void CPelkoArchiveViewer::Destroy()
{
    // The search box goes with the script: its flag is set while it still exists.
    SetSearchFlag(true);
    DeleteScript();
    // The controls and sub views went with the script, so their pointers are cleared. The other
    // methods test them for null and do nothing if called between Destroy and the next Create.
    m_pCurView = nullptr;
    m_pInfoView = nullptr;
    m_pIncubatorView = nullptr;
    m_pFilterList = m_pSortList = nullptr;
    m_pTabButtons = nullptr;
    m_pGrid = nullptr;
    m_pSearchButton = m_pClearButton = m_pCloseButton = nullptr;
    m_pSearchEdit = nullptr;
    m_pStoredText = m_pOpenedText = nullptr;
}

void CPelkoArchiveViewer::CloseInternal()
{
    ResetWindow();
    if (m_kContents != nullptr) {
        m_kContents->ReleaseIncubatorItems();
        m_kContents->ClearSelection();
    }
}

// ---------------------------------------------------------------- notifications

void CPelkoArchiveViewer::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    using C = CPelkoArchiveContents;
    switch (nNotifyID) {
    // The only notification that creates cells. The later ones lay out the cells that already
    // exist, so they have no effect on an empty grid.
    case C::NOTIFY_STORAGE_READY:
        BuildGrid();
        break;
    // The answer to RequestIncubatorList from the second tab. The view is switched here and not on
    // the click, so the incubator isn't shown before its data has come.
    case C::NOTIFY_INCUBATOR_READY:
        ShowView(m_pIncubatorView);
        if (m_pIncubatorView != nullptr)
            m_pIncubatorView->Refresh();
        RefreshGrid();
        break;
    case C::NOTIFY_STORAGE:
        RefreshGrid();
        break;
    // The grid is refreshed as well because a cell carries a growth mark while its partner is in
    // the incubator.
    case C::NOTIFY_INCUBATOR:
        if (m_pIncubatorView != nullptr)
            m_pIncubatorView->Refresh();
        RefreshGrid();
        break;
    // An NPC and a place exclude each other: each of these two cases clears what the other sets.
    // CheckRange looks at the NPC first, so a leftover pointer would make it measure from the
    // wrong spot.
    case C::NOTIFY_BY_ITEM:
        if (m_kContents != nullptr) {
            m_fBindX = m_kContents->GetOpenX();
            m_fBindY = m_kContents->GetOpenY();
        }
        m_pBindNpc = nullptr;
        break;
    case C::NOTIFY_BY_NPC:
        m_pBindNpc = m_kContents != nullptr ? m_kContents->GetNpc() : nullptr;
        m_fBindX = m_fBindY = 0.0f;
        break;
    // Every close request sent through OnCloseArchive ends here, which makes this the one place in
    // the window code that calls Close.
    case C::NOTIFY_CLOSE:
        Close(true);
        break;
    case C::NOTIFY_SHOW_INFO: {
        // SHOWN_NONE stands if the read stores nothing, and then all selections are dropped.
        int32_t nShown = C::SHOWN_NONE;
        kStream.ReadInt(nShown);
        if (m_pInfoView == nullptr)
            break;
        // Keeps one selection at a time across the grid and the information view. A partner shown
        // from storage keeps its grid cell selected and clears the view's selections, while one
        // shown from the main slot or the party releases the grid. SHOWN_NONE clears both sides.
        const bool bReleaseGrid = nShown == C::SHOWN_MAIN || nShown == C::SHOWN_PARTY || nShown == C::SHOWN_NONE;
        if (bReleaseGrid && m_pGrid != nullptr)
            m_pGrid->ReleaseSelect();
        if (nShown == C::SHOWN_MAIN)
            m_pInfoView->Deselect(0);
        else if (nShown == C::SHOWN_PARTY)
            m_pInfoView->Deselect(1);
        else if (nShown == C::SHOWN_NONE || nShown == C::SHOWN_STORAGE)
            m_pInfoView->DeselectAll();
        m_pInfoView->ShowInfo(m_kContents != nullptr ? m_kContents->GetShownInfo() : nullptr);
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------- frame

bool CPelkoArchiveViewer::CheckRange()
{
    // A window bound to neither an NPC nor a place stays open. A place of exactly (0, 0) counts as
    // no place.
    bool bInRange = true;
    if (m_pBindNpc != nullptr) {
        if (g_pNpcObjMng != nullptr)
            g_pNpcObjMng->SetWindowType(kWindowType);
        bInRange = m_pBindNpc->IsInRange(kNpcRange);
    } else if (m_fBindX != 0.0f || m_fBindY != 0.0f) {
        NiPoint3 kTamer;
        // Each axis is tested alone, so the allowed area is a square. For a window opened at
        // (5000, 3000), a tamer at (5900, 4000) is still inside with differences of 900 and 1000,
        // while x = 6001 is outside. A tamer whose position can't be read counts as out of range.
        bInRange = GetCharacters().GetMyTamerPos(kTamer) && std::fabs(kTamer.x - m_fBindX) <= kItemRange &&
                   std::fabs(kTamer.y - m_fBindY) <= kItemRange;
    }
    if (bInRange)
        return true;
    SetEnableWindow(true);
    // Only asks for the close; the window itself goes when the content sends its close
    // notification.
    if (m_kContents != nullptr)
        m_kContents->OnCloseArchive();
    return false;
}

void CPelkoArchiveViewer::Update(float* pfElapsed)
{
    // The close request may already have come back and destroyed the controls, so the rest of the
    // frame is skipped.
    if (!CheckRange())
        return;
    // A missing time counts as no time passed.
    const float fElapsed = pfElapsed != nullptr ? *pfElapsed : 0.0f;
    UpdateScript(fElapsed);
    UpdateMoveWindow();
    if (m_pCurView != nullptr)
        m_pCurView->UpdateView(fElapsed);
}

// The current view is drawn after the window's own script, so it comes out on top of the frame.
void CPelkoArchiveViewer::Render()
{
    RenderScript();
    if (m_pCurView != nullptr)
        m_pCurView->RenderView();
}

// Offers the mouse to one control after another; the first that takes it usually ends the pass, so
// the order of the tests is the priority between controls. A control moved further down loses the
// mouse to those before it.
int CPelkoArchiveViewer::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return 0;
    if (m_pTabButtons != nullptr && m_pTabButtons->Update_ForMouse() != -1)
        return nResult;
    // The lists come before the search box and the grid, which lie below them in the window. While
    // a list reports the mouse, a click on it can't also hit what is underneath.
    if (m_pFilterList != nullptr && m_pFilterList->Update_ForMouse() != cComboBox::MOUSE_NONE)
        return nResult;
    if (m_pSortList != nullptr && m_pSortList->Update_ForMouse() != cComboBox::MOUSE_NONE)
        return nResult;
    if (g_pCursor == nullptr)
        return nResult;
    const CsPoint kCursor = g_pCursor->GetPos();
    if (m_pGrid != nullptr && m_pGrid->Update_ForMouse(kCursor.x, kCursor.y) != 0)
        return 1;
    if (m_pCurView != nullptr && m_pCurView->UpdateView_ForMouse() == 1)
        return 1;
    // The two buttons share one spot, so the visibility tests keep the hidden one from taking the
    // click. The magnifier's result isn't used: its click arrives through OnSearchButton and the
    // pass goes on.
    if (m_pSearchButton != nullptr && m_pSearchButton->IsVisible())
        m_pSearchButton->Update_ForMouse();
    if (m_pClearButton != nullptr && m_pClearButton->IsVisible() && m_pClearButton->Update_ForMouse() == 4)
        return 1;
    // The button spans y 12 to 44 and so lies inside the 48 pixel drag band tested last. Returning
    // here keeps a click on it from also starting a window move, and avoids touching controls
    // after the close request.
    if (m_pCloseButton != nullptr && m_pCloseButton->Update_ForMouse() == 4) {
        if (m_kContents != nullptr)
            m_kContents->OnCloseArchive();
        return nResult;
    }
    if (m_pSearchEdit != nullptr) {
        const int nButton = g_pCursor->GetButtonState();
        if (m_pSearchEdit->Update_ForMouse() == 0 && nButton == CCursor::PRIMARY_DOWN)
            SetSearchFlag(false); // a press outside the box
    }
    // Reached only when no control above ended the pass. The band runs along the top of the
    // window, from the root down to 48 pixels.
    const CsPoint kRoot = GetRootClient();
    if (kCursor.x >= kRoot.x && kCursor.x <= kRoot.x + DESIGN_WIDTH && kCursor.y >= kRoot.y &&
        kCursor.y <= kRoot.y + kDragBandHeight)
        BeginMoveWindow();
    return nResult;
}

// A press handled by the window itself cancels a pending partner move, so a pick-up isn't carried
// on to a later drop.
bool CPelkoArchiveViewer::OnLButtonDown(CsPoint)
{
    if (m_kContents != nullptr)
        m_kContents->ClearSelection();
    return false;
}

// Takes an icon dropped on the window. Only its id and count go to the content, which has to judge
// whether the item fits, since the kind isn't looked at. The cursor lets go of the icon even when
// there is no content.
bool CPelkoArchiveViewer::OnDropIcon(int, int nId, int nCount)
{
    if (g_pCursor == nullptr || g_pCursor->GetIconKind() == CCursor::ICON_NONE)
        return false;
    if (m_kContents != nullptr)
        m_kContents->SetDroppedIcon(nId, nCount);
    g_pCursor->ReleaseIcon();
    return true;
}

bool CPelkoArchiveViewer::OnEscape()
{
    // Esc in the search box empties the search; the window stays.
    if (m_pSearchEdit != nullptr && m_pSearchEdit->HasFocus()) {
        m_pSearchEdit->SetText(L"");
        // The content is told directly, so the full list returns whether or not SetText raises the
        // box's edit event.
        if (m_kContents != nullptr)
            m_kContents->ApplySearchText(L"");
        SetSearchFlag(false);
        return true;
    }
    if (m_kContents != nullptr)
        m_kContents->OnCloseArchive();
    return true;
}

void CPelkoArchiveViewer::OnIncubationItemUsed(void* pPayload)
{
    // The null test on the current view matters: after Destroy both view pointers are null and
    // would compare equal. The cast brings both to the same base type for the comparison.
    if (pPayload == nullptr || m_kContents == nullptr || m_pCurView == nullptr ||
        m_pCurView != static_cast<PelkoArchiveSubViewer*>(m_pIncubatorView))
        return;
    const int32_t nPos = *static_cast<const int32_t*>(pPayload);
    // A negative position names no inventory place and is ignored.
    if (nPos >= 0)
        m_kContents->PutItemInFreeIncubatorSlot(nPos);
}

// ---------------------------------------------------------------- views and counters

void CPelkoArchiveViewer::ShowView(PelkoArchiveSubViewer* pView)
{
    if (pView == nullptr)
        return;
    // Hiding comes before showing, so asking for the view that is already current leaves it
    // visible. The other order would hide it.
    if (m_pCurView != nullptr)
        m_pCurView->SetVisible(false);
    m_pCurView = pView;
    m_pCurView->SetVisible(true);
}

// Writes the stored and opened counts as two neighbouring texts. Called after the cells are built
// or laid out, as these counts may have changed with them.
void CPelkoArchiveViewer::RefreshCounters()
{
    if (m_kContents == nullptr)
        return;
    if (m_pStoredText != nullptr) {
        std::wstring strStored = GetUIText("Pelko_Storage_SlotNumber");
        // Despite its name, this placeholder takes the number of stored partners. The maximum's
        // placeholder is emptied because the opened count has its own text beside this one.
        ReplaceAllW(strStored, L"#PelkoOpenedCount#", std::to_wstring(m_kContents->GetStoredCount()));
        ReplaceAllW(strStored, L"#PelkoMaxCount#", L"");
        m_pStoredText->SetText(strStored.c_str());
    }
    if (m_pOpenedText != nullptr) {
        const int nOpened = m_kContents->GetOpenedSlotCount();
        m_pOpenedText->SetText(std::to_wstring(nOpened).c_str());
        // Green while more slots can still be opened, red once the opened count reaches the
        // maximum.
        if (nOpened < m_kContents->GetMaxSlots())
            m_pOpenedText->SetColor(m_fOpenedColor[0], m_fOpenedColor[1], m_fOpenedColor[2]);
        else
            m_pOpenedText->SetColor(1.0f, 0.1f, 0.1f);
    }
}

// Tells the content first and then swaps the view, at once and without waiting for a notification,
// unlike the incubator tab.
void CPelkoArchiveViewer::SelectInfoTab()
{
    if (m_kContents != nullptr)
        m_kContents->ShowInfoTab();
    ShowView(m_pInfoView);
}

void CPelkoArchiveViewer::OnTabChanged(UI::UIEventMng*, void* pArgument)
{
    const auto* pNode = static_cast<const cRadioButton*>(pArgument);
    const auto* pTab = pNode != nullptr ? dynamic_cast<const sTabType*>(pNode->GetUserData()) : nullptr;
    // A button without a tab record, or a null argument, changes nothing.
    if (pTab == nullptr)
        return;
    if (pTab->nTab == TAB_INFO)
        SelectInfoTab();
    else if (m_kContents != nullptr)
        m_kContents->RequestIncubatorList(); // the view follows the content's answer
}

// The argument points to the id of the chosen item, which MakeList set to its index in
// kFilterTexts. The grid isn't touched here; it is laid out again when the content notifies.
void CPelkoArchiveViewer::OnFilterChanged(UI::UIEventMng*, void* pArgument)
{
    if (pArgument != nullptr && m_kContents != nullptr)
        m_kContents->SetFilter(*static_cast<const int*>(pArgument));
}

void CPelkoArchiveViewer::OnSortChanged(UI::UIEventMng*, void* pArgument)
{
    if (pArgument != nullptr && m_kContents != nullptr)
        m_kContents->SetSortOrder(*static_cast<const int*>(pArgument));
}

// ---------------------------------------------------------------- search

uint8_t CPelkoArchiveViewer::GetSearchFlag() const
{
    return m_pSearchEdit != nullptr && m_pSearchEdit->m_bFlag1 ? 1 : 0;
}

void CPelkoArchiveViewer::SetSearchFlag(bool bSet)
{
    if (m_pSearchEdit != nullptr)
        m_pSearchEdit->m_bFlag1 = bSet;
}

// Runs on each edit, so the search follows the typing. The first character typed replaces the
// magnifier with the clear button, and deleting the last one brings it back.
void CPelkoArchiveViewer::OnSearchTextChanged(const std::wstring& strText)
{
    const bool bEmpty = strText.empty();
    if (m_pSearchButton != nullptr)
        m_pSearchButton->SetVisible(bEmpty);
    if (m_pClearButton != nullptr)
        m_pClearButton->SetVisible(!bEmpty);
    if (m_kContents != nullptr)
        m_kContents->ApplySearchText(strText);
}

void CPelkoArchiveViewer::OnSearchClicked()
{
    if (m_pSearchEdit == nullptr)
        return;
    if (m_kContents != nullptr)
        m_kContents->ApplySearchText(m_pSearchEdit->GetFullText());
    // Removes the hint from the box. No other method sets it again, so it stays away until Create
    // builds a new box.
    m_pSearchEdit->SetGuideText(L"", kGuideColor[0], kGuideColor[1], kGuideColor[2]);
}

void CPelkoArchiveViewer::OnSearchCleared()
{
    if (m_kContents != nullptr)
        m_kContents->ApplySearchText(L"");
    if (m_pSearchEdit != nullptr)
        m_pSearchEdit->SetText(L"");
    // Sets the flag that Esc and a press outside the box clear, so clearing by the button leaves
    // the box in a different state from clearing by Esc.
    SetSearchFlag(true);
    // Set here directly, so the magnifier returns even if SetText raises no edit event.
    if (m_pSearchButton != nullptr)
        m_pSearchButton->SetVisible(true);
    if (m_pClearButton != nullptr)
        m_pClearButton->SetVisible(false);
}

void CPelkoArchiveViewer::OnSearchEdit(UI::UIEventMng*, void* pArgument)
{
    // The box tells the text it shows before it keeps it: the argument is the new text.
    OnSearchTextChanged(pArgument != nullptr ? static_cast<const wchar_t*>(pArgument) : L"");
}

void CPelkoArchiveViewer::OnSearchButton(UI::UIEventMng*, void*) { OnSearchClicked(); }

void CPelkoArchiveViewer::OnClearButton(UI::UIEventMng*, void*) { OnSearchCleared(); }
