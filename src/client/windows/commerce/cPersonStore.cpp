/*
 * Builds the player shop window, moves it between its modes and decides what a request to close it
 * does. Create hands the open value to the model as the mode, builds the widgets and then fills
 * caption and main button from that mode. Later steps such as OnSellingStopped and OnOwnShopListed
 * follow the same order: the mode is changed first and the refresh methods run after it, since
 * they read their texts from the model. Notify brings model changes to the widgets. While a close
 * request awaits its answer the window is disabled, and RequestClose ignores a disabled window.
 */
#include "client/windows/commerce/cPersonStore.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/table/CsBaseMng.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/windows/commerce/InventoryItemRoute.h"
#include "client/windows/system/cItemSeparate.h"
#include "client/windows/system/cOwnerBoundDialog.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/ICharacters.h"

#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr float kGrey = 0.98f;
constexpr float kLockedTitle[3] = {247.0f / 255.0f, 211.0f / 255.0f, 0.6f};
constexpr int kCaptionSize = 11;
constexpr int kTextSize = 9;
constexpr int kMainButtonStyle = 12;
constexpr int kRowCellHeight = 40;
constexpr size_t kInitialTitleSize = 64; // the first title's buffer: 63 characters shown
constexpr uint32_t kKeyUp = 0x0101;
constexpr int kEscapeKey = 0x1B;
// The shop licence items, locked while a shop is set up.
constexpr int32_t kLicenceType = 76;
constexpr int32_t kLicenceSubTypes[] = {1, 3};

struct sMODE_TEXTS
{
    const wchar_t* szCaption;
    const wchar_t* szButton; // null: the button is hidden
};
// Indexed directly by the mode value, so the order must follow the modes: 0 and 1 are the personal
// shop in set-up and open, 2 and 3 the consignment shop in set-up and open, 4 and 5 the two
// browsing modes.
constexpr sMODE_TEXTS kModeTexts[] = {
    {L"개인 상점 등록", L"판매시작"},
    {L"개인 상점", L"판매중지"},
    {L"위탁 상점 등록", L"위탁상점 오픈"},
    {L"위탁 상점", L"위탁상점 회수"},
    {L"개인 상점", nullptr},
    {L"위탁 상점", nullptr},
};

// Null for a mode outside the table; the refresh methods then leave the caption and button as they
// are.
const sMODE_TEXTS* TextsOf(int nMode)
{
    return nMode >= 0 && nMode < static_cast<int>(std::size(kModeTexts)) ? &kModeTexts[nMode] : nullptr;
}

// The text with its first placeholder replaced: dictionary texts are never used as formats.
std::wstring ReplaceFirst(std::wstring kText, std::wstring_view kPlaceholder, const std::wstring& kValue)
{
    const size_t nAt = kText.find(kPlaceholder);
    // A text without the placeholder comes back unchanged, so a translation that lacks it is still
    // shown.
    if (nAt != std::wstring::npos)
        kText.replace(nAt, kPlaceholder.size(), kValue);
    return kText;
}

std::wstring OwnTamerName()
{
    CsC_AvObject* pTamer = GetCharacters().GetPlayerTamer();
    const wchar_t* szName = pTamer != nullptr ? pTamer->GetName() : nullptr;
    return szName != nullptr ? szName : L"";
}

bool IsSetUpMode(int nMode)
{
    return nMode == PersonStoreContents::MODE_PERSONAL_SETUP || nMode == PersonStoreContents::MODE_UNION_SETUP;
}

cText::sTEXTINFO GreyText(int nSize, const std::wstring& kText, uint32_t uAlign = cText::ALIGN_LEFT)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nSize, kGrey, kGrey, kGrey);
    kInfo.SetText(kText);
    kInfo.uAlign = uAlign;
    return kInfo;
}

} // namespace

// ---------------------------------------------------------------- life

cPersonStore::~cPersonStore()
{
    Destroy();
}

bool cPersonStore::BindContents()
{
    return m_kModel.Bind() != nullptr;
}

void cPersonStore::Create(int nValue)
{
    if (!BeginCreate())
        return;
    // Must precede the two refresh calls at the end, which take the mode from the model and not
    // from nValue.
    if (m_kModel != nullptr)
        m_kModel->SetMode(nValue);
    const char* szBackground =
        IsSetUpMode(nValue) ? "Store_G\\Win_Person02.tga" : "Store_G\\Win_Person01.tga";
    InitScript(szBackground, kDesignX, kDesignY, kWidth, kHeight, true, ANCHOR_PROPORTIONAL, ANCHOR_PROPORTIONAL, true);
    // An empty caption to begin with; RefreshCaption sets the real one, and it stays empty when
    // there is no model or the mode is unknown.
    AddTitle(L"", 0, 0, kCaptionSize, kGrey, kGrey, kGrey);

    m_pTitleEdit = std::make_unique<cEditBox>();
    m_pTitleEdit->Init(GetRoot(), 35, 36, 230, 16, GreyText(kTextSize, L""), false);
    m_pTitleEdit->CreateCaret(kGrey, kGrey, kGrey);
    std::wstring kTitle = ReplaceFirst(TranslateKorToEng(L"%s 상점"), L"%s", OwnTamerName());
    if (kTitle.size() >= kInitialTitleSize)
        kTitle.resize(kInitialTitleSize - 1);
    m_pTitleEdit->SetText(kTitle.c_str());

    BuildFeeText(nValue);
    m_pMainButton = AddButtonType(182, 456, 85, 27, kMainButtonStyle, L"", UI_SOUND_NONE);
    m_pCloseButton = AddButton(278, 7, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    m_pScrollBar = AddScrollBar(0, 276, 83, 16, 365, 16, 15, 13, 83, 290, 448, kRows);
    BuildRows();

    // In the set-up modes the shop belongs to the player, so the owner is filled in here. For
    // browsing, OpenPersonStoreAt supplies it once the window is open.
    if (IsSetUpMode(nValue)) {
        m_pOwner = GetCharacters().GetPlayerTamer();
        if (m_pOwner != nullptr) {
            m_nOwnerClass = static_cast<uint32_t>(m_pOwner->GetKind());
            // Only the low 12 bits are kept as the table index: 0x2345 becomes 0x345, which is
            // 837.
            m_nOwnerIndex = m_pOwner->m_nIDX & 0x0FFFu;
        }
        SetTitleEditable(true);
    }
    // Last, because both need what was built above: the main button was created without a label.
    RefreshCaption();
    RefreshMainButton();
}

void cPersonStore::BuildFeeText(int nMode)
{
    const CsBaseMng::sPERSON_STORE* pRates = g_pBaseMng != nullptr ? &g_pBaseMng->GetPersonStore() : nullptr;
    int nPercent = 0;
    // Rates are fractions, and the cast drops what is left after the percent: 0.025 gives 2.5 and
    // shows as 2. The value stays 0 without the base tables and in modes other than the two
    // set-ups.
    if (pRates != nullptr && nMode == PersonStoreContents::MODE_PERSONAL_SETUP)
        nPercent = static_cast<int>(pRates->fFeeRate * 100.0f);
    else if (pRates != nullptr && nMode == PersonStoreContents::MODE_UNION_SETUP)
        nPercent = static_cast<int>(pRates->fEmploymentFeeRate * 100.0f);
    // The number goes in first, then the doubled percent sign is reduced to one, as a format call
    // would have done; a rate of 2 ends the line in "2 %".
    const std::wstring kLine =
        ReplaceFirst(ReplaceFirst(TranslateKorToEng(L"판매 수수료 : %d %%"), L"%d", std::to_wstring(nPercent)), L"%%", L"%");
    const cText::sTEXTINFO kInfo = GreyText(kTextSize, kLine);
    m_pFeeText = AddText(&kInfo, 27, 462);
    // The text is created even for browsing and only hidden, so m_pFeeText does not depend on the
    // mode.
    if (m_pFeeText != nullptr && (nMode == PersonStoreContents::MODE_BROWSE_PERSONAL ||
                                  nMode == PersonStoreContents::MODE_BROWSE_UNION))
        m_pFeeText->SetVisible(false);
}

void cPersonStore::BuildRows()
{
    for (int i = 0; i < kRows; ++i) {
        auto pRow = std::make_unique<cButton>();
        // Row tops run from 100 in steps of 69, so the fifth row starts at 376 and ends at 416.
        pRow->Init(GetRoot(), 28, 100 + kRowStep * i, 226, 40, "Store_G\\Win_Person_SelMask.tga", false);
        pRow->SetTexToken(0, kRowCellHeight);
        m_apRowButton[static_cast<size_t>(i)] = std::move(pRow);
    }
    m_pBlockMark = std::make_unique<cSprite>();
    m_pBlockMark->Init(GetRoot(), 0, 0, 32, 32, "Inventory\\Block.tga", false, 1.0f, 1.0f, 1.0f);
}

void cPersonStore::Destroy()
{
    // The count dialog opened for this window type goes away together with the window.
    cItemSeparate::DeleteInstanceOf(kWindowType, 0);
    m_pTitleEdit.reset();
    // The script frees the widgets it owns, so their pointers are only nulled. The title box, the
    // row buttons and the block mark belong to this class and are reset separately.
    DeleteScript();
    m_pMainButton = nullptr;
    m_pCloseButton = nullptr;
    m_pScrollBar = nullptr;
    m_pFeeText = nullptr;
    m_pOwnerText = nullptr;
    // The model is separate from the widgets, so its entries have to be emptied explicitly.
    // UnlockAllPositions does nothing on an empty list and therefore has to run before this point.
    if (m_kModel != nullptr)
        m_kModel->ClearEntries();
    for (std::unique_ptr<cButton>& pRow : m_apRowButton)
        pRow.reset();
    m_pBlockMark.reset();
    m_pOwner = nullptr;
    // Runs whatever the mode was, so the licence items are released after browsing as well.
    if (g_pDataMng != nullptr) {
        for (const int32_t nSubType : kLicenceSubTypes)
            g_pDataMng->GetInven().UnlockItemByType(kLicenceType, nSubType);
    }
}

// Also null before BuildRows has run and after Destroy.
cButton* cPersonStore::GetRowButton(int nRow) const
{
    return nRow >= 0 && nRow < kRows ? m_apRowButton[static_cast<size_t>(nRow)].get() : nullptr;
}

// ---------------------------------------------------------------- caption, button, title

void cPersonStore::RefreshCaption()
{
    const sMODE_TEXTS* pTexts = m_kModel != nullptr ? TextsOf(m_kModel->GetMode()) : nullptr;
    // The mode can change while the window is not built, and there is no script to put a title on
    // then.
    if (pTexts != nullptr && IsCreated())
        AddTitle(TranslateKorToEng(pTexts->szCaption), 0, 0, kCaptionSize, kGrey, kGrey, kGrey);
}

void cPersonStore::RefreshMainButton()
{
    const sMODE_TEXTS* pTexts = m_kModel != nullptr ? TextsOf(m_kModel->GetMode()) : nullptr;
    if (m_pMainButton == nullptr || pTexts == nullptr)
        return;
    // The browsing modes have no label, which hides the button. It must be shown again below,
    // because OnOwnShopListed moves from a hidden mode to one with a label.
    if (pTexts->szButton == nullptr) {
        m_pMainButton->SetVisible(false);
        return;
    }
    m_pMainButton->SetVisible(true);
    m_pMainButton->SetText(TranslateKorToEng(pTexts->szButton));
    switch (m_kModel->GetMode()) {
    case PersonStoreContents::MODE_PERSONAL_SETUP:
        // Uses the current count, so returning from selling with goods still listed leaves the
        // button usable, while an empty list greys it.
        m_pMainButton->SetEnable(m_kModel->GetEntryCount() > 0);
        break;
    case PersonStoreContents::MODE_UNION_SETUP:
        m_pMainButton->SetEnable(false); // until an entry is listed
        break;
    default:
        m_pMainButton->SetEnable(true);
        break;
    }
}

void cPersonStore::SetTitleEditable(bool bEditable)
{
    if (m_pTitleEdit == nullptr)
        return;
    // Locking is the moment the typed title is copied into the model; unlocking leaves the model's
    // title alone.
    if (!bEditable) {
        if (m_kModel != nullptr)
            m_kModel->SetTitle(m_pTitleEdit->GetText());
        m_pTitleEdit->SetTextColor(kLockedTitle[0], kLockedTitle[1], kLockedTitle[2]);
        return;
    }
    m_pTitleEdit->m_nMaxLength = kTitleLimit;
    m_pTitleEdit->SetFocus();
    m_pTitleEdit->SetTextColor(kGrey, kGrey, kGrey);
    g_IMEContext.SetConversionNative(static_cast<HWND>(g_hAppWindow));
    // The title box has just taken the keyboard focus, so the chat input is closed.
    OwnerBoundDialog::CloseChatInput();
}

void cPersonStore::StartSelling()
{
    // Only a personal set-up changes its mode here. In other modes the call still enables the
    // window and locks the title. Neither the caption nor the main button is refreshed by this
    // method.
    if (m_kModel != nullptr && m_kModel->GetMode() == PersonStoreContents::MODE_PERSONAL_SETUP)
        m_kModel->SetMode(PersonStoreContents::MODE_PERSONAL_OPEN);
    SetEnableWindow(true);
    SetTitleEditable(false);
}

void cPersonStore::ReadTitle()
{
    std::wstring kTitle;
    // The handler receives the address of a local string, so it must fill it before FireEvent
    // returns. With nothing filled in, the title box is emptied.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->FireEvent(PersonStoreContents::EVENT_GET_TITLE, &kTitle);
    if (m_pTitleEdit != nullptr)
        m_pTitleEdit->SetText(kTitle.c_str());
}

void cPersonStore::ShowOwnerText()
{
    if (m_kModel == nullptr || !IsCreated())
        return;
    const std::wstring kLine = L"< " + m_kModel->GetOwnerName() + L" >";
    // The text is created once, centred on x 150, the middle of the 300 wide window; later names
    // only replace its content. Destroy nulls the pointer, so the next opening creates it anew.
    if (m_pOwnerText != nullptr) {
        m_pOwnerText->SetText(kLine.c_str());
        return;
    }
    const cText::sTEXTINFO kInfo = GreyText(kCaptionSize, kLine, cText::ALIGN_CENTER);
    m_pOwnerText = AddText(&kInfo, 150, 62);
}

// ---------------------------------------------------------------- what the server and the model tell

void cPersonStore::Notify(const int& nNotifyID, ContentsStream&)
{
    // The stream is not read: each case takes what it needs from the model or through an event.
    // Unknown ids are ignored.
    switch (nNotifyID) {
    case PersonStoreContents::NOTIFY_ADDED:
        if (m_pScrollBar != nullptr && m_kModel != nullptr)
            m_pScrollBar->SetRange(0, m_kModel->GetEntryCount());
        break;
    case PersonStoreContents::NOTIFY_GROWN:
        // This is what enables the main button in the consignment set-up, where RefreshMainButton
        // always disables it.
        if (m_pMainButton != nullptr)
            m_pMainButton->SetEnable(true);
        break;
    case PersonStoreContents::NOTIFY_ENABLE:
        SetEnableWindow(true);
        break;
    case PersonStoreContents::NOTIFY_ASK_AGAIN:
        // Passing the same owner again repeats the request for the shop's goods while browsing.
        SetOwner(m_pOwner);
        break;
    case PersonStoreContents::NOTIFY_OWNER_NAME:
        ShowOwnerText();
        break;
    case PersonStoreContents::NOTIFY_TITLE:
        ReadTitle();
        break;
    default:
        break;
    }
}

void cPersonStore::OnSellingStopped()
{
    if (m_kModel == nullptr)
        return;
    // The window may have been disabled while waiting for this answer, so input is restored first.
    SetEnableWindow(true);
    if (m_kModel->GetMode() == PersonStoreContents::MODE_PERSONAL_OPEN) {
        m_kModel->SetMode(PersonStoreContents::MODE_PERSONAL_SETUP);
        PrintMessageByCode(MSG_SELLING_STOPPED);
    } else if (m_kModel->GetMode() == PersonStoreContents::MODE_UNION_OWN) {
        m_kModel->SetMode(PersonStoreContents::MODE_UNION_SETUP);
        PrintMessageByCode(MSG_UNION_RETRIEVED);
    }
    // A consignment shop was reached through its keeper as owner. Back in set-up the owner is the
    // player's tamer again, and class and index must change with the pointer because they identify
    // the same character.
    m_pOwner = GetCharacters().GetPlayerTamer();
    if (m_pOwner != nullptr) {
        m_nOwnerClass = static_cast<uint32_t>(m_pOwner->GetKind());
        m_nOwnerIndex = m_pOwner->m_nIDX & 0x0FFFu;
    }
    SetTitleEditable(true);
    RefreshCaption();
    RefreshMainButton();
}

void cPersonStore::OnOwnShopListed()
{
    if (m_kModel == nullptr)
        return;
    // Mode 5 hides the main button and mode 3 labels it, so the refresh below makes the button for
    // taking the shop back appear.
    if (m_kModel->GetMode() == PersonStoreContents::MODE_BROWSE_UNION)
        m_kModel->SetMode(PersonStoreContents::MODE_UNION_OWN);
    RefreshCaption();
    RefreshMainButton();
}

// ---------------------------------------------------------------- closing

void cPersonStore::RequestClose(bool bSound)
{
    // A disabled window is already waiting for an answer, so a second Esc or click sends no second
    // cancel.
    if (m_kModel == nullptr || !IsEnableWindow())
        return;
    const int nMode = m_kModel->GetMode();
    // Nothing is sent or closed yet; ConfirmPersonStoreClose carries on if the player agrees.
    if (nMode == PersonStoreContents::MODE_PERSONAL_OPEN) {
        PrintMessageByCode(MSG_CONFIRM_CLOSE);
        return;
    }
    // Without a game connection no answer could come, so a set-up mode falls through to the plain
    // close below.
    if (IsSetUpMode(nMode) && net::g_pGame != nullptr) {
        net::g_pGame->SendPersonStore_1510(nMode == PersonStoreContents::MODE_PERSONAL_SETUP ? ACTION_CANCEL_PERSONAL
                                                                                          : ACTION_CANCEL_UNION);
        SetEnableWindow(false);
        UnlockAllPositions();
        return;
    }
    Close(bSound);
}

void cPersonStore::OnDie()
{
    // RequestClose returns at once on a disabled window, so it has to be enabled first, even if an
    // earlier request is still waiting.
    SetEnableWindow(true);
    RequestClose(false);
}

bool cPersonStore::OnHotKey(int nKeyEvent)
{
    // Only the release of the key counts; for its press the method returns false and leaves the
    // event unused.
    if (nKeyEvent != kEscapeKey || g_pGameInput == nullptr || g_pGameInput->GetLastMessage().uMessage != kKeyUp)
        return false;
    RequestClose(true);
    return true;
}

bool cPersonStore::OnEscape()
{
    RequestClose(true);
    return true;
}

void cPersonStore::UnlockAllPositions() const
{
    if (m_kModel == nullptr || m_kModel->GetEntryCount() == 0 || g_pDataMng == nullptr)
        return;
    cData_Inven& kInven = g_pDataMng->GetInven();
    // Walks the whole bag instead of the listed entries; the list only decides whether the walk
    // happens at all.
    for (int32_t i = 0; i < cData_Inven::kSlotCount; ++i) {
        const cItemData* pSlot = kInven.GetSlot(i);
        if (pSlot != nullptr && pSlot->GetId() != 0)
            g_pDataMng->UnlockPos(i);
    }
}

// ---------------------------------------------------------------- what other parts call

cPersonStore* FindPersonStore()
{
    return cGameInterface::GetWindowSafe<cPersonStore>();
}

// The box can be answered after the window has gone or the connection was lost, so both are tested
// again. The window is not closed here: it stays disabled until OnSellingStopped or another answer
// enables it.
void ConfirmPersonStoreClose()
{
    cPersonStore* pWindow = FindPersonStore();
    if (pWindow == nullptr || !pWindow->IsShowWindow() || net::g_pGame == nullptr)
        return;
    net::g_pGame->SendPersonStore_1512();
    pWindow->UnlockAllPositions();
    pWindow->SetEnableWindow(false);
}

void OpenPersonStoreAt(int32_t nMode, CsC_AvObject* pOwner)
{
    if (g_pGameIF == nullptr || pOwner == nullptr)
        return;
    // The mode travels as the open value and arrives in Create. The owner can only be set
    // afterwards, because Create fills it for the set-up modes alone.
    auto* pWindow = dynamic_cast<cPersonStore*>(g_pGameIF->OpenWindow(cPersonStore::kWindowType, 0, nMode, true));
    if (pWindow != nullptr)
        pWindow->SetOwner(pOwner);
}

namespace {

// A bag item right-clicked while window 56 is shown is offered for the list (modes 0 and 2); the click
// is used in every mode.
class PersonStoreTaker final : public cInventoryItemTaker
{
public:
    void TakeItem(int32_t nIndex) override
    {
        // Stays -1 when no handler answers, which is no set-up mode, so the click then offers
        // nothing.
        int32_t nMode = -1;
        if (g_pGameEventMng != nullptr)
            g_pGameEventMng->FireEvent(PersonStoreContents::EVENT_GET_MODE, &nMode);
        cPersonStore* pWindow = FindPersonStore();
        const cItemData* pSlot = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetSlot(nIndex) : nullptr;
        if (!IsSetUpMode(nMode) || pWindow == nullptr || pSlot == nullptr)
            return;
        // Offers the slot's full count; OfferItem works out how many units can still be listed.
        pWindow->OfferItem(nIndex, pSlot->GetCount());
    }
};

// The taker keeps no state and looks up the window on each click, so one static object serves
// every opening.
PersonStoreTaker s_kTaker;

} // namespace

cInventoryItemTaker* cPersonStore::ItemTaker()
{
    return &s_kTaker;
}
