// The cash shop window's life, layout, notifications, drawing and keys.
#include "client/windows/commerce/NewCashshopViewer.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/commerce/ItemViewer.h"
#include "client/windows/commerce/NewCashshopBestViewer.h"
#include "client/windows/commerce/NewCashshopCartViewer.h"
#include "client/windows/commerce/NewCashshopEquipViewer.h"
#include "client/windows/commerce/NewCashshopMainViewer.h"
#include "client/windows/commerce/NewCashshopPurchaseViewer.h"
#include "client/windows/commerce/NewCashshopSeliingItemViewer.h"
#include "client/windows/commerce/NewCashshopWebViewer.h"

namespace {

constexpr char kBackground[] = "Cash\\NewCashShop\\Store_bg.tga";
constexpr char kCloseTexture[] = "Cash\\NewCashShop\\Store_btn_close.tga";
constexpr char kMoneyPanel[] = "Cash\\NewCashShop\\Store_money.tga";
constexpr char kRealIcon[] = "Cash\\NewCashShop\\Store_icon_C.tga";
constexpr char kBonusIcon[] = "Cash\\NewCashShop\\Store_icon_B.tga";
constexpr char kTabTexture[] = "Cash\\NewCashShop\\Store_btn_tab.tga";
constexpr char kStorageTexture[] = "Cash\\NewCashShop\\Store_btn_G1.tga";
constexpr char kWideButton[] = "Cash\\NewCashShop\\Store_btn_G2.tga";
constexpr char kRefreshTexture[] = "Cash\\NewCashShop\\Store_btn_refresh.tga";
constexpr int kLabelPoints = 11;
constexpr int kTextPoints = 13;
constexpr float kYellow[3] = {0.98f, 0.98f, 0.0f};
constexpr float kGreen[3] = {0.0f, 0.98f, 0.0f};

cText::sTEXTINFO Label(const char* szKey)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kLabelPoints, 0.98f, 0.98f, 0.98f);
    kInfo.uAlign = cText::ALIGN_CENTER;
    kInfo.SetText(GetUIText(szKey));
    return kInfo;
}

// The colour parameter is a reference to an array of exactly three floats, so an array of another
// length does not compile.
cText::sTEXTINFO Amount(const float (&afColour)[3], uint32_t uAlign, const std::wstring& strText)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kTextPoints, afColour[0], afColour[1], afColour[2]);
    kInfo.uAlign = uAlign;
    kInfo.SetText(strText);
    return kInfo;
}

} // namespace

// The dialog is made here and not in Create, so m_pPurchase is set for the window's whole life;
// CloseInternal, ResetDevice and IsPurchaseShown call through it without a null test. Its controls
// come later, with CreatePurchaseDialog.
NewCashshopViewer::NewCashshopViewer() : m_pPurchase(std::make_unique<NewCashshopPurchaseViewer>()) {}

NewCashshopViewer::~NewCashshopViewer()
{
    Destroy();
}

bool NewCashshopViewer::BindContents()
{
    return m_kModel.Bind() != nullptr;
}

void NewCashshopViewer::CloseInternal()
{
    ResetWindow();
    m_pPurchase->CloseInternal();
}

void NewCashshopViewer::Destroy()
{
    // A search box with the keyboard must not keep it (and the typed text) after its window is gone.
    if (m_pSearch != nullptr && m_pSearch->HasFocus())
        m_pSearch->ReleaseFocus(true);
    DeleteScript();
    // These pointers only borrow what DeleteScript has just deleted. They are cleared because the
    // handlers, the mouse pass and SelectMainCategory take null as the sign that a control is not
    // there. m_pPurchase is left alone: it belongs to the window object, not to the script.
    m_pMainTabs = m_pSubTabs = m_pCartTab = nullptr;
    m_pClose = m_pStorage = m_pCharge = m_pBuyCart = m_pRefresh = m_pSearchClear = nullptr;
    m_pRealCash = m_pBonusCash = m_pHistoryNotice = nullptr;
    m_pSearch = nullptr;
    m_pHomeViewer = m_pCurrentViewer = nullptr;
    m_pGrid = nullptr;
    m_pBestViewer = m_pAvatarViewer = m_pCartViewer = nullptr;
    m_pWebViewer = nullptr;
}

// The order matters. InitScript makes the root that the panels and the search box are created
// under. CreateMainTabs comes after the panels, the cart tab and the notice because it fires the
// first tab's click, which shows and hides them. UpdateCashText needs the two texts of the bottom
// bar.
void NewCashshopViewer::Create(int)
{
    if (!BeginCreate())
        return;
    // Centres the window: on a 1920 x 1080 screen it starts at (1920 - 1024) / 2 = 448 and (1080 -
    // 768) / 2 = 156. On a screen smaller than the window the start is negative and both edges are
    // cut off.
    InitScript(kBackground, (g_nScreenWidth - kWidth) / 2, (g_nScreenHeight - kHeight) / 2, kWidth, kHeight, true);
    m_pClose = AddButton(977, 9, 42, 42, 0, 42, kCloseTexture, UI_SOUND_NONE);
    CreateBottomBar();
    CreateChildViewers();
    CreatePurchaseDialog();
    CreateSearch();
    CreateMainTabs();
    UpdateCashText();
}

void NewCashshopViewer::CreateBottomBar()
{
    AddSprite(17, 727, 256, 34, kMoneyPanel);
    AddSprite(29, 730, 24, 24, kRealIcon);
    AddSprite(276, 727, 256, 34, kMoneyPanel);
    AddSprite(298, 730, 24, 24, kBonusIcon);

    // Created selected: its click comes before the cart panel exists and changes nothing.
    m_pCartTab = AddRadioButton(710, 540, 100, 30, 0, 28, kTabTexture);
    cText::sTEXTINFO kLabel = Label("CASHSHOP_WINDOW_RADIOBTN_CART");
    m_pCartTab->SetTextInfo(&kLabel);
    m_pCartTab->SetUserData(new sStorageType(1));
    m_pCartTab->AddEvent(0, this, &NewCashshopViewer::OnCartTab);
    m_pCartTab->SetCheckIndex(0, true);

    m_pCharge = AddButton(860, 722, 124, 42, 0, 42, kWideButton, UI_SOUND_NONE);
    kLabel = Label("CASHSHOP_WINDOW_BUTTON_CASH_CHARGE");
    m_pCharge->SetTextInfo(&kLabel);
    m_pBuyCart = AddButton(732, 722, 124, 42, 0, 42, kWideButton, UI_SOUND_NONE);
    kLabel = Label("CASHSHOP_WINDOW_BUTTON_CART_ALL_PURCHASES");
    m_pBuyCart->SetTextInfo(&kLabel);
    m_pRefresh = AddButton(533, 726, 36, 34, 0, 34, kRefreshTexture, UI_SOUND_NONE);
    m_pStorage = AddButton(900, 540, 100, 30, 0, 38, kStorageTexture, UI_SOUND_NONE);
    kLabel = Label("CASHSHOP_WINDOW_BTN_CASHSTORAGE");
    m_pStorage->SetTextInfo(&kLabel);

    // The blanks hold the place until UpdateCashText runs at the end of Create. The x positions
    // 259 and 518 both lie 14 pixels inside the right edge of their money panel: 17 + 256 = 273
    // and 276 + 256 = 532.
    cText::sTEXTINFO kText = Amount(kYellow, cText::ALIGN_RIGHT, L" ");
    m_pRealCash = AddText(&kText, 259, 736);
    kText = Amount(kGreen, cText::ALIGN_RIGHT, L" ");
    m_pBonusCash = AddText(&kText, 518, 736);
    kText = Amount(kYellow, cText::ALIGN_RIGHT, GetUIText("CASHSHOP_WINDOW_MESSAGE_HISTORY_SHOW_EXCEPTION"));
    m_pHistoryNotice = AddText(&kText, 977, 55);
}

// Needs the root from InitScript. The child list owns the panel afterwards, so the returned
// pointer is a borrowed one; it keeps its concrete type, so callers store it without a cast.
template <class T> T* NewCashshopViewer::AddPanel(T* pPanel)
{
    pPanel->Create(GetRoot());
    AddChildScriptUI(pPanel);
    pPanel->SetVisible(false);
    return pPanel;
}

void NewCashshopViewer::CreateChildViewers()
{
    // All start hidden: the first main tab's click shows the home page with the best items.
    m_pHomeViewer = AddPanel(new NewCashshopMainViewer);
    // Another name for the home page, not a further panel. SelectMainCategory switches it between
    // the home page and the grid, and the mouse pass asks only the one it points to.
    m_pCurrentViewer = m_pHomeViewer;
    m_pBestViewer = AddPanel(new NewCashshopBestViewer);
    m_pCartViewer = AddPanel(new NewCashshopCartViewer);
    m_pAvatarViewer = AddPanel(new NewCashshopEquipViewer);
    m_pGrid = AddPanel(new NewCashshopSeliingItemViewer);
    const std::vector<CsCashShopMng::sWEB_LINK>* pBanners =
        m_kModel != nullptr ? m_kModel->GetBannerList() : nullptr;
    // Without banners m_pWebViewer stays null, and SelectMainCategory takes that as the sign to
    // show the cart and avatar panels on the home page too.
    if (pBanners != nullptr && !pBanners->empty()) {
        m_pWebViewer = AddPanel(new NewCashshopWebViewer);
        // Only after AddPanel, since SetUrlList does nothing until Create has made the list box.
        m_pWebViewer->SetUrlList(*pBanners);
    }
}

void NewCashshopViewer::CreatePurchaseDialog()
{
    m_pPurchase->Create(0);
    m_pPurchase->SetShowWindow(false);
}

void NewCashshopViewer::CreateSearch()
{
    AddSprite(710, 110, 294, 30, "Cash\\NewCashShop\\Store_serch.tga");
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kTextPoints, 0.98f, 0.98f, 0.98f);
    kInfo.uAlign = cText::ALIGN_VCENTER;
    m_pSearch = new cEditBox;
    m_pSearch->Init(GetRoot(), 710, 110, 274, 30, kInfo, false);
    m_pSearch->m_nMaxLength = kSearchLength;
    m_pSearch->SetGuideText(GetUIText("CASHSHOP_WINDOW_TEXT_STORAGE_CERCHING").c_str(), 0.53f, 0.53f, 0.53f);
    m_pSearch->CreateCaret(0.98f, 0.98f, 0.98f);
    m_pSearch->AddEvent(0, this, &NewCashshopViewer::OnSearchEdit);
    AddChildControl(m_pSearch);
    // The button starts at x 971 while the edit box runs to 710 + 274 = 984, so they overlap by 13
    // pixels. Update_ForMouse asks the button before the box.
    m_pSearchClear = AddButton(971, 113, 20, 20, 0, 28, "CommonUI\\CommonUI_close.tga", UI_SOUND_NONE);
    m_pSearchClear->SetVisible(false);
}

void NewCashshopViewer::Update(float* pfElapsed)
{
    UpdateScript(pfElapsed != nullptr ? *pfElapsed : 0.0f);
    if (IsPurchaseShown())
        m_pPurchase->Update(pfElapsed);
}

void NewCashshopViewer::Render()
{
    // Drawn from back to front: the window, the overlay while it is disabled, then the dialog,
    // which must stay undimmed on top.
    RenderScript();
    if (!IsEnableWindow() && GetDisableOverlay() != nullptr)
        GetDisableOverlay()->Render();
    if (IsPurchaseShown())
        m_pPurchase->Render();
}

void NewCashshopViewer::ResetDevice()
{
    ResetDeviceScript();
    m_pPurchase->ResetDevice();
}

// The innermost open thing takes the key: first the dialog, then a search being typed, and only
// then the shop itself. The key counts as used in each case, even without a model to close the
// shop.
bool NewCashshopViewer::OnEscape()
{
    if (IsPurchaseShown()) {
        m_pPurchase->OnEscape(); // cancels the purchase
        return true;
    }
    // Esc while typing a search empties the search; the shop stays.
    if (m_pSearch != nullptr && m_pSearch->HasFocus()) {
        m_pSearch->SetText(L"");
        if (m_kModel != nullptr)
            m_kModel->SetSearchText(L"");
        m_pSearch->ReleaseFocus(false);
        return true;
    }
    if (m_kModel != nullptr)
        m_kModel->CloseShop();
    return true;
}

void NewCashshopViewer::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    switch (nNotifyID) {
    case NewCashshopContents::NOTIFY_SHOW_PACKAGE: {
        int32_t nMainID = 0;
        int32_t nSubID = 0;
        kStream.ReadInt(nMainID);
        kStream.ReadInt(nSubID);
        // The tab is checked without its event, since a main tab's click would ask for sub
        // category 1 and not for nSubID. An id that no tab carries leaves the window as it was.
        if (SelectMainTab(nMainID))
            SelectMainCategory(nMainID, nSubID, false);
        break;
    }
    case NewCashshopContents::NOTIFY_BALANCE:
        UpdateCashText();
        break;
    case NewCashshopContents::NOTIFY_PURCHASE_READY: {
        int32_t nOrigin = 6; // an empty payload opens nothing
        if (!kStream.IsEnd())
            kStream.ReadInt(nOrigin);
        OpenPurchase(nOrigin);
        break;
    }
    case NewCashshopContents::NOTIFY_PURCHASE_CLEARED:
        ClosePurchase();
        break;
    default:
        break;
    }
}
