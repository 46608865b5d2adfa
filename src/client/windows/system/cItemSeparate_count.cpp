// The store dialog's count and price, its confirmation, its mouse pass and its drawing.
#include "client/windows/system/cItemSeparate.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sPERSON_STORE_ADD_ITEM.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cIcon.h"
#include "client/ui/cStringList.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/system/NumericEditField.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/world/playerdata/CDataMng.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cwchar>

namespace {

constexpr int kMessageZeroPrice = 30363;
constexpr int kMessageZeroCount = 30364;
constexpr int kTooltipWidth = 310;
constexpr int kNameX = 74;
constexpr int kNameY = 49;
constexpr int kNameGap = 4;
constexpr int kMoneyY = 156;

// A typed number: decimal, an empty text 0; a value beyond 32 bits reads as the largest one (the C
// library's conversion saturates where long has 32 bits; the clamp keeps it so elsewhere).
int ParseCount(const wchar_t* pText)
{
    // A null text also reads as 0, so a caller may pass a box's text or an event's pointer as it
    // comes.
    if (pText == nullptr)
        return 0;
    // Parsing stops at the first character that is no digit: "12a" reads 12 and "abc" reads 0. A
    // typed "-5" is parsed as -5 and the clamp raises it to 0, so callers can rely on a result of
    // 0 or more.
    const long nValue = std::wcstol(pText, nullptr, 10);
    return static_cast<int>(std::clamp<long>(nValue, 0, INT_MAX));
}

// Zero is written as an empty text, which ParseCount reads back as 0, so the round trip holds. A
// null box is skipped, because some modes lack some boxes.
void WriteBox(cEditBox* pBox, int nValue)
{
    if (pBox == nullptr)
        return;
    // Sixteen characters hold any 32-bit number: "-2147483648" takes eleven and the terminator
    // one.
    wchar_t szText[16] = L"";
    if (nValue != 0)
        std::swprintf(szText, std::size(szText), L"%d", nValue);
    pBox->SetText(szText);
}

} // namespace

void cItemSeparate::SetMaxForSale(int nLimit)
{
    // Without the data manager the held count is 0, so the maximum becomes 0 and SetCount holds
    // every larger value to 0.
    const int64_t nHeld = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetCount(m_kItem.GetId(), true) : 0;
    // The comparison runs in 64 bits and is narrowed after the clamp, so a large held count cannot
    // wrap. A limit of 500 with 120 held gives 120; a limit of 30000 with 25000 held gives 20000.
    m_nMaxCount = static_cast<int>(std::clamp<int64_t>(std::min<int64_t>(nLimit, nHeld), 0, kMaxCount));
}

void cItemSeparate::SetMaxForPurchase(int nLimit)
{
    // Counts the room left for this item's id instead of the units held; the limit and kMaxCount
    // then cap it as in SetMaxForSale.
    const int64_t nRoom = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetFreeCapacity(m_kItem.GetId()) : 0;
    m_nMaxCount = static_cast<int>(std::clamp<int64_t>(std::min<int64_t>(nLimit, nRoom), 0, kMaxCount));
}

sMONEY cItemSeparate::TotalFor(int nCount) const
{
    sMONEY kTotal;
    // In the multi-currency kind each counter is multiplied on its own, since they are separate
    // currencies and have no common total. Unit counters of 3 and 5 with a count of 10 give 30 and
    // 50.
    if (m_nDisplayKind == kDisplayCurrency) {
        for (int i = 0; i < 4; ++i)
            kTotal.aExtra[i] = m_kUnitPrice.aExtra[i] * nCount;
        return kTotal;
    }
    // The other kinds multiply the combined total in 64 bits and let Set divide it into units
    // again: a unit total of 250 times 10 hands 2500 to Set.
    kTotal.Set(static_cast<uint64_t>(m_kUnitPrice.GetTotal() * static_cast<int64_t>(nCount)));
    return kTotal;
}

void cItemSeparate::SetCount(int nValue, bool bRewrite)
{
    // The cap comes first so that buttons, box and total all follow the same number. With a
    // maximum of 50, a typed 80 becomes 50, the plus and to-max buttons go off, and the total is
    // that of 50 units.
    nValue = std::min(nValue, m_nMaxCount);
    // A remaining time above 0 keeps both upward buttons disabled, whatever the maximum is.
    const bool bUp = nValue < m_nMaxCount && m_nRemainTime <= 0;
    // The downward buttons stop at 1; a count of 0 stands for an empty box and disables them too.
    const bool bDown = nValue > 1;
    const auto Enable = [this](int nButton, bool bEnable) {
        if (cButton* pButton = GetButton(nButton))
            pButton->SetEnable(bEnable);
    };
    Enable(BUTTON_PLUS, bUp);
    Enable(BUTTON_TO_MAX, bUp);
    Enable(BUTTON_MINUS, bDown);
    Enable(BUTTON_TO_MIN, bDown);
    if (bRewrite)
        WriteBox(GetBox(BOX_COUNT), nValue);
    // With price boxes SetPrice would overwrite the unit price the player typed, so the total is
    // pushed just in the sell and buy modes.
    if (!HasPriceBoxes())
        SetPrice(TotalFor(nValue));
}

int cItemSeparate::ReadCount() const
{
    const cEditBox* pBox = GetBox(BOX_COUNT);
    return pBox != nullptr ? ParseCount(pBox->GetText()) : 0;
}

// The rewrite also normalises the text: "0012" comes back as "12" and "0" as an empty box.
void cItemSeparate::OnCountChanged(UI::UIEventMng*, void* pText)
{
    if (pText != nullptr)
        SetCount(ParseCount(static_cast<const wchar_t*>(pText)), true);
}

void cItemSeparate::SetPrice(const sMONEY& kAmount)
{
    if (m_nDisplayKind == kDisplayCurrency) {
        if (HasFields()) {
            for (int i = 0; i < kFieldCount; ++i)
                NumericEditField::Write(m_ahField[static_cast<size_t>(i)], kAmount.aExtra[i]);
            // The unit price is stored just on the branches that fill inputs. When the money
            // widget shows a total, m_kUnitPrice must stay as it is, or the next TotalFor would
            // multiply a total again.
            m_kUnitPrice = kAmount;
        } else if (m_pMoney != nullptr) {
            m_pMoney->SetMultiCurrency(kAmount, &m_kItem);
        }
        return;
    }
    if (HasPriceBoxes()) {
        WriteBox(GetBox(BOX_TERA), kAmount.nTera);
        WriteBox(GetBox(BOX_MEGA), kAmount.nMega);
        WriteBox(GetBox(BOX_BIT), kAmount.nBit);
        m_kUnitPrice = kAmount;
    } else if (m_pMoney != nullptr) {
        m_pMoney->SetMoney(kAmount);
    }
}

sMONEY cItemSeparate::ReadPrice() const
{
    sMONEY kPrice;
    // The tera box stands for all three: mega and bit are used without a check, so a mode that
    // creates the first must create the others.
    if (const cEditBox* pTera = GetBox(BOX_TERA)) {
        kPrice.AddTera(ParseCount(pTera->GetText()));
        kPrice.AddMega(ParseCount(GetBox(BOX_MEGA)->GetText()));
        kPrice.AddBit(ParseCount(GetBox(BOX_BIT)->GetText()));
    }
    // The native fields add their counters to whatever the boxes gave; AddExtra takes the counter
    // index from 0 to 3.
    if (m_nDisplayKind == kDisplayCurrency && HasFields()) {
        for (int i = 0; i < kFieldCount; ++i)
            kPrice.AddExtra(i, NumericEditField::Read(m_ahField[static_cast<size_t>(i)]));
    }
    return kPrice;
}

void cItemSeparate::Confirm()
{
    if (HasPriceBoxes()) {
        const sMONEY kPrice = ReadPrice();
        // In the multi-currency kind the price lives in the secondary counters: typed only into the
        // native fields it is not zero, though tera, mega and bit are.
        const bool bZero =
            m_nDisplayKind == kDisplayCurrency
                ? std::all_of(std::begin(kPrice.aExtra), std::end(kPrice.aExtra), [](int32_t n) { return n == 0; })
                : kPrice.GetTotal() == 0;
        if (bZero) {
            PrintMessageByCode(kMessageZeroPrice);
            return;
        }
    }
    const int nCount = ReadCount();
    if (nCount == 0) {
        PrintMessageByCode(kMessageZeroCount);
        return;
    }
    // The id and the chosen count are packed together into the item copy. This has to precede the
    // events, because their receivers get the count from m_kItem.
    m_kItem.m_nType = cItemData::PackType(m_kItem.GetId(), static_cast<uint32_t>(nCount));
    if (GetOwnerType() == WT_STORE && m_nMode == MODE_BUY)
        FireGameEvent(GE_STORE_BUY_ITEM, &m_kItem);
    else if (GetOwnerType() == WT_PERSON_STORE)
        NotifyPersonStore();
    // Closing comes last, since the events above work on this dialog's item and inputs.
    Close(true);
}

void cItemSeparate::NotifyPersonStore()
{
    if (m_nMode == MODE_REGISTER_SALE) {
        // The event carries the address of a local struct, which is valid just for the duration of
        // the call.
        sPERSON_STORE_ADD_ITEM kAdd{m_kItem, static_cast<uint64_t>(ReadPrice().GetTotal())};
        FireGameEvent(GE_PERSON_STORE_ADD_ITEM, &kAdd);
    } else if (m_nMode == MODE_BUY) {
        FireGameEvent(GE_PERSON_STORE_BUY_ITEM, &m_kItem);
    }
}

int cItemSeparate::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return 0;
    const auto Clicked = [this](int nButton) { return OwnerBoundDialog::IsClicked(GetButton(nButton)); };
    if (Clicked(BUTTON_OK)) {
        // Confirm may close the dialog, so the pass ends here without touching the boxes or the
        // tooltip.
        Confirm();
        return nResult;
    }
    if (Clicked(BUTTON_CLOSE)) {
        CloseByButton();
        return nResult;
    }
    // Each step starts from the text in the box, so a typed 7 becomes 6 or 8. SetCount does the
    // capping: with a maximum of 0, even the to-min button leaves the box empty.
    if (Clicked(BUTTON_MINUS))
        SetCount(ReadCount() - 1);
    else if (Clicked(BUTTON_PLUS))
        SetCount(ReadCount() + 1);
    else if (Clicked(BUTTON_TO_MIN))
        SetCount(1);
    else if (Clicked(BUTTON_TO_MAX))
        SetCount(m_nMaxCount);

    for (const std::unique_ptr<cEditBox>& pBox : m_apBox) {
        if (pBox != nullptr)
            pBox->Update_ForMouse(0, 0);
    }
    ShowItemTooltip();
    return nResult;
}

void cItemSeparate::ShowItemTooltip()
{
    if (g_pCursor == nullptr || g_pTooltipMng == nullptr || g_pTooltipMng->GetTooltip() == nullptr)
        return;
    const CsPoint kMouse = g_pCursor->GetPos();
    // The icon rectangle is relative to the window, so the mouse position is converted before the
    // hit test.
    const CsPoint kLocal = MousePosToWindowPos(kMouse.x, kMouse.y);
    CsRect kIcon;
    kIcon.SetPosSize(kIconX, kIconY, kIconSize, kIconSize);
    if (!kIcon.PtInRect(kLocal.x, kLocal.y))
        return;
    // The count goes into a separate member copy: m_kItem stays unchanged until Confirm, and a
    // local would be gone while the tooltip still points to it.
    m_kTooltipItem = m_kItem;
    m_kTooltipItem.m_nType = cItemData::PackType(m_kItem.GetId(), static_cast<uint32_t>(ReadCount()));
    const CsPoint kRoot = GetRootClient();
    g_pTooltipMng->GetTooltip()->SetTooltip(kRoot.x + kIconX, kRoot.y + kIconY, kIconSize, kIconSize, kTooltipWidth,
                                            cTooltip::KIND_ITEM, static_cast<int>(m_kItem.GetId()), 0, kWindowType, 0,
                                            0, 0, 0, 0, &m_kTooltipItem);
}

void cItemSeparate::Render()
{
    if (!IsShowWindow())
        return;
    // Later parts cover earlier ones, so the script's background has to come first.
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    if (g_pIcon != nullptr)
        g_pIcon->RenderItem(&m_kItem, kRoot.x + kIconX, kRoot.y + kIconY, true);
    if (m_pNameLines != nullptr)
        m_pNameLines->Render(kRoot.x + kNameX, kRoot.y + kNameY, kNameGap, cText::ALIGN_LEFT);
    // In kind 4 the widget draws its 200-wide box 55 pixels left of the given x, so 172 places it
    // from 117 to 317 inside the 322-wide dialog. Otherwise the 144-wide box runs from 154 to 298.
    if (m_pMoney != nullptr)
        m_pMoney->Render(kRoot.x + (m_nDisplayKind == kDisplayCurrency ? 172 : 154), kRoot.y + kMoneyY);
    for (const std::unique_ptr<cEditBox>& pBox : m_apBox) {
        if (pBox != nullptr)
            pBox->Render();
    }
}

void cItemSeparate::ResetDevice()
{
    if (!IsShowWindow())
        return;
    ResetDeviceScript();
    if (m_pNameLines != nullptr)
        m_pNameLines->ResetDevice();
    if (m_pMoney != nullptr)
        m_pMoney->ResetDevice();
    // The boxes read their parent's place only when asked: they follow the re-anchored dialog here.
    for (const std::unique_ptr<cEditBox>& pBox : m_apBox) {
        if (pBox != nullptr)
            pBox->ResetDevice();
    }
}
