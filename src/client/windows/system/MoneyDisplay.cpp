/*
 * Creates a money widget from a display request and writes the resulting sizes back into that
 * request. One branch builds a multi-part currency display, the other a single amount; both end by
 * reporting the final width and height.
 */
#include "client/windows/system/MoneyDisplay.h"

#include "client/windows/system/cMoneyIF.h"

#include <algorithm>

cMoneyIF* MakeMoneyDisplay(UI::sMONEY_DISPLAY& kDisplay)
{
    cMoneyIF* pMoney = new cMoneyIF;
    kDisplay.kPartWidths.clear();
    if (kDisplay.bCurrency) {
        pMoney->InitMultiCurrencyEmpty(kDisplay.nKind);
        sMONEY kAmount;
        for (size_t i = 0; i < std::size(kAmount.aExtra) && i < kDisplay.kParts.size(); ++i)
            kAmount.aExtra[i] = kDisplay.kParts[i];
        const size_t nPositions = std::min(kDisplay.kParts.size(), kDisplay.kItems.size());
        for (size_t i = 0; i < nPositions; ++i) {
            // Skipped positions add no width, so the width list can be shorter than the parts:
            // parts 5, 0, 7 with all items 0 set positions 1 and 3 and give two widths.
            if (kDisplay.kParts[i] == 0 && kDisplay.kItems[i] == 0)
                continue;
            pMoney->AddCurrencyPart(kAmount, static_cast<int>(i) + 1, kDisplay.kItems[i]);
            kDisplay.kPartWidths.push_back(pMoney->GetWidth());
        }
    } else {
        sMONEY kAmount;
        kAmount.Set(static_cast<uint64_t>(kDisplay.nAmount));
        pMoney->InitWithItem(kDisplay.nIconItem, kDisplay.nKind, kAmount, kDisplay.bBox != 0, kDisplay.afColor[0],
                             kDisplay.afColor[1], kDisplay.afColor[2], kDisplay.nAlign, kDisplay.nPointSize);
        pMoney->SetUserData(kDisplay.pUserData);
    }
    kDisplay.nWidth = pMoney->GetWidth();
    kDisplay.nHeight = pMoney->GetHeight();
    return pMoney;
}
