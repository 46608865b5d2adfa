// The cash shop's purchase dialog: its modes, layout, totals and buttons.
#include "client/windows/commerce/NewCashshopPurchaseViewer.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cText.h"
#include "client/windows/commerce/NewCashshopPresentViewer.h"
#include "client/windows/commerce/NewCashshopPurchaseMultiViewer.h"
#include "client/windows/commerce/NewCashshopPurchaseSingleViewer.h"

#include "base/StringFormat.h"

#include <cstdint>
#include <iterator>
#include <string>

namespace {

using Dialog = NewCashshopPurchaseViewer;

// A mode number picks a row of a constant table, and that row decides the title, the OK label, the
// item view and the model call behind OK. Create builds the controls and all three views, still
// hidden; OpenMode then selects one view, fills it and writes the totals, so it needs Create to
// have run first. The chosen mode stays in m_nMode until OK is clicked, when OnConfirm looks the
// row up again. The purchase itself lives in the shared model: the buttons only forward to it, and
// each use copes with a missing model.
constexpr char kBackground[] = "cash\\NewCashShop\\Store_pop_bg.tga";
constexpr char kCloseTexture[] = "Cash\\NewCashShop\\Store_btn_close.tga";
constexpr char kButtonTexture[] = "CommonUI\\Simple_btn_S.tga";
constexpr int kButtonSound = 4;
// Compared with the state that a button's Update_ForMouse returns. Other non-zero states still
// take the mouse but start no action.
constexpr int kClicked = 4; // a button's completed click
constexpr int kTitlePoints = 15;
constexpr int kTextPoints = 13;
constexpr int kTitleY = 20;
constexpr CsPoint kCloseAt{340, 15};
constexpr int kCloseSize = 42;
constexpr CsPoint kOkAt{60, 590};
constexpr CsPoint kCancelAt{220, 590};
constexpr CsPoint kButtonSize{120, 38};
constexpr int kButtonCell = 46;
constexpr int kLabelX = 60;
constexpr int kAmountX = 336;
constexpr int kOwnedY = 495;
constexpr int kPayY = 520;
constexpr int kRemainingY = 557;
constexpr float kWhite[3] = {0.98f, 0.98f, 0.98f};

// Rows must stand in the order of their mode numbers without gaps, because FindMode computes the
// index and does not compare nMode.
constexpr Dialog::sMODE kModes[] = {
    {NewCashshopContents::ORIGIN_GIFT, "CASHSHOP_PURCHASEVIEWER_WINDOW_TITLE_PRESENT",
     "CASHSHOP_PURCHASEVIEWER_PRESENT_WINDOW_OKBTN", Dialog::VIEW_GIFT, &Dialog::ConfirmGift},
    {NewCashshopContents::ORIGIN_CART, "CASHSHOP_PURCHASEVIEWER_WINDOW_TITLE_CART",
     "CASHSHOP_PURCHASEVIEWER_CART_WINDOW_OKBTN", Dialog::VIEW_SINGLE, &Dialog::MoveToCart},
    {NewCashshopContents::ORIGIN_BUY_ONE, "CASHSHOP_PURCHASEVIEWER_WINDOW_TITLE_PURCHASE",
     "CASHSHOP_PURCHASEVIEWER_PURCHASE_WINDOW_OKBTN", Dialog::VIEW_SINGLE, &Dialog::ConfirmSingle},
    {NewCashshopContents::ORIGIN_BUY_CART, "CASHSHOP_PURCHASEVIEWER_WINDOW_TITLE_CARTPURCHASE",
     "CASHSHOP_PURCHASEVIEWER_CARTPURCHASE_WINDOW_OKBTN", Dialog::VIEW_MULTI, &Dialog::ConfirmMulti},
    {NewCashshopContents::ORIGIN_REST, "CASHSHOP_PURCHASEVIEWER_WINDOW_TITLE_REPURCHASE",
     "CASHSHOP_PURCHASEVIEWER_REPURCHASE_WINDOW_OKBTN", Dialog::VIEW_MULTI, &Dialog::ConfirmMulti},
};
// This checks the number of rows only. Two swapped rows would still compile and give each mode the
// other's texts and action.
static_assert(std::size(kModes) == Dialog::kLastMode - Dialog::kFirstMode + 1);

// The colour parameter accepts only an array of exactly three floats, so a bare pointer or a
// shorter array does not compile.
cText::sTEXTINFO TextInfo(int nPoints, const float (&afColour)[3], uint32_t uAlign, const std::wstring& strText)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nPoints, afColour[0], afColour[1], afColour[2]);
    kInfo.uAlign = uAlign;
    kInfo.SetText(strText);
    return kInfo;
}

} // namespace

const NewCashshopPurchaseViewer::sMODE* NewCashshopPurchaseViewer::FindMode(int nMode)
{
    // Mode 0, the value before any OpenMode, falls outside the range, so OnConfirm finds no row
    // and does nothing.
    if (nMode < kFirstMode || nMode > kLastMode)
        return nullptr;
    return &kModes[nMode - kFirstMode];
}

NewCashshopPurchaseViewer::NewCashshopPurchaseViewer()
{
    // A virtual call in a constructor runs this class's version, even when a derived class
    // overrides it.
    BindContents();
}

NewCashshopPurchaseViewer::~NewCashshopPurchaseViewer()
{
    Destroy();
}

bool NewCashshopPurchaseViewer::BindContents()
{
    return m_kModel.Bind() != nullptr;
}

void NewCashshopPurchaseViewer::Destroy()
{
    // The controls and views are deleted first and the pointers cleared after. Update_ForMouse,
    // OpenMode and UpdateTotals test these pointers for null, so one left set would lead them into
    // freed memory. m_pCurrentView is only an alias of one of the three views and must go with
    // them.
    DeleteScript();
    m_pTitle = nullptr;
    m_pClose = m_pOk = m_pCancel = nullptr;
    m_pOwned = m_pPay = m_pRemaining = nullptr;
    m_pCurrentView = nullptr;
    m_pSingle = nullptr;
    m_pGift = nullptr;
    m_pMulti = nullptr;
}

void NewCashshopPurchaseViewer::Create(int)
{
    // The shop window builds the dialog with itself each time; a build it never took down must not
    // leave a second set of controls.
    if (IsCreated())
        Destroy();
    BeginCreate();
    // Centred once per build from the current screen size: at 1024 x 768 the corner is (314, 60).
    InitScript(kBackground, (g_nScreenWidth - kWidth) / 2, (g_nScreenHeight - kHeight) / 2, kWidth, kHeight, false);
    m_pTitle = AddTitle(L" ", 0, kTitleY, kTitlePoints, kWhite[0], kWhite[1], kWhite[2]);
    m_pClose = AddButton(kCloseAt.x, kCloseAt.y, kCloseSize, kCloseSize, 0, kCloseSize, kCloseTexture, UI_SOUND_NONE);
    m_pOk = AddButton(kOkAt.x, kOkAt.y, kButtonSize.x, kButtonSize.y, 0, kButtonCell, kButtonTexture, kButtonSound);
    m_pCancel =
        AddButton(kCancelAt.x, kCancelAt.y, kButtonSize.x, kButtonSize.y, 0, kButtonCell, kButtonTexture, kButtonSound);
    // Cancel reads the same in all modes, so its label is set here; the OK label depends on the
    // mode and waits for OpenMode.
    cText::sTEXTINFO kLabel = TextInfo(kTextPoints, kWhite, cText::ALIGN_CENTER,
                                       GetUIText("CASHSHOP_PURCHASEVIEWER_WINDOW_BTN_CANCEL"));
    m_pCancel->SetTextInfo(&kLabel);
    CreateTotals();
    CreateViews();
}

void NewCashshopPurchaseViewer::CreateTotals()
{
    const struct
    {
        const char* szKey;
        int nY;
    } kLabels[] = {{"CASHSHOP_PURCHASEVIEWER_WINDOW_TEXT_TOTALCASH", kOwnedY},
                   {"CASHSHOP_PURCHASEVIEWER_WINDOW_TEXT_PAYCASH", kPayY},
                   {"CASHSHOP_PURCHASEVIEWER_WINDOW_TEXT_REMAINCASH", kRemainingY}};
    // The label texts never change, so their pointers are not kept, unlike those of the three
    // amounts.
    for (const auto& kRow : kLabels) {
        const cText::sTEXTINFO kInfo = TextInfo(kTextPoints, kWhite, cText::ALIGN_LEFT, GetUIText(kRow.szKey));
        AddText(&kInfo, kLabelX, kRow.nY);
    }
    // Amounts are right-aligned at one x, so longer numbers grow to the left and the last digits
    // stay in line.
    cText::sTEXTINFO kAmount = TextInfo(kTextPoints, kWhite, cText::ALIGN_RIGHT, L"0");
    m_pOwned = AddText(&kAmount, kAmountX, kOwnedY);
    kAmount = TextInfo(kTextPoints, kRed, cText::ALIGN_RIGHT, L"0");
    m_pPay = AddText(&kAmount, kAmountX, kPayY);
    kAmount = TextInfo(kTextPoints, kWhite, cText::ALIGN_RIGHT, L"0");
    m_pRemaining = AddText(&kAmount, kAmountX, kRemainingY);
}

void NewCashshopPurchaseViewer::CreateViews()
{
    m_pSingle = new NewCashshopPurchaseSingleViewer;
    m_pGift = new NewCashshopPresentViewer;
    m_pMulti = new NewCashshopPurchaseMultiViewer;
    // ViewOf returns base pointers, which gives the list a single element type and lets one loop
    // treat all three views alike. The root must exist by now, as each view is created inside it.
    for (NewCashshopPurchaseSubViewer* pView : {ViewOf(VIEW_SINGLE), ViewOf(VIEW_GIFT), ViewOf(VIEW_MULTI)}) {
        pView->Create(GetRoot());
        AddChildScriptUI(pView);
        pView->SetVisible(false);
    }
}

NewCashshopPurchaseSubViewer* NewCashshopPurchaseViewer::ViewOf(int nView) const
{
    switch (nView) {
    case VIEW_SINGLE:
        return m_pSingle;
    case VIEW_GIFT:
        return m_pGift;
    case VIEW_MULTI:
        return m_pMulti;
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------- modes and totals

void NewCashshopPurchaseViewer::OpenMode(int nMode)
{
    // Stored before the lookup, so an unknown mode replaces the old one and OK cannot run the
    // previous mode's action.
    m_nMode = nMode;
    if (m_pCurrentView != nullptr)
        m_pCurrentView->SetVisible(false);
    const sMODE* pMode = FindMode(nMode);
    m_pCurrentView = pMode != nullptr ? ViewOf(pMode->nView) : nullptr;
    if (pMode == nullptr)
        return;
    if (m_pTitle != nullptr)
        m_pTitle->SetText(GetUIText(pMode->szTitleKey).c_str());
    if (m_pOk != nullptr) {
        cText::sTEXTINFO kLabel = TextInfo(kTextPoints, kWhite, cText::ALIGN_CENTER, GetUIText(pMode->szOkKey));
        m_pOk->SetTextInfo(&kLabel);
    }
    // With nothing to buy, the title and OK label are already updated, but the view stays hidden
    // and the old amounts remain. Update_ForMouse therefore tests visibility as well as the
    // pointer.
    if (m_kModel == nullptr || m_kModel->IsPurchaseListEmpty() || m_pCurrentView == nullptr)
        return;
    m_pCurrentView->SetVisible(true);
    m_pCurrentView->SetData(m_kModel->GetPurchaseList());
    UpdateTotals();
}

void NewCashshopPurchaseViewer::UpdateTotals()
{
    if (m_kModel == nullptr || m_pOwned == nullptr || m_pPay == nullptr || m_pRemaining == nullptr)
        return;
    // Real and bonus cash count together. The cast comes before the addition, so the sum is formed
    // in 64 bits.
    const int64_t nOwned = static_cast<int64_t>(m_kModel->GetBalance().nReal) + m_kModel->GetBalance().nBonus;
    const int64_t nTotal = m_kModel->GetPurchaseTotal();
    m_pOwned->SetText(FormatNumberGrouped(nOwned).c_str());
    m_pPay->SetText((L"-" + FormatNumberGrouped(nTotal)).c_str());
    const int64_t nRemaining = nOwned - nTotal;
    // The sign is written by hand and the formatter gets a positive number. Owning 1200 with a
    // total of 1500 leaves -300, shown in red with a minus; exactly 0 takes the yellow path.
    if (nRemaining < 0) {
        m_pRemaining->SetText((L"-" + FormatNumberGrouped(-nRemaining)).c_str());
        m_pRemaining->SetColor(kRed[0], kRed[1], kRed[2]);
        return;
    }
    m_pRemaining->SetText(FormatNumberGrouped(nRemaining).c_str());
    // Both paths set the colour, because a red left from an earlier shortage would otherwise stay.
    m_pRemaining->SetColor(kYellow[0], kYellow[1], kYellow[2]);
}

void NewCashshopPurchaseViewer::Notify(const int& nNotifyID, ContentsStream&)
{
    if (nNotifyID == NewCashshopContents::NOTIFY_OPTION_CHANGED)
        UpdateTotals();
}

// ---------------------------------------------------------------- buttons and keys

void NewCashshopPurchaseViewer::OnConfirm()
{
    // The row holds a pointer to a member function, so it is called on this object; adding a mode
    // needs a new row, not a new branch here.
    if (const sMODE* pMode = FindMode(m_nMode))
        (this->*pMode->pfnConfirm)();
}

void NewCashshopPurchaseViewer::ConfirmGift()
{
    // The model refuses an empty name (31014): the dialog stays for another choice.
    if (m_kModel != nullptr)
        m_kModel->ConfirmGift(m_pGift != nullptr ? m_pGift->GetFriendName() : std::wstring());
}

void NewCashshopPurchaseViewer::MoveToCart()
{
    if (m_kModel != nullptr)
        m_kModel->MovePurchaseToCart();
}

void NewCashshopPurchaseViewer::ConfirmSingle()
{
    if (m_kModel != nullptr)
        m_kModel->ConfirmPurchaseSingle();
}

void NewCashshopPurchaseViewer::ConfirmMulti()
{
    if (m_kModel != nullptr)
        m_kModel->ConfirmPurchaseMulti();
}

void NewCashshopPurchaseViewer::OnCancel()
{
    // The dialog does not hide itself here; it only tells the model.
    if (m_kModel != nullptr)
        m_kModel->CancelPurchase();
}

bool NewCashshopPurchaseViewer::OnEscape()
{
    OnCancel();
    return true;
}

int NewCashshopPurchaseViewer::Update_ForMouse()
{
    // Built on each call, so it holds the current button pointers; a null button counts as state 0
    // and is passed over.
    const struct
    {
        cButton* pButton;
        void (NewCashshopPurchaseViewer::*pfnClick)();
    } kButtons[] = {{m_pClose, &NewCashshopPurchaseViewer::OnCancel},
                    {m_pOk, &NewCashshopPurchaseViewer::OnConfirm},
                    {m_pCancel, &NewCashshopPurchaseViewer::OnCancel}};
    for (const auto& kButton : kButtons) {
        const int nState = kButton.pButton != nullptr ? kButton.pButton->Update_ForMouse() : 0;
        if (nState == 0)
            continue;
        // Only a completed click runs the handler. The return that follows ends the pass, so
        // neither the remaining buttons nor the item view see the same mouse input.
        if (nState == kClicked)
            (this->*kButton.pfnClick)();
        return 1;
    }
    if (m_pCurrentView != nullptr && m_pCurrentView->IsVisible())
        m_pCurrentView->Update_ForMouse();
    return 1;
}

void NewCashshopPurchaseViewer::Update(float* pfElapsed)
{
    // A null elapsed pointer counts as no time passed.
    UpdateScript(pfElapsed != nullptr ? *pfElapsed : 0.0f);
}

void NewCashshopPurchaseViewer::Render()
{
    RenderScript();
}

void NewCashshopPurchaseViewer::ResetDevice()
{
    ResetDeviceScript();
}
