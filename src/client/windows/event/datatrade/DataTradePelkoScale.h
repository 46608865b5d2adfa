#pragma once
// The size exchange page of the data trade centre (window type 155, "DataTradePelkoScale", trade type 0):
// the page base with, under each side, the partner's height, its scale in percent and its hatch level in
// the UI text "DATA_TRADE_SCALE_INFO" ("#PelkoHeight#", "#PelkoScale#", "#PelkoHatchLV#"). A result
// refreshes both texts and blinks them (hidden five times in two seconds). The data trade model opens it.

#include "client/network/port/WindowTypes.h"
#include "client/windows/event/datatrade/DataTradeBase.h"

#include <array>

class cText;

class DataTradePelkoScale : public DataTradeBase
{
public:
    static constexpr int kWindowType = WT_DATA_TRADE_SCALE;
    static constexpr CsPoint kInfoAt{16, 140}; // from a side's rectangle

    // What a side shows of a partner.
    struct sSIZE_VALUES
    {
        int nHeight = 0;
        int nScale = 0; // percent
        int nHatchLevel = 0;
    };

    DataTradePelkoScale();

    // --- cBaseWindow ---
    bool BindContents() override; // the base, then notifications 8 and 9
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Render() override; // the information texts hidden while blinking, then the base

    // --- the page base ---
    void SetSide(int nSide, stDataTradeInfo* pSource) override;
    void ClearSide(int nSide, stDataTradeInfo* pSource) override;
    void Layout() override;
    void OnResult(ContentsStream& kStream) override;

    // 8 the result, 9 send the request.
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // The values of a partner with the model record of the model id; false without the record.
    static bool GetSizeValues(const sCHAR_INFO& kPartner, int nModelID, sSIZE_VALUES& kValues);
    // The information text of a side (ENTRY_LEFT or ENTRY_RIGHT); null otherwise.
    cText* GetInfoText(int nSide) const;

private:
    // The side's information text shows the values.
    void ShowInfo(int nSide, const sSIZE_VALUES& kValues);
    // The side's text from its partner; false (unchanged) without a partner or model record.
    bool RefreshInfo(int nSide);

    ContentsBinding<DataTradeContents> m_kPageContents;
    std::array<cText*, 2> m_apInfo{}; // left, right; the script's
};
