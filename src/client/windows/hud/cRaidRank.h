#pragma once
// The raid ranking (window type 128, "RaidRank"): the cumulative damage ranking the game server sends
// in packet 1604, one line per ranked player (rank, tamer, partner, value) in the server's order and
// colour. It has no model: the packet's handler opens it through the window service and writes the lines
// through the windows port (ResetLines, then AddLine per line). The close button and Esc close it; the title strip drags it.

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"

#include <string>

class cButton;

class cRaidRank : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_RAID_RANK;
    static constexpr int kWidth = 398;
    static constexpr int kHeight = 258;
    static constexpr int kTitleStripHeight = 28;
    static constexpr int kFirstLineY = 58;
    static constexpr int kLinePitch = 17;
    static constexpr int kHeaderY = 41;
    static constexpr int kColumnX[4] = {24, 95, 204, 324}; // rank, tamer, partner, value (centres)
    static constexpr int kHeaderTextCount = 5;             // the title and the four column headers

    cRaidRank() = default;
    ~cRaidRank() override { DeleteScript(); }

    // Deletes every text of the window, then adds the title and the four column headers.
    void ResetLines();
    // The four texts of line nLine (from 0) in the colour.
    void AddLine(int nLine, int nRank, const std::wstring& strTamer, const std::wstring& strPartner, int nValue,
                 float r, float g, float b);
    int GetLineCount() const { return m_nLineCount; } // lines added since the last ResetLines

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float*) override { UpdateMoveWindow(); }
    int Update_ForMouse() override;
    void Render() override { RenderScript(); }
    void ResetDevice() override { ResetDeviceScript(); }
    bool OnEscape() override; // as the close button; the key is used

    cButton* GetCloseButton() const { return m_pClose; }

private:
    void AddHeaderTexts();
    void AddCentredText(const wchar_t* szText, int x, int y, int nSize, float r, float g, float b, bool bSecondFont);

    cButton* m_pClose = nullptr;
    int m_nLineCount = 0;
};
