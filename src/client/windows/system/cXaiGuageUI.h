#pragma once
// The X-gauge window (type 7, "XaiGuageWindow"): the tamer's X-gauge as a bar with its value and, beside
// it, five crystal cells above the quick slots. It observes the X model (content 40), which opens it
// when the server reports a maximum and closes (deletes) it when the maximum is 0. A click on an empty
// crystal asks the server to charge one (packet 16030), a click on a full one to use one (16031); a
// click the values refuse sends and prints nothing. Over the crystals a tooltip names the gauge a
// crystal costs; elsewhere the window lets the mouse through.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/shell/event/UIEventMng.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cString.h"

#include <array>
#include <cstdint>

class CMainFrameContents;
class cGridListBox;
class cUI_ProgressBar;

class cXaiGuageUI : public cBaseWindow, public IUIContentObserver<CMainFrameContents>
{
public:
    static constexpr int kWindowType = WT_XAI_GAUGE;
    static constexpr const char* kWindowName = "XaiGuageWindow";
    static constexpr int kX = 397;
    static constexpr int kY = 600;
    static constexpr int kExtraBarY = 556;  // while the extra quick-slot bar is shown
    static constexpr int kWidth = 376;
    static constexpr int kHeight = 20;
    static constexpr int kCrystals = 5;
    static constexpr CsPoint kRowPos{215, 0};
    static constexpr CsPoint kRowSize{130, 30};
    static constexpr int kCellSize = 20;
    static constexpr int kCellGap = 5;
    static constexpr int kTooltipPointSize = 9;

    // One crystal cell: its two pictures (elements of the cell's line) and whether it shows empty.
    struct sCRYSTAL
    {
        cString::sSPRITE* pEmpty = nullptr;
        cString::sSPRITE* pFull = nullptr;
        bool bEmpty = true;
    };

    cXaiGuageUI();

    // --- cBaseWindow ---
    bool BindContents() override;  // notifications 0, 1 and 2 of content 40
    void CloseInternal() override;
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* /*pfElapsed*/) override {}
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void PlayOpenSound() override {}
    void PlayCloseSound() override {}

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // A click on crystal cell i: charge when it shows empty, else use.
    void OnCrystalClick(int nIndex);
    // What a crystal costs in gauge points (the base table's; 0 without it).
    static uint32_t GetCrystalCost();

    cUI_ProgressBar* GetGauge() const { return m_pGauge; }
    cGridListBox* GetCrystalRow() const { return m_pRow; }
    const sCRYSTAL& GetCrystal(int i) const { return m_aCrystal[static_cast<size_t>(i)]; }
    bool IsCellEnabled(int i) const;

private:
    void OnCellClick(UI::UIEventMng* pSender, void* pArgument);
    void SetMaximum(uint32_t nMaxGauge, uint16_t nMaxCrystals);
    void SetValues(uint32_t nGauge, uint16_t nCrystals);
    void PlaceForExtraBar(bool bShown);
    static bool IsExtraBarShown();

    ContentsBinding<CMainFrameContents> m_kContents;
    cUI_ProgressBar* m_pGauge = nullptr;  // owned by the control list
    cGridListBox* m_pRow = nullptr;
    std::array<sCRYSTAL, kCrystals> m_aCrystal{};
};
