#pragma once
// The enchant exchange page of the data trade centre (window type 156, "DataTradePelkoUpgrade", trade
// type 1): the page base with, under each side, the labels AT, DE, CR and EV and the partner's four
// enchant values (entries 0, 1, 2 and 4 of its second enchant array) drawn as cells of icon sheet 36; an
// empty side shows cell 0. The values are hidden while the page blinks after a result.

#include "client/network/port/WindowTypes.h"
#include "client/windows/event/datatrade/DataTradeBase.h"

#include <array>

class cText;

class DataTradePelkoUpgrade : public DataTradeBase
{
public:
    static constexpr int kWindowType = WT_DATA_TRADE_UPGRADE;
    static constexpr int kValueSheet = 36;
    static constexpr int kValueCount = 4;           // AT, DE, CR, EV
    static constexpr CsPoint kValueAt{45, -1};      // from a label

    DataTradePelkoUpgrade();

    // --- cBaseWindow ---
    bool BindContents() override; // the base, then notifications 10 and 11
    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;
    void Render() override; // the base, then the values unless blinking

    // --- the page base ---
    void OnResult(ContentsStream& kStream) override; // blink

    // 10 the result, 11 send the request.
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // The four values a side shows (0 for an empty side); side 0 left, 1 right.
    std::array<int, kValueCount> GetShownValues(int nSide);
    // The label of value v (0..3) of a side; null before Create.
    cText* GetLabel(int nSide, int v) const { return m_apLabel[static_cast<size_t>(nSide * kValueCount + v)]; }

private:
    ContentsBinding<DataTradeContents> m_kPageContents;
    std::array<cText*, 2 * kValueCount> m_apLabel{}; // the script's
    std::array<const sCHAR_INFO*, 2> m_apDrawn{};     // the partners last drawn, left and right
};
