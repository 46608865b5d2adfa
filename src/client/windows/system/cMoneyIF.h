#pragma once
// The money widget: one line of numbers and small currency icons showing an amount (tera, mega, bit) or a
// price in up to four other currencies. Windows own one per money field; the rich text's money element
// wraps one. The line is built once when the shown amount changes and drawn every frame.
//
// Display kinds:
//   0 breakdown: the largest non-zero unit, the lower ones "%.3d", each with its icon (width 144 / 92 / 46)
//   1 each non-zero unit with its icon, bit also when nothing else was shown (52 tera, + 46 mega, + 46 bit)
//   2 the total in bit with the icon of item 5000 (46)
//   3 the total in bit with the icon of the icon item, or the event icon without one (46)
//   4 each secondary counter whose currency item is set, with that item's icon (46 per counter)
// Totals are shown as unsigned 64-bit numbers (their low 32 bits as a signed number would show amounts of
// 2^31 bits or more negative).
//
// The six sprites (two boxes, four unit icons) are shared by every widget: they live from the window
// manager's creation to its destruction (the manager's money-sprite part), and widgets must not draw
// outside that span. Each widget sizes the shared icons before its line draws.

#include "client/ui/IInterfaceHost.h"
#include "client/ui/cString.h"
#include "client/ui/cWindow.h"
#include "client/world/playerdata/sMONEY.h"

#include <memory>

class cItemData;
class cSprite;
struct sINTERFACE_PART_HANDLERS;

class cMoneyIF : public cWindow
{
public:
    // RegisterWindow's role: the window manager's part (handlers in SystemWindows.cpp).
    static constexpr int kInterfacePart = UI::PART_MONEY_SPRITES;
    static sINTERFACE_PART_HANDLERS PartHandlers();
    enum eDISPLAY : int {
        DISPLAY_BREAKDOWN = 0,
        DISPLAY_UNITS = 1,
        DISPLAY_TOTAL_ITEM = 2,
        DISPLAY_TOTAL_ICON = 3,
        DISPLAY_CURRENCY = 4,
    };
    enum eSHARED_SPRITE : int { SPRITE_BOX = 0, SPRITE_BOX_CURRENCY, SPRITE_BIT, SPRITE_MEGA, SPRITE_TERA, SPRITE_EVENT,
                                SPRITE_COUNT };
    static constexpr int kLineHeight = 20;
    static constexpr int kTotalIconItem = 5000;  // the icon of display kind 2
    static constexpr int kAlignRight = 2;

    cMoneyIF() = default;
    cMoneyIF(const cMoneyIF&) = delete;
    cMoneyIF& operator=(const cMoneyIF&) = delete;

    // --- cWindow's virtual operations ---
    int GetType() const override { return CT_MONEY; }
    void Delete() override;       // forgets the icon item, frees the line
    void Render() override;       // at the absolute position, when visible
    void ResetDevice() override;  // the control's, then the line's
    using cWindow::Init;

    // --- building; every Init builds (the stored units are set to -1 first) ---
    void Init(int nKind, const sMONEY& kAmount, bool bBox, float r, float g, float b, int nAlign, int nPointSize);
    void InitWithItem(int nIconItem, int nKind, const sMONEY& kAmount, bool bBox, float r, float g, float b,
                      int nAlign, int nPointSize);
    // Builds from the currency item's exchange record when pItem is given (SetMultiCurrency).
    void InitMultiCurrency(int nKind, const sMONEY& kAmount, const cItemData* pItem, int nExchangeKey, bool bBox,
                           float r, float g, float b, int nAlign, int nPointSize);
    // Kind 4, box on, right-aligned, 8 points, colour 0.98 grey; builds nothing (the parts come one by one
    // with AddCurrencyPart).
    void InitMultiCurrencyEmpty(int nExchangeKey);

    // Rebuilds when tera, mega or bit differ from the shown ones (the secondary counters are not compared).
    void SetMoney(const sMONEY& kAmount);
    // Kind 4 only: rebuilds when a secondary counter differs, from the exchange record of (exchange key,
    // the item's id); without a record the line stays empty.
    void SetMultiCurrency(const sMONEY& kAmount, const cItemData* pItem);
    // Stores the amount and, in kind 4, appends counter 1-4 with the currency item (no emptying first).
    void AddCurrencyPart(const sMONEY& kAmount, int nCounter, int nCurrencyItem);

    // Box, shared icon sizes, then the line (right-aligned: its right edge at x + 138, top at y + 5).
    void Render(int x, int y);

    void SetColor(float r, float g, float b);     // for the next build
    void ChangeColor(float r, float g, float b);  // the same, skipped when unchanged
    void SetIconItem(int nItemId) { m_nIconItem = nItemId; }  // for the next kind-3 build
    cString* GetText() const { return m_pLine.get(); }
    // The item icon of the line under the screen point (the total's icon in kinds 2 and 3, a currency's
    // in kind 4), or null. Icons are placed by the line's last drawing: ask after the widget was drawn.
    const cString::sICON* FindItemIconAt(const CsPoint& kPoint) const;

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetDisplayKind() const { return m_nKind; }
    const sMONEY& GetMoney() const { return m_kMoney; }
    bool HasBox() const { return m_bBox != 0; }
    void SetBox(bool bBox) { m_bBox = bBox ? 1 : 0; }
    int GetIconItem() const { return m_nIconItem; }
    int GetPointSize() const { return m_nPointSize; }

    // --- the shared sprites (the window manager's money-sprite part) ---
    static void CreateSharedSprites();
    static void DeleteSharedSprites();
    static cSprite* GetSharedSprite(int nSprite);  // null outside their life or out of range

private:
    void Store(int nKind, bool bBox, float r, float g, float b, int nAlign, int nPointSize);
    void NewLine();  // a fresh line, the shown units unset
    void Rebuild();
    void BuildBreakdown();
    void BuildUnits();
    void BuildTotal();
    void AppendCurrency(int nCounter, int nCurrencyItem);
    void AppendNumber(const wchar_t* pText);
    void AppendUnitIcon(int nSprite, bool bWiden = true);
    void Emptied();  // the line cleared, width 0, height 20
    void Measured(); // the control's size follows the counted width and height

    std::unique_ptr<cString> m_pLine; // owned
    uint8_t m_bBox = 0;
    int m_nAlign = 0;
    int m_nPointSize = 0;
    float m_afColor[3] = {};
    sMONEY m_kMoney;
    int m_nKind = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nIconItem = 0;
    int m_nExchangeKey = 0;
};
