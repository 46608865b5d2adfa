/*
 * Turns an amount into a prepared line of texts and icons, and draws that line, optionally over a
 * box. The Init calls store the look, start a fresh line and, except for the empty form or a null
 * item, pass the amount to SetMoney or SetMultiCurrency. Those compare it with the stored amount
 * and, on a difference, clear the line, append the parts for the display kind and set the
 * control's size from fixed widths. Drawing reuses the finished line, so a changed colour or icon
 * item needs a new build to show. The sprites are static and must be created before lines are
 * built.
 */
#include "client/windows/system/cMoneyIF.h"

#include "client/table/CsItemMng.h"
#include "client/table/cItemData.h"
#include "client/ui/CFont.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <string>

namespace {

struct sSHARED_SPRITE_ROW
{
    const char* pcTexture;
    int nWidth;
    int nHeight;
};
// The rows are indexed by eSHARED_SPRITE and must keep its order; the assertion below checks their
// number, not their order. The two boxes share one texture at different widths.
constexpr sSHARED_SPRITE_ROW kSharedSprites[] = {
    {"Money\\Money_Box.tga", 144, 20}, {"Money\\Money_Box.tga", 200, 20}, {"Money\\Money_Bit.tga", 12, 12},
    {"Money\\Money_Mega.tga", 12, 12}, {"Money\\Money_Tera.tga", 12, 12}, {"Money\\Event_Bit.tga", 12, 12},
};
static_assert(std::size(kSharedSprites) == cMoneyIF::SPRITE_COUNT);

// Owned here through raw pointers; an entry is null before CreateSharedSprites and after
// DeleteSharedSprites.
std::array<cSprite*, cMoneyIF::SPRITE_COUNT> s_apShared = {};

// The gaps after a number and after an icon.
constexpr int kNumberGap = 2;
constexpr int kIconGap = 5;
constexpr int kUnitIconSize = 12;
constexpr int kCurrencyIconSize = 16;
constexpr int kItemIconKind = 1;
// Widths the builder counts, whatever the texts measure.
constexpr int kBreakdownTeraWidth = 144;
constexpr int kBreakdownMegaWidth = 92;
constexpr int kPartWidth = 46;
// 52 + 46 + 46 = 144, so a units line with all three parts reports the same width as a full
// breakdown.
constexpr int kUnitsTeraWidth = 52;
// The right-aligned line ends 6 pixels inside the 144-wide box and stands 5 below its top; the currency
// box reaches 55 pixels further left.
constexpr int kRightEdge = 138;
constexpr int kRightTop = 5;
// The 200-wide box then spans x - 55 to x + 145, so its right end nearly matches the 144-wide box
// and the same right edge serves both.
constexpr int kCurrencyBoxShift = 55;

} // namespace

void cMoneyIF::CreateSharedSprites()
{
    for (int i = 0; i < SPRITE_COUNT; ++i) {
        // Existing sprites are kept, so a repeated call neither leaks nor replaces a sprite that
        // lines already refer to.
        if (s_apShared[i] != nullptr)
            continue;
        const sSHARED_SPRITE_ROW& kRow = kSharedSprites[i];
        s_apShared[i] = new cSprite;
        s_apShared[i]->Init(nullptr, 0, 0, kRow.nWidth, kRow.nHeight, kRow.pcTexture, true, 1.0f, 1.0f, 1.0f);
    }
}

void cMoneyIF::DeleteSharedSprites()
{
    // Iterates by reference so that the array entries themselves become null, which lets
    // CreateSharedSprites fill them again.
    for (cSprite*& pSprite : s_apShared) {
        delete pSprite;
        pSprite = nullptr;
    }
}

cSprite* cMoneyIF::GetSharedSprite(int nSprite)
{
    if (nSprite < 0 || nSprite >= SPRITE_COUNT)
        return nullptr;
    return s_apShared[static_cast<size_t>(nSprite)];
}

// The stored amount survives: SetMoney with the same units would return early and leave no line,
// while an Init resets the amount and builds again.
void cMoneyIF::Delete()
{
    m_nIconItem = 0;
    m_pLine.reset();
}

void cMoneyIF::Render()
{
    if (IsVisible())
        Render(m_ptClient.x, m_ptClient.y);
}

void cMoneyIF::ResetDevice()
{
    cWindow::ResetDevice();
    if (m_pLine != nullptr)
        m_pLine->ResetDevice();
}

void cMoneyIF::Store(int nKind, bool bBox, float r, float g, float b, int nAlign, int nPointSize)
{
    m_nKind = nKind;
    m_bBox = bBox ? 1 : 0;
    m_afColor[0] = r;
    m_afColor[1] = g;
    m_afColor[2] = b;
    m_nAlign = nAlign;
    m_nPointSize = nPointSize;
}

void cMoneyIF::NewLine()
{
    m_pLine.reset();
    m_pLine = std::make_unique<cString>();
    // Makes the following SetMoney see a difference even for an amount of zero; without it a zero
    // amount could equal the stored one and the line would stay empty.
    m_kMoney.SetUnset();
}

void cMoneyIF::Init(int nKind, const sMONEY& kAmount, bool bBox, float r, float g, float b, int nAlign,
                    int nPointSize)
{
    Store(nKind, bBox, r, g, b, nAlign, nPointSize);
    NewLine();
    SetMoney(kAmount);
}

void cMoneyIF::InitWithItem(int nIconItem, int nKind, const sMONEY& kAmount, bool bBox, float r, float g, float b,
                            int nAlign, int nPointSize)
{
    // Has to be set before Init, which builds at once and reads the icon item in BuildTotal.
    m_nIconItem = nIconItem;
    Init(nKind, kAmount, bBox, r, g, b, nAlign, nPointSize);
}

void cMoneyIF::InitMultiCurrency(int nKind, const sMONEY& kAmount, const cItemData* pItem, int nExchangeKey, bool bBox,
                                 float r, float g, float b, int nAlign, int nPointSize)
{
    Store(nKind, bBox, r, g, b, nAlign, nPointSize);
    // Has to be set before SetMultiCurrency, which looks the exchange record up by this key.
    m_nExchangeKey = nExchangeKey;
    NewLine();
    if (pItem != nullptr)
        SetMultiCurrency(kAmount, pItem);
}

void cMoneyIF::InitMultiCurrencyEmpty(int nExchangeKey)
{
    Store(DISPLAY_CURRENCY, true, 0.98f, 0.98f, 0.98f, kAlignRight, 8);
    m_nExchangeKey = nExchangeKey;
    NewLine();
}

void cMoneyIF::SetMoney(const sMONEY& kAmount)
{
    // An equal amount costs nothing, so callers may pass it repeatedly. It also means that
    // SetColor or SetIconItem followed by the same amount changes nothing on screen.
    if (kAmount.nTera == m_kMoney.nTera && kAmount.nMega == m_kMoney.nMega && kAmount.nBit == m_kMoney.nBit)
        return;
    m_kMoney = kAmount;
    Rebuild();
}

void cMoneyIF::SetMultiCurrency(const sMONEY& kAmount, const cItemData* pItem)
{
    if (m_nKind != DISPLAY_CURRENCY)
        return;
    if (std::equal(std::begin(kAmount.aExtra), std::end(kAmount.aExtra), std::begin(m_kMoney.aExtra)))
        return;
    // Stored before the parts are appended, because AppendCurrency reads its numbers from
    // m_kMoney.
    m_kMoney = kAmount;
    const CsItemMng::sEXCHANGE* pExchange = nullptr;
    if (g_pItemMng != nullptr && pItem != nullptr)
        pExchange = g_pItemMng->FindExchange(m_nExchangeKey, static_cast<int32_t>(pItem->GetId()));
    // Clearing does not depend on the lookup: without a record the old price disappears and the
    // size becomes 0 by 20.
    Emptied();
    if (pExchange != nullptr) {
        for (int nCounter = 1; nCounter <= 4; ++nCounter) {
            // Despite its name, the aCount entry is used as the currency's item id, and 0 marks an
            // unused counter. With counters 1 and 3 set, two parts are appended and the width is
            // 92.
            const int32_t nCurrency = pExchange->aCount[nCounter - 1];
            if (nCurrency != 0)
                AppendCurrency(nCounter, nCurrency);
        }
    }
    Measured();
}

// Parts accumulate over calls: two valid ones in kind 4 give a width of 92. Earlier parts keep the
// text they were built with, even if a later call passes another amount.
void cMoneyIF::AddCurrencyPart(const sMONEY& kAmount, int nCounter, int nCurrencyItem)
{
    m_kMoney = kAmount;
    if (nCounter >= 1 && nCounter <= 4)
        AppendCurrency(nCounter, nCurrencyItem);
    Measured();
}

// Creates the line again if Delete freed it. The width must restart at 0, because BuildUnits and
// AppendCurrency add to it.
void cMoneyIF::Emptied()
{
    if (m_pLine == nullptr)
        m_pLine = std::make_unique<cString>();
    m_pLine->Delete();
    m_nWidth = 0;
    m_nHeight = kLineHeight;
}

void cMoneyIF::Measured()
{
    SetSize(m_nWidth, m_nHeight);
}

// In kind 4 this leaves the line empty, so a SetMoney with different units clears a multi-currency
// price.
void cMoneyIF::Rebuild()
{
    Emptied();
    switch (m_nKind) {
    case DISPLAY_BREAKDOWN: BuildBreakdown(); break;
    case DISPLAY_UNITS: BuildUnits(); break;
    case DISPLAY_TOTAL_ITEM:
    case DISPLAY_TOTAL_ICON: BuildTotal(); break;
    default: break;  // kind 4 fills its line from the currency counters; others build nothing
    }
    Measured();
}

void cMoneyIF::AppendNumber(const wchar_t* pText)
{
    cText::sTEXTINFO kInfo;
    // Colour and point size are taken from the members at this moment, so they have to be stored
    // before a build.
    kInfo.Init(CFont::GetSecondFont(), m_nPointSize, m_afColor[0], m_afColor[1], m_afColor[2]);
    kInfo.SetText(pText);
    m_pLine->AddText(&kInfo);
    m_pLine->TailAddSizeX(kNumberGap);
}

void cMoneyIF::AppendUnitIcon(int nSprite, bool bWiden)
{
    // The vertical offset grows with the text by integer division: 8 points give 0, 12 points give
    // 1.
    m_pLine->AddSprite(s_apShared[static_cast<size_t>(nSprite)], 0, m_nPointSize / 6 - 1);
    if (bWiden)
        m_pLine->TailAddSizeX(kIconGap);
}

// Units below the leading one are padded to three digits: 1 tera, 5 mega, 20 bit reads "1", "005",
// "020", and 5 mega alone reads "5", "000". An amount of zero takes the middle branch and shows
// "0" with the bit icon.
void cMoneyIF::BuildBreakdown()
{
    wchar_t szText[16];
    const auto Number = [&](const wchar_t* pcFormat, int32_t nValue) {
        std::swprintf(szText, std::size(szText), pcFormat, nValue);
        AppendNumber(szText);
    };
    if (m_kMoney.nTera > 0) {
        Number(L"%d", m_kMoney.nTera);
        AppendUnitIcon(SPRITE_TERA);
        Number(L"%.3d", m_kMoney.nMega);
        AppendUnitIcon(SPRITE_MEGA);
        Number(L"%.3d", m_kMoney.nBit);
        m_nWidth = kBreakdownTeraWidth;
    } else if (m_kMoney.nMega <= 0) {
        Number(L"%d", m_kMoney.nBit);
        m_nWidth = kPartWidth;
    } else {
        Number(L"%d", m_kMoney.nMega);
        AppendUnitIcon(SPRITE_MEGA);
        Number(L"%.3d", m_kMoney.nBit);
        m_nWidth = kBreakdownMegaWidth;
    }
    // The closing bit icon takes no gap after it.
    AppendUnitIcon(SPRITE_BIT, false);
}

void cMoneyIF::BuildUnits()
{
    wchar_t szText[16];
    const auto Part = [&](int32_t nValue, int nSprite, int nWidth) {
        std::swprintf(szText, std::size(szText), L"%d", nValue);
        AppendNumber(szText);
        AppendUnitIcon(nSprite);
        m_nWidth += nWidth;
    };
    if (m_kMoney.nTera > 0)
        Part(m_kMoney.nTera, SPRITE_TERA, kUnitsTeraWidth);
    if (m_kMoney.nMega > 0)
        Part(m_kMoney.nMega, SPRITE_MEGA, kPartWidth);
    // A width still at 0 means no part was added, so a zero amount shows "0" bit. 1 tera and 20
    // bit skip the mega part and count 52 + 46 = 98.
    if (m_kMoney.nBit > 0 || m_nWidth == 0)
        Part(m_kMoney.nBit, SPRITE_BIT, kPartWidth);
}

void cMoneyIF::BuildTotal()
{
    // An unsigned 64-bit number can have 20 digits, more than the 16-character buffers of the
    // other builders hold, hence the string.
    AppendNumber(std::to_wstring(static_cast<uint64_t>(m_kMoney.GetTotal())).c_str());
    const int nOffsetY = m_nPointSize / 6 - 1;
    if (m_nKind == DISPLAY_TOTAL_ITEM)
        m_pLine->AddIcon(kUnitIconSize, kUnitIconSize, kItemIconKind, kTotalIconItem, 1, 0, nOffsetY);
    else if (m_nIconItem != 0)
        m_pLine->AddIcon(kUnitIconSize, kUnitIconSize, kItemIconKind, m_nIconItem, 1, 0, nOffsetY);
    else
        m_pLine->AddSprite(s_apShared[SPRITE_EVENT], 0, nOffsetY);
    m_pLine->TailAddSizeX(kIconGap);
    m_nWidth = kPartWidth;
}

// The counter runs from 1 to 4 and is not checked here; both callers keep it in range before it
// indexes aExtra.
void cMoneyIF::AppendCurrency(int nCounter, int nCurrencyItem)
{
    if (m_nKind != DISPLAY_CURRENCY || m_pLine == nullptr)
        return;
    wchar_t szText[16];
    std::swprintf(szText, std::size(szText), L"%d", m_kMoney.aExtra[nCounter - 1]);
    AppendNumber(szText);
    // At 8 points the offset is 8 / 8 - 4 = -3, which allows for the icon being taller than the
    // text.
    m_pLine->AddIcon(kCurrencyIconSize, kCurrencyIconSize, kItemIconKind, nCurrencyItem, 1, 0, m_nPointSize / 8 - 4);
    m_pLine->TailAddSizeX(kIconGap);
    m_nWidth += kPartWidth;
    m_nHeight = kLineHeight;
}

void cMoneyIF::Render(int x, int y)
{
    if (m_bBox == 1) {
        if (m_nKind == DISPLAY_CURRENCY) {
            if (cSprite* pBox = s_apShared[SPRITE_BOX_CURRENCY])
                pBox->RenderAt(x - kCurrencyBoxShift, y);
        } else if (cSprite* pBox = s_apShared[SPRITE_BOX]) {
            pBox->RenderAt(x, y);
        }
    }
    // The icons are shared: each widget gives them its size before its line draws.
    const int nIconSize = m_nPointSize + 3;
    for (int nSprite : {SPRITE_BIT, SPRITE_MEGA, SPRITE_TERA, SPRITE_EVENT}) {
        if (cSprite* pIcon = s_apShared[static_cast<size_t>(nSprite)])
            pIcon->SetSize(nIconSize, nIconSize);
    }
    if (m_pLine == nullptr)
        return;
    // Right alignment hangs the line from the box's right end, so longer numbers grow to the left;
    // other alignments start at the given point.
    if (m_nAlign == kAlignRight)
        m_pLine->RenderAlign(x + kRightEdge, y + kRightTop, kAlignRight);
    else
        m_pLine->Render(x, y);
}

const cString::sICON* cMoneyIF::FindItemIconAt(const CsPoint& kPoint) const
{
    if (m_pLine == nullptr)
        return nullptr;
    for (const cString::sELEMENT* pElement : m_pLine->GetElements()) {
        const auto* pIcon = pElement->GetType() == cString::ICON ? static_cast<const cString::sICON*>(pElement)
                                                                   : nullptr;
        // Sprites are a different element type, so the unit icons and the event icon are not
        // found. If rectangles overlap, the first icon in line order wins.
        if (pIcon != nullptr && pIcon->m_nKind == kItemIconKind && pIcon->GetRect().PtInRect(kPoint))
            return pIcon;
    }
    return nullptr;
}

// Texts already in the line keep their colour; the new one appears once a different amount causes
// a build.
void cMoneyIF::SetColor(float r, float g, float b)
{
    m_afColor[0] = r;
    m_afColor[1] = g;
    m_afColor[2] = b;
}

void cMoneyIF::ChangeColor(float r, float g, float b)
{
    if (m_afColor[0] == r && m_afColor[1] == g && m_afColor[2] == b)
        return;
    SetColor(r, g, b);
}
