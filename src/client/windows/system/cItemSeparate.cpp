// The store dialog's life: opening, building by mode, the owner's enable flag, closing and teardown.
#include "client/windows/system/cItemSeparate.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/table/FixedText.h"
#include "client/ui/CFont.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cStringList.h"
#include "client/ui/cStringParser.h"
#include "client/windows/system/NumericEditField.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/world/playerdata/CDataMng.h"

#include <algorithm>
#include <string>

cItemSeparate* g_pItemSeparate = nullptr;
// One saved procedure serves all four native fields: Subclass receives it for each of them and
// EditNoUndoProc passes it on to CallSaved.
WNDPROC g_pfnItemSeparateEditProc = nullptr;

namespace {

constexpr int kSilent = 23;
constexpr float kGrey = 0.98f;
constexpr int kOkStyle = 12;
constexpr int kNameWrap = 230;

struct sMODE_TEXTS
{
    const wchar_t* pTitle;
    const wchar_t* pCountLabel;
    const wchar_t* pPriceLabel;
    const wchar_t* pOk;
};
// Indexed by m_nMode, so the rows must stand in the order of the mode enum. The first two modes
// label a price per unit, the last two a total.
constexpr sMODE_TEXTS kModeTexts[] = {
    {L"판매 등록", L"판매 개수", L"개당 판매 가격", L"판매"},
    {L"구매 등록", L"구매 개수", L"개당 구매 가격", L"구매"},
    {L"판매", L"판매 개수", L"총 판매 가격", L"판매"},
    {L"구매", L"구매 개수", L"총 구매 가격", L"구매"},
};
// Catches a missing or extra row but not two rows in the wrong order.
static_assert(std::size(kModeTexts) == cItemSeparate::MODE_COUNT);

struct sRECT_ROW
{
    int x;
    int y;
    int nWidth;
    int nHeight;
    int nLimit; // characters
};
// The count, tera, mega and bit boxes, relative to the dialog.
constexpr sRECT_ROW kBoxes[cItemSeparate::BOX_TOTAL] = {
    {46, 158, 40, 13, 4},
    {138, 161, 50, 13, 5},
    {205, 161, 34, 13, 3},
    {256, 161, 34, 13, 3},
};
// The native fields of the four secondary counters, in the game window's client pixels.
constexpr sRECT_ROW kFields[cItemSeparate::kFieldCount] = {
    {444, 342, 44, 13, 5},
    {513, 342, 26, 13, 3},
    {564, 342, 26, 13, 3},
    {615, 342, 26, 13, 3},
};

struct sBUTTON_ROW
{
    int x;
    int y;
    int nWidth;
    int nHeight;
    const char* pcTexture;
};
constexpr sBUTTON_ROW kCloseButton = {300, 7, 16, 16, "System\\Ch_Close.tga"};
// Minus, plus, to-minimum and to-maximum, in the order of the button enum.
constexpr sBUTTON_ROW kArrows[] = {
    {34, 156, 10, 21, "Separate\\Seper_Lbar.tga"},
    {91, 156, 10, 21, "Separate\\Seper_Rbar.tga"},
    {15, 156, 15, 21, "Separate\\Seper_LEbar.tga"},
    {105, 156, 15, 21, "Separate\\Seper_REbar.tga"},
};

cText::sTEXTINFO TextInfo(CFont* pFont, int nSize, uint32_t uAlign = cText::ALIGN_LEFT)
{
    cText::sTEXTINFO kInfo;
    kInfo.Init(pFont, nSize, kGrey, kGrey, kGrey);
    kInfo.uAlign = uAlign;
    return kInfo;
}

} // namespace

cItemSeparate*& cItemSeparate::Global()
{
    return g_pItemSeparate;
}

cItemSeparate::~cItemSeparate()
{
    // Runs the full close, so a personal store that owns the dialog is enabled again even when the
    // dialog is deleted without being closed first.
    CloseInternal();
}

void cItemSeparate::NewInstance(int nOwnerType, int nOwnerSubID, int nMode, const cItemData* pItem, int nLimit,
                                sMONEY kUnitPrice, int nDisplayKind)
{
    NewInstance(nOwnerType, nOwnerSubID, nMode, pItem, nLimit, kUnitPrice, nDisplayKind, 0);
}

void cItemSeparate::NewInstance(int nOwnerType, int nOwnerSubID, int nMode, const cItemData* pItem, int nLimit,
                                sMONEY kUnitPrice, int nDisplayKind, int nCurrencyItem)
{
    cOwnerBoundDialog<cItemSeparate>::NewInstance(nOwnerType, nOwnerSubID, nMode, pItem, nLimit, kUnitPrice,
                                                  nDisplayKind, nCurrencyItem);
}

void cItemSeparate::NewInstance(int nOwnerType, int nExchangeKey, int nOwnerSubID, int nMode, const cItemData* pItem,
                                int nLimit, sMONEY kUnitPrice, int nDisplayKind)
{
    // The key is set in the preparing step because BuildTexts reads m_nExchangeKey while the
    // dialog is being built; setting it after the call would be too late for the money display.
    NewInstancePrepared([nExchangeKey](cItemSeparate& kDialog) { kDialog.m_nExchangeKey = nExchangeKey; }, nOwnerType,
                        nOwnerSubID, nMode, pItem, nLimit, kUnitPrice, nDisplayKind, 0);
}

cBaseWindow* cItemSeparate::FetchShownOwner(int nOwnerType, int nOwnerSubID) const
{
    // The owner is looked up only while it is shown, so OpenWindow is not reached for a hidden
    // one. Callers get null in that case, and also when the game interface is gone.
    if (g_pGameIF == nullptr || !g_pGameIF->IsShowWindow(nOwnerType, 0))
        return nullptr;
    return g_pGameIF->OpenWindow(nOwnerType, 0, nOwnerSubID, true);
}

void cItemSeparate::Create(int nOwnerType, int nOwnerSubID, int nMode, const cItemData* pItem, int nLimit,
                           const sMONEY& kUnitPrice, int nDisplayKind, int nCurrencyItem)
{
    // The owner is disabled while the dialog is open. CloseByButton enables a store again, and
    // CloseInternal a personal store.
    if (cBaseWindow* pOwner = FetchShownOwner(nOwnerType, nOwnerSubID))
        pOwner->SetEnableWindow(false);
    if (!BeginCreate())
        return;

    // Works on its own copy, so the caller's item may change or vanish while the dialog is open. A
    // null item becomes an empty one.
    m_kItem = pItem != nullptr ? *pItem : cItemData{};
    // Cuts the copied stack to the limit: 50 pieces with a limit of 20 become 20, and a negative
    // limit gives 0. The wide signed comparison keeps a negative limit from turning into a huge
    // unsigned number.
    if (static_cast<int64_t>(m_kItem.GetCount()) > nLimit)
        m_kItem.m_nType = cItemData::PackType(m_kItem.GetId(), static_cast<uint32_t>(std::max(nLimit, 0)));
    m_nDisplayKind = nDisplayKind;
    // The mode indexes kModeTexts, so a bad value is pulled into range: -1 becomes 0 and 7 becomes
    // 3.
    m_nMode = std::clamp(nMode, 0, MODE_COUNT - 1);
    m_kUnitPrice = kUnitPrice;
    // Sale and purchase have separate rules for the maximum. It is set before BuildTexts enters
    // the first count.
    if (m_nMode == MODE_REGISTER_SALE || m_nMode == MODE_SELL)
        SetMaxForSale(nLimit);
    else
        SetMaxForPurchase(nLimit);
    // The use period word: above 0 while the item's time runs (decided for byte 52 of the slot record).
    m_nRemainTime = m_kItem.m_nUsePeriod;

    InitScript("Separate\\Item_Win.tga", kDesignX, kDesignY, kWidth, kHeight, false, ANCHOR_PROPORTIONAL,
               ANCHOR_PROPORTIONAL);
    // The order matters: BuildTexts writes the label of the OK button and reads the count back, so
    // the buttons and the count box must exist by then.
    CreateEditBoxes();
    BuildButtons();
    BuildTexts(nCurrencyItem);
    BuildNameLines();
    // With price boxes the player edits the unit price, so that is what they start with; otherwise
    // the total for the current count is shown.
    SetPrice(HasPriceBoxes() ? m_kUnitPrice : TotalFor(ReadCount()));
    SetOwner(nOwnerType, nOwnerSubID);
}

void cItemSeparate::CreateEditBoxes()
{
    // BOX_COUNT is the index of the count box, not a number of boxes, so without price boxes the
    // loop stops right after that one.
    const int nBoxes = HasPriceBoxes() ? BOX_TOTAL : BOX_COUNT + 1;
    for (int i = 0; i < nBoxes; ++i) {
        const sRECT_ROW& kRow = kBoxes[i];
        auto pBox = std::make_unique<cEditBox>();
        pBox->Init(GetRoot(), kRow.x, kRow.y, kRow.nWidth, kRow.nHeight, TextInfo(CFont::GetSecondFont(), 8), false);
        pBox->m_nMaxLength = kRow.nLimit;
        pBox->CreateCaret(kGrey, kGrey, kGrey);
        m_apBox[static_cast<size_t>(i)] = std::move(pBox);
    }
    m_apBox[BOX_COUNT]->AddEvent(0, this, &cItemSeparate::OnCountChanged);

    // The IME context is shared by the whole client. Destroy clears the numbers-only flag, without
    // which later text boxes would go on refusing letters.
    g_IMEContext.m_bNumbersOnly = 1;
    g_IMEContext.m_bCloseCandidateWindow = 1;
    m_apBox[BOX_COUNT]->SetFocus();

    // Native fields are made only when both conditions hold; in other cases GetField returns null
    // for each index.
    if (HasPriceBoxes() && m_nDisplayKind == kDisplayCurrency) {
        for (int i = 0; i < kFieldCount; ++i) {
            const sRECT_ROW& kRow = kFields[i];
            m_ahField[static_cast<size_t>(i)] = NumericEditField::Create(kFirstFieldID + i, ES_RIGHT, kRow.nLimit,
                                                                         kRow.x, kRow.y, kRow.nWidth, kRow.nHeight);
            NumericEditField::Subclass(m_ahField[static_cast<size_t>(i)], &cItemSeparate::EditNoUndoProc,
                                       g_pfnItemSeparateEditProc);
        }
        // The dialog owns this brush. Windows does not free a brush returned for an edit control's
        // colours, so Destroy has to delete it.
        if (HasFields())
            m_hBrush = CreateSolidBrush(NumericEditField::kBackColour);
    }
    OwnerBoundDialog::CloseChatInput();
}

void cItemSeparate::BuildButtons()
{
    // The label is left empty here because it depends on the mode; BuildTexts fills it in.
    m_apButton[BUTTON_OK] = AddButtonType(239, 194, 75, 27, kOkStyle, L"", kSilent);
    const auto Add = [this](const sBUTTON_ROW& kRow) {
        return AddButton(kRow.x, kRow.y, kRow.nWidth, kRow.nHeight, 0, kRow.nHeight, kRow.pcTexture, kSilent);
    };
    m_apButton[BUTTON_CLOSE] = Add(kCloseButton);
    // BUTTON_MINUS maps to row 0 of kArrows. A button added after it needs a row at the matching
    // place, or the loop reads past the table.
    for (int i = BUTTON_MINUS; i < BUTTON_COUNT; ++i)
        m_apButton[static_cast<size_t>(i)] = Add(kArrows[i - BUTTON_MINUS]);
}

void cItemSeparate::BuildTexts(int nCurrencyItem)
{
    const sMODE_TEXTS& kTexts = kModeTexts[m_nMode];
    AddTitle(TranslateKorToEng(kTexts.pTitle), 0, 0, 11, kGrey, kGrey, kGrey);
    cText::sTEXTINFO kLabel = TextInfo(CFont::GetFirstFont(), 9, cText::ALIGN_CENTER);
    kLabel.SetText(TranslateKorToEng(kTexts.pCountLabel));
    AddText(&kLabel, 67, 132);
    kLabel.SetText(TranslateKorToEng(kTexts.pPriceLabel));
    AddText(&kLabel, 220, 132);
    if (HasPriceBoxes())
        AddSprite(136, 157, 173, 20, "Separate\\Item_Win_MoneyEdit.tga");
    m_apButton[BUTTON_OK]->SetText(TranslateKorToEng(kTexts.pOk));
    // Starts with the whole stack, already cut to the limit in Create, so 50 pieces with a limit
    // of 20 open at 20.
    SetCount(static_cast<int>(m_kItem.GetCount()), true);
    if (HasPriceBoxes())
        return;

    m_pMoney = std::make_unique<cMoneyIF>();
    // Reads the count back after SetCount, so the first total matches the number shown in the box.
    const sMONEY kTotal = TotalFor(ReadCount());
    // When buying, the currency display wins over a currency item: if both are given, the item is
    // ignored. Selling uses the plain form in any case.
    if (m_nMode == MODE_BUY && m_nDisplayKind == kDisplayCurrency)
        m_pMoney->InitMultiCurrency(m_nDisplayKind, kTotal, &m_kItem, m_nExchangeKey, true, kGrey, kGrey, kGrey,
                                    cMoneyIF::kAlignRight, 8);
    else if (m_nMode == MODE_BUY && nCurrencyItem != 0)
        m_pMoney->InitWithItem(nCurrencyItem, m_nDisplayKind, kTotal, true, kGrey, kGrey, kGrey, cMoneyIF::kAlignRight,
                               8);
    else
        m_pMoney->Init(m_nDisplayKind, kTotal, true, kGrey, kGrey, kGrey, cMoneyIF::kAlignRight, 8);
}

void cItemSeparate::BuildNameLines()
{
    // The list is made before the lookups, so it exists but stays empty when the item has no
    // record or there is no parser.
    m_pNameLines = std::make_unique<cStringList>();
    const CsItemMng::sINFO* pRecord = cData_Inven::FindItemInfo(m_kItem.GetId());
    if (pRecord == nullptr || g_pStringParser == nullptr)
        return;
    const NiColor kGrade = CDataMng::GetItemColor(pRecord);
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(11, kGrade.r, kGrade.g, kGrade.b);
    // The record keeps its name in a fixed field; the copy gives the parser a terminated string.
    const std::wstring kName(FixedTextView(pRecord->szName));
    g_pStringParser->AddStringListValue(m_pNameLines.get(), kNameWrap, kName.c_str(), &kInfo);
}

void cItemSeparate::CloseByButton()
{
    if (GetOwnerType() == WT_STORE) {
        // The store is enabled before Close, while the owner key is still certain to be that of
        // this dialog.
        if (cBaseWindow* pOwner = FetchShownOwner(WT_STORE, GetOwnerSubID()))
            pOwner->SetEnableWindow(true);
    }
    Close(true);
}

// The destructor calls this as well, so it may run twice for one dialog; enabling the owner again
// does no harm, and FetchShownOwner returns null once the interface is gone.
void cItemSeparate::CloseInternal()
{
    if (GetOwnerType() == WT_PERSON_STORE) {
        if (cBaseWindow* pOwner = FetchShownOwner(WT_PERSON_STORE, GetOwnerSubID()))
            pOwner->SetEnableWindow(true);
    }
    ResetWindow();
}

// Buttons are only forgotten, since the control list owns them, while the name lines, money
// display, boxes, brush and native fields belong to the dialog and are released here.
void cItemSeparate::Destroy()
{
    DeleteScript();
    m_apButton.fill(nullptr);
    m_pNameLines.reset();
    m_pMoney.reset();
    if (m_hBrush != nullptr)
        DeleteObject(m_hBrush);
    // Cleared before the fields are destroyed, so a colour request arriving meanwhile is not given
    // a deleted brush.
    m_hBrush = nullptr;
    for (HWND& hField : m_ahField)
        NumericEditField::Destroy(hField);
    for (std::unique_ptr<cEditBox>& pBox : m_apBox)
        pBox.reset();
    g_IMEContext.m_bNumbersOnly = 0;
}

HBRUSH cItemSeparate::OnCtlColorEdit(HWND hControl, HDC hDC)
{
    const cItemSeparate* pDialog = g_pItemSeparate;
    // The null handle has to be refused before the search: entries without a native field are null
    // too and would match it.
    if (pDialog == nullptr || hControl == nullptr)
        return nullptr;
    // Edit controls that are not this dialog's fields get null, which leaves their colours to the
    // caller.
    if (std::find(pDialog->m_ahField.begin(), pDialog->m_ahField.end(), hControl) == pDialog->m_ahField.end())
        return nullptr;
    return NumericEditField::Colour(hDC, pDialog->m_hBrush);
}

LRESULT CALLBACK cItemSeparate::EditNoUndoProc(HWND hField, UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    // Passes each message on unchanged; any special treatment happens inside CallSaved.
    return NumericEditField::CallSaved(g_pfnItemSeparateEditProc, hField, uMessage, wParam, lParam);
}

// Null can mean an index out of range or a box that was not built, as with the price boxes in
// modes without them, so callers must test the result.
cEditBox* cItemSeparate::GetBox(int nBox) const
{
    if (nBox < 0 || nBox >= BOX_TOTAL)
        return nullptr;
    return m_apBox[static_cast<size_t>(nBox)].get();
}

HWND cItemSeparate::GetField(int nField) const
{
    if (nField < 0 || nField >= kFieldCount)
        return nullptr;
    return m_ahField[static_cast<size_t>(nField)];
}

cButton* cItemSeparate::GetButton(int nButton) const
{
    if (nButton < 0 || nButton >= BUTTON_COUNT)
        return nullptr;
    return m_apButton[static_cast<size_t>(nButton)];
}
