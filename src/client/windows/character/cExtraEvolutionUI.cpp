// The evolution store window's frame: building, the model's notification, the per-frame pass with its
// range check, the mouse passes, drawing and Esc.
#include "client/windows/character/cExtraEvolutionUI.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cListBox.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/windows/system/cCreateName.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"

namespace {

// Builds and runs the store window: tabs, exchange list, two material grids and the price, with
// three layers above them, namely the partner selection, the confirmation input and the naming
// dialog. The window keeps no exchange state of its own; it reads the model through m_kContents
// and reports closing and cancelling back to it. Closing goes through the model's CloseStore,
// which in turn closes this window, so code that has called it must not touch the controls
// afterwards. Input is offered to the layers first and drawing ends with them.
constexpr int kClicked = 4;  // a button's answer to a completed click
constexpr int kTabChanged = 0;
constexpr int kButtonStyle = 0;
constexpr int kTabStyle = 0;
constexpr float kWhite = 0.98f;
constexpr char kHighlight[] = "SpiritEvo\\Spirit_Highlight.tga";
// Relative to the window's client corner; Render adds the corner because cMoneyIF is drawn apart
// from the script's controls.
constexpr CsPoint kMoneyAt{318, 248};
// Height of the strip at the top by which the window can be dragged.
constexpr int kDragBand = 30;

cText::sTEXTINFO Caption(const char* szKey)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, kWhite, kWhite, kWhite);
    kInfo.uAlign = cText::ALIGN_CENTER;
    kInfo.SetText(GetUIText(szKey));
    return kInfo;
}

} // namespace

cExtraEvolutionUI::~cExtraEvolutionUI()
{
    Destroy();
}

bool cExtraEvolutionUI::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void cExtraEvolutionUI::Create(int)
{
    if (!BeginCreate())
        return;
    // Closing left the model; a window opened again before the manager deleted it binds anew.
    if (m_kContents == nullptr)
        BindContents();
    // The window is placed from the screen centre by fixed offsets: on a 1024 x 768 screen it
    // starts at 512 - 239 = 273 and 384 - 163 = 221.
    InitScript("SpiritEvo\\Spirit_Main.tga", g_nScreenWidth / 2 - 239, g_nScreenHeight / 2 - 163, kWidth, kHeight,
               true);
    // Read once while building, so the model must already have its NPC; OnOpenStore stores it
    // before opening the window.
    const std::wstring strTitle = m_kContents != nullptr ? m_kContents->GetTitle() : std::wstring();
    AddTitle(strTitle.c_str(), 0, 5, 11, kWhite, kWhite, kWhite);
    m_pCloseButton = AddButton(450, 9, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    m_pGetButton = AddButtonType(380, 290, 88, 30, kButtonStyle,
                                 GetUIText("EVOLUTION_STORE_ITEM_GET_BUTTON").c_str(), UI_SOUND_NONE);

    m_pTab = AddRadioButtonString(18, 50, 92, 25, kTabStyle, GetUIText("EVOLUTION_STORE_PELKO_TAB").c_str());
    // Each of the two tab buttons carries its model tab number as user data, so a tab is known by
    // that number and not by its position.
    m_pTab->SetUserData(new sExchangeType(cEvolutionStoreContents::kTabPartner));
    cRadioButton* pItemTab =
        m_pTab->AddNodeText(110, 50, 92, 25, kTabStyle, GetUIText("EVOLUTION_STORE_ITEM_TAB").c_str());
    pItemTab->SetUserData(new sExchangeType(cEvolutionStoreContents::kTabItem));
    m_pTab->AddEvent(kTabChanged, this, &cExtraEvolutionUI::OnTabEvent);

    m_pExchangeList = new cListBox;
    m_pExchangeList->Init(GetRoot(), 17, 81, 210, 187, nullptr, false);
    m_pExchangeList->SetItemHeight(kLineHeight);
    m_pExchangeList->SetItemGap(0, 4);
    m_pExchangeList->SetSelectImg(kHighlight, 0.5f);
    m_pExchangeList->SetMouseOverImg(kHighlight, 0.2f);
    auto* pBar = new cScrollBar;
    // The bar starts at 210 - 16 = 194 and is 16 wide, so it fills the right edge of the 210 pixel
    // list.
    pBar->Init(0, m_pExchangeList, 210 - 16, 0, 16, 230, 16, 15, 0, 0, 210, 187, 5, false);
    m_pExchangeList->AddScrollBar(pBar);
    m_pExchangeList->AddEvent(cListBox::EVENT_SELECT_CHANGED, this, &cExtraEvolutionUI::OnListEvent);
    AddChildControl(m_pExchangeList);

    m_pMainGrid = new cGridListBox;
    m_pMainGrid->Init(GetRoot(), 253, 81, 205, 86, 11, 11, kCellSize, kCellSize, 0, cGridListBox::ANCHOR_TOP_LEFT,
                      nullptr, false, 0);
    AddChildControl(m_pMainGrid);
    m_pSubGrid = new cGridListBox;
    m_pSubGrid->Init(GetRoot(), 253, 206, 205, 32, 11, 0, kCellSize, kCellSize, 0, cGridListBox::ANCHOR_TOP_LEFT,
                     nullptr, false, 0);
    AddChildControl(m_pSubGrid);

    cText::sTEXTINFO kMain = Caption("EVOLUTION_STORE_NEED_MAIN_MATERIAL_TITLE");
    AddText(&kMain, 354, 54);
    cText::sTEXTINFO kSub = Caption("EVOLUTION_STORE_NEED_SUB_MATERIAL_TITLE");
    AddText(&kSub, 354, 180);

    m_pMoney = std::make_unique<cMoneyIF>();
    m_pMoney->Init(cMoneyIF::DISPLAY_BREAKDOWN, sMONEY{}, false, kWhite, kWhite, kWhite, cText::ALIGN_LEFT, 9);

    // The slots are made from the grids, so both grids must exist by now.
    MakeMaterialSlots(m_pMainGrid, m_kMainSlots, kMainCells);
    MakeMaterialSlots(m_pSubGrid, m_kSubSlots, kSubCells);
    ClearMaterialSlots(m_kMainSlots);
    ClearMaterialSlots(m_kSubSlots);
    // Checked after the list, grids, slots and price exist, because a tab change may run the
    // handler registered above.
    m_pTab->SetCheckIndex(0, true);

    m_kSelection.Create(GetRoot());
    m_kConfirmation.Create();
}

// Also run by the destructor, possibly on a window that was never built or is already destroyed,
// so the steps have to bear being repeated.
void cExtraEvolutionUI::Destroy()
{
    m_kSelection.Destroy();
    m_kConfirmation.Destroy();
    m_kMainSlots.clear();
    m_kSubSlots.clear();
    DeleteScript();
    m_pMoney.reset();
    // These controls belong to the script just deleted. Nulling the pointers lets the null checks
    // in the mouse pass and in SetMoney work instead of meeting dangling ones.
    m_pCloseButton = nullptr;
    m_pGetButton = nullptr;
    m_pTab = nullptr;
    m_pExchangeList = nullptr;
    m_pMainGrid = nullptr;
    m_pSubGrid = nullptr;
}

void cExtraEvolutionUI::CloseInternal()
{
    ResetWindow();
    // From here on m_kContents compares equal to null, which the other methods test for; Create
    // binds it again.
    m_kContents.Unbind();
}

void cExtraEvolutionUI::ResetDevice()
{
    ResetDeviceScript();
    if (m_pMoney != nullptr)
        m_pMoney->ResetDevice();
    m_kSelection.ResetDeviceScript();
    m_kConfirmation.ResetDeviceScript();
}

void cExtraEvolutionUI::Notify(const int& nNotifyID, ContentsStream&)
{
    // The other notifications are left alone by the frame.
    if (nNotifyID == cEvolutionStoreContents::NOTIFY_REFRESH)
        RefreshSelection();
}

void cExtraEvolutionUI::SetMoney(uint32_t nMoney)
{
    if (m_pMoney == nullptr)
        return;
    sMONEY kMoney;
    kMoney.Set(nMoney);
    m_pMoney->SetMoney(kMoney);
}

// --- the per-frame pass ---

void cExtraEvolutionUI::Update(float* pfElapsed)
{
    // A missing elapsed time counts as 0, so controls are still updated but no time passes for
    // them.
    UpdateScript(pfElapsed != nullptr ? *pfElapsed : 0.0f);
    if (m_kContents != nullptr) {
        if (CNpc* pNpc = m_kContents->GetNpcObject()) {
            if (g_pNpcObjMng != nullptr)
                g_pNpcObjMng->SetWindowType(kWindowType);
            // Checked every frame while an NPC is set, so walking away closes the store without a
            // click.
            if (!pNpc->IsInRange(kNpcRange)) {
                // This resets the model and closes the window, so the pass ends at once and the
                // layers below are not updated.
                m_kContents->CloseStore();
                return;
            }
        }
    }
    const float fElapsed = pfElapsed != nullptr ? *pfElapsed : 0.0f;
    m_kSelection.UpdateScript(fElapsed);
    m_kConfirmation.UpdateScript(fElapsed);
    cCreateName::UpdateInstance(kWindowType, 0);
    UpdateMoveWindow();
}

int cExtraEvolutionUI::Update_ForMouse()
{
    // A layer that takes the input ends the pass, so a click on it does not also reach the
    // controls beneath.
    if (m_kSelection.Update_ForMouse() || m_kConfirmation.Update_ForMouse())
        return 1;
    if (const int nDialog = cCreateName::UpdateInstanceMouse(kWindowType, 0); nDialog != 0)
        return nDialog;
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return 0;
    // The buttons act once their input pass returned: closing deletes them.
    const int nClose = m_pCloseButton != nullptr ? m_pCloseButton->Update_ForMouse() : 0;
    // Return straight after closing: the remaining code uses controls that may be gone.
    if (nClose == kClicked) {
        if (m_kContents != nullptr)
            m_kContents->CloseStore();
        return nResult;
    }
    // Any answer other than 0 means the button is busy with the cursor, and the controls after it
    // are skipped even without a completed click.
    if (nClose != 0)
        return nResult;
    const int nGet = m_pGetButton != nullptr ? m_pGetButton->Update_ForMouse() : 0;
    if (nGet == kClicked)
        OnGetButton();
    if (nGet != 0)
        return nResult;
    // -1 is the answer for no tab touched; 0 is already a tab index.
    if (m_pTab != nullptr && m_pTab->Update_ForMouse() != -1)
        return nResult;
    if (g_pCursor == nullptr)
        return nResult;
    const CsPoint kCursor = g_pCursor->GetPos();
    // The result is not used, so the tooltips and the drag test still get their turn in the same
    // pass.
    if (m_pExchangeList != nullptr)
        m_pExchangeList->Update_ForMouse(kCursor.x, kCursor.y);
    if (ShowListTooltip(kCursor) || ShowCellTooltip(kCursor))
        return nResult;
    const CsPoint kRoot = GetRootClient();
    // Comes last, so buttons inside the strip, such as the close button at y 9, take the click
    // before a drag can start.
    if (g_pCursor->CheckClickBox(kRoot.x, kRoot.y, kWidth, kDragBand) != CCursor::OUTSIDE)
        BeginMoveWindow();
    return nResult;
}

// While the window is disabled its own buttons, tabs and list are not reached, but the three
// layers still answer; without this the player could not finish or cancel them.
int cExtraEvolutionUI::Update_ForMouse_Disable()
{
    if (m_kConfirmation.Update_ForMouse() || m_kSelection.Update_ForMouse())
        return 1;
    if (const int nDialog = cCreateName::UpdateInstanceMouse(kWindowType, 0); nDialog != 0)
        return nDialog;
    return cBaseWindow::Update_ForMouse();
}

void cExtraEvolutionUI::Render()
{
    RenderScript();
    if (m_pMoney != nullptr) {
        const CsPoint kRoot = GetRootClient();
        m_pMoney->Render(kRoot.x + kMoneyAt.x, kRoot.y + kMoneyAt.y);
    }
    // The shade is drawn over the window and its price but before the layers, which therefore stay
    // bright while the window behind them is dimmed.
    if (!IsEnableWindow() && GetDisableOverlay() != nullptr)
        GetDisableOverlay()->Render();
    if (m_kSelection.IsVisible())
        m_kSelection.RenderScript();
    if (m_kConfirmation.IsVisible())
        m_kConfirmation.RenderScript();
    cCreateName::RenderInstance(kWindowType, 0);
}

bool cExtraEvolutionUI::OnEscape()
{
    if (m_kContents == nullptr)
        return false;
    // Esc takes away one layer at a time: first the confirmation input, then the partner
    // selection, and with neither shown the whole store. The key counts as handled in all three
    // cases.
    if (m_kConfirmation.IsVisible())
        m_kContents->CancelPassword();
    else if (m_kSelection.IsVisible())
        m_kContents->CloseCandidates();
    else
        m_kContents->CloseStore();
    return true;
}

// --- the controls' events ---

void cExtraEvolutionUI::OnTabEvent(UI::UIEventMng*, void* pArgument)
{
    // The cast checks nothing: it relies on the tab control passing the chosen radio button as the
    // argument.
    OnTabChanged(static_cast<cRadioButton*>(pArgument));
}

void cExtraEvolutionUI::OnListEvent(UI::UIEventMng*, void* pArgument)
{
    OnExchangeSelected(static_cast<cListBoxItem*>(pArgument));
}
