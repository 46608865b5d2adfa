#pragma once
// What the rich-text code needs of the layers above the UI library: the player's names for the name codes
// of data-table texts, and the money display of a money element (the windows' money widget). The
// application installs its implementation (SetRichTextHost); tests install the recording fake. By default
// there is no such character (the name code is left in the text as it stands) and no money display (no
// money element is appended). Main thread only.

#include <cstdint>
#include <vector>

class cWindow;
class CUSTOMDATA;

namespace UI {

// What a money element asks its display to show: an amount in one of the display kinds 0-3, or (the
// currency form) parts of the four secondary counters, each with its currency item.
struct sMONEY_DISPLAY
{
    // --- the amount form ---
    int nKind = 0;          // the display kind; in the currency form the exchange key
    int64_t nAmount = 0;    // in bits
    float afColor[3] = {};  // r, g, b
    int nAlign = 0;         // 2: right-aligned
    int nPointSize = 0;
    uint8_t bBox = 0;       // 1: the background box
    CUSTOMDATA* pUserData = nullptr;  // handed to the display, which owns it from then on
    int nIconItem = 0;      // kind 3: the item whose icon follows the total; 0 the event icon
    // --- the currency form ---
    // The display takes its four counters from the first four parts; every position i (of both lists)
    // whose part or item is not 0 sets display part i + 1 with kItems[i].
    bool bCurrency = false;
    std::vector<int32_t> kParts;
    std::vector<int32_t> kItems;
    // --- answered ---
    int nWidth = 0;
    int nHeight = 0;
    // The currency form: the display's width after each part set, in position order.
    std::vector<int> kPartWidths;
};

class IRichTextHost
{
public:
    virtual ~IRichTextHost() = default;

    // The name of the player's tamer / partner; null or empty: no such character.
    virtual const wchar_t* GetTamerName();
    virtual const wchar_t* GetPartnerName();
    // Makes the money display a money element owns (it draws at its position with Render, a cWindow
    // operation) and answers its size; null: no display (the default).
    virtual cWindow* CreateMoneyDisplay(sMONEY_DISPLAY& kDisplay);
};

// The installed implementation, or the do-nothing one when none is installed.
IRichTextHost& GetRichTextHost();
// Installs an implementation (null restores the do-nothing one) and returns the one it replaces (or null).
IRichTextHost* SetRichTextHost(IRichTextHost* pHooks);

} // namespace UI
