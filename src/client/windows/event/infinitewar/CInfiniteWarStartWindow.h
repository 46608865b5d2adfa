#pragma once
// The infinite war's start window (type 167, "InfiniteWarStartWindow"), opened from the war NPC's talk
// menu: the NPC's stages one line each (stage, the monster's portrait and name, "???" and the secret
// portrait until revealed, the points a win or a loss brings), the next stage under its glow, the
// player's points, and the start and give-up buttons (disabled for a party member who does not lead and
// once every stage is revealed). 806 x 644, centred; a press on the top strip (700 x 48) drags it. Close,
// Esc and walking 500 units or more from the NPC close it through the stage model, which also refreshes
// its points (IWN_POINTS). Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cString.h"
#include "client/windows/event/infinitewar/CInfiniteWarContents.h"

#include <cstdint>
#include <map>
#include <string>

class cButton;
class cListBox;
class cSprite;

class CInfiniteWarStartWindow : public cBaseWindow, public IUIContentObserver<CInfiniteWarContents>
{
public:
    static constexpr int kWindowType = WT_INFINITE_WAR_START;
    static constexpr const char* kWindowName = "InfiniteWarStartWindow";
    static constexpr int kWidth = 806;
    static constexpr int kHeight = 644;
    static constexpr int kStripWidth = 700;
    static constexpr int kStripHeight = 48;

    enum eBUTTON : int { BUTTON_CLOSE, BUTTON_START, BUTTON_GIVEUP, BUTTON_COUNT };

    // One stage's line: what the glow, the portrait and the texts show.
    struct sROW
    {
        int32_t nStage = 0;
        cSprite* pGlow = nullptr;     // the line's
        cSprite* pPortrait = nullptr; // the line's
        std::string strPortrait;
        cString::sTEXT* pName = nullptr;
        cString::sTEXT* pWin = nullptr;  // null when the stage wins nothing
        cString::sTEXT* pLose = nullptr; // null when the stage loses nothing
    };

    CInfiniteWarStartWindow();
    ~CInfiniteWarStartWindow() override;

    // --- cBaseWindow ---
    bool BindContents() override; // content 37, notifications 0 and IWN_POINTS
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override; // built once
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    bool OnEscape() override; // closes through the model; the key is used either way

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // What a click on the button does; nothing without the model or while it is disabled.
    void PressButton(int nButton);
    cButton* GetButton(int nButton) const;
    const std::map<int32_t, sROW>& GetRows() const { return m_kRows; }
    std::wstring GetPointsText() const;

private:
    // The stage list (CInfiniteWarStartWindow_list.cpp).
    void FillStageList();
    void AddStageLine(int32_t nStage, const CInfiniteWarContents::sStageInfo& kStage);
    void HighlightNextStage();
    void SetPoints(int32_t nPoints);

    ContentsBinding<CInfiniteWarContents> m_kContents;
    cButton* m_apButton[BUTTON_COUNT] = {}; // the script's
    cListBox* m_pList = nullptr;            // the script's
    cText* m_pPoints = nullptr;             // the script's
    std::map<int32_t, sROW> m_kRows;        // stage -> its line
};
