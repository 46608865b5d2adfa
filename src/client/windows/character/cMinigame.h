#pragma once
// The hatch-chance game (type 126, "Minigame"): seven columns played one after the other. Each column's
// bar rises over a time limit the server gives, and the player presses Stop; the server judges each stop
// and names the next column and its limit, and after the seventh sends a result that shifts the next data
// insertion's chance (the incubator window shows it). A three-second countdown in the event pop-up (84,
// mode 5) comes first. The window observes the hatching model (MakeTacticsContents, content 25):
// notification 0 starts the game, 1 a judged stop, 2 an acknowledged time-out, 3 the final result.
//
// A column not stopped by its limit is marked at once and reported 400 ms later; a stop sooner than 101 ms
// after a column started, or a second one before the judgement, is ignored. Each bar is a net texture shown
// only where an invisible fill rectangle has marked the stencil buffer, so it rises from the column's foot.
// Times are the client's millisecond clock (GetClientTick).
//
// Files: cMinigame.cpp (building, life, mouse, drawing), cMinigame_play.cpp (the game's steps).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cBaseWindow.h"
#include "engine/main/scene/NiStencilProperty.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class MakeTacticsContents;
class cButton;
class cSprite;

class cMinigame : public cBaseWindow, public IUIContentObserver<MakeTacticsContents>
{
public:
    static constexpr int kWindowType = WT_MINIGAME;
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 350;
    static constexpr int kColumnCount = 7;
    static constexpr int kAllDone = kColumnCount;  // the current column once the seventh has ended
    static constexpr uint32_t kCountdownMs = 2999;
    static constexpr uint32_t kEarliestStopMs = 101;
    static constexpr uint32_t kTimeoutGraceMs = 400;
    static constexpr int kColumnX = 32;
    static constexpr int kColumnPitch = 31;
    static constexpr int kColumnWidth = 31;
    static constexpr int kBarTop = 73;      // the net's top
    static constexpr int kBarHeight = 152;  // the net's and the fill's texture height
    static constexpr int kBarFoot = 225;    // a fill of height h starts at kBarFoot - h
    static constexpr int kBarRise = 151;    // a full column's height
    static constexpr uint32_t kStencilReference = 3;
    // The seven letters of "HATCHER"; a letter met again carries "_2".
    static constexpr std::array<const char*, kColumnCount> kLetters = {"H", "A", "T", "C", "H_2", "E", "R"};

    // A column's state, shown as its letter's cell.
    enum eCOLUMN_STATE : uint8_t {
        COLUMN_MARKED = 4,    // flagged by the server, or its limit passed here
        COLUMN_UNMARKED = 5,  // not flagged, or the time-out acknowledged
        COLUMN_OPEN = 6,      // not ended
    };

    struct sCOLUMN
    {
        cButton* pLetter = nullptr;      // owned by the script
        std::unique_ptr<cSprite> pFill;  // writes the stencil reference, draws nothing visible
        std::unique_ptr<cSprite> pNet;   // drawn only where the fill was
        uint32_t nTime = 0;              // tick of the column's start; its elapsed time once it ended
        uint32_t nLimit = 1;             // ms
        uint8_t nState = COLUMN_OPEN;
    };

    cMinigame();
    ~cMinigame() override;

    // --- cBaseWindow, in slot order ---
    bool BindContents() override;
    int GetWindowType() const override { return kWindowType; }
    void CloseInternal() override;
    void Destroy() override;
    void Create(int nValue) override;
    bool Close(bool bSound = true) override;  // refused while the window is disabled
    void PlayOpenSound() override;
    void PlayCloseSound() override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    bool OnEscape() override;  // closes the game as its out button does

    // --- IUIContentObserver: notifications 0-3 ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // --- the game's steps (cMinigame_play.cpp) ---
    void Start();                 // notification 0
    void Stop();                  // the stop button's press
    void OnJudgedStop();          // notification 1
    void OnTimeoutAcknowledged(); // notification 2
    void OnFinalResult();         // notification 3
    // The cell both indicators show for a flag count (1-7); 0 for none.
    static int IndicatorCell(int nFlagCount);
    // A column's bar height for its elapsed time and limit: full (kBarRise) at or past the limit.
    static int BarHeight(uint32_t nElapsed, uint32_t nLimit);

    // --- what tests read ---
    MakeTacticsContents* GetContents() const { return m_kContents; }
    const sCOLUMN& GetColumn(int i) const { return m_akColumns[static_cast<size_t>(i)]; }
    cButton* GetStopButton() const { return m_pStop; }
    cButton* GetOutButton() const { return m_pOut; }
    cButton* GetLettersIndicator() const { return m_pLettersIndicator; }
    cButton* GetUpIndicator() const { return m_pUpIndicator; }
    int GetCurrentColumn() const { return m_nCurrent; }
    int GetFlagCount() const { return m_nFlagCount; }
    bool IsRunning() const { return m_bRunning != 0; }
    bool IsCountingDown() const { return m_bCountingDown != 0; }
    bool IsStopAllowed() const { return m_bStopAllowed != 0; }
    // The bar height a column draws now (0 for a column not started yet).
    int ColumnHeight(int i) const;

private:
    void UpdateCountdown();
    void StepColumns();
    // The column ends with a state; its time becomes the elapsed time.
    void EndColumn(int i, uint8_t nState);
    // The column becomes the current one: it starts now with the limit, or the game ends at kAllDone.
    void BeginColumn(int i, uint32_t nLimit);
    void DrawColumn(int i, int nHeight);

    ContentsBinding<MakeTacticsContents> m_kContents;
    std::array<sCOLUMN, kColumnCount> m_akColumns;
    NiStencilPropertyPtr m_spFillStencil;  // shared by the seven fills
    NiStencilPropertyPtr m_spNetStencil;   // shared by the seven nets
    cButton* m_pOut = nullptr;  // the buttons are owned by the script
    cButton* m_pStop = nullptr;
    cButton* m_pLettersIndicator = nullptr;
    cButton* m_pUpIndicator = nullptr;
    uint16_t m_nCurrent = 0;
    uint16_t m_nFlagCount = 0;
    uint8_t m_bRunning = 0;
    uint8_t m_bCountingDown = 0;
    uint8_t m_bStopAllowed = 0;
};
