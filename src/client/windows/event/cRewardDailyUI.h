#pragma once
// The daily page of the event reward board: today's play-time stages (four on days 1-5, five on days
// 0 and 6, stage ids b .. b + count - 1 of the "Event_Daily" table with b = 4d - 4, 20 on day 6 and 25
// on day 0), three reward icons per stage, the minutes each stage needs, check marks on finished
// stages, the glow and connectors of the finished ones and the minutes played so far. A page of its
// owner (drawn by it at the board's position); it observes notification 2 of the event model while
// visible.

#include "client/ui/cSprite.h"
#include "client/windows/event/cRewardPage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class cRewardDailyUI : public cRewardPage
{
public:
    static constexpr int kMaxStages = 5;
    static constexpr int kIconsPerStage = 3;

    explicit cRewardDailyUI(CsPoint kBoardPos); // builds the page and registers for notification 2

    void Refresh() override;
    void Update(float fElapsed);
    void Render(CsPoint kBoardPos);

    // --- what the page shows ---
    int GetFirstStageID() const { return m_nFirstStage; }
    int GetStageCount() const { return m_nStageCount; }
    int GetCurrentStage() const { return m_nCurrentStage; }
    int GetBeforeMinutes() const { return m_nBeforeMinutes; }
    int GetShownMinutes() const { return m_nShownMinutes; }
    // The check marks (page-relative): icons with an item whose list index is below three times the
    // current stage index.
    std::vector<CsPoint> GetCheckMarks() const;
    // The connectors (page-relative), i = 1 .. current stage index - 1.
    std::vector<CsPoint> GetConnectors() const;
    cSprite* GetFirstStageGlow() const { return m_pGlow; }
    cSprite* GetBoard(int nStages) const { return nStages == kMaxStages ? m_pBoard5 : m_pBoard4; }
    cSprite* GetHoverFrame() const { return m_pHover.get(); }
    cText* GetMinuteLabel(int i) const { return m_apMinute[static_cast<size_t>(i)]; }
    cText* GetDayMessage() const { return m_pDayMessage; }

private:
    void SetProgressText(const std::wstring& kText, uint32_t uAlign);

    // the controls (owned by the page's lists)
    cSprite* m_pBoard4 = nullptr;
    cSprite* m_pStrip4 = nullptr;
    cSprite* m_pBoard5 = nullptr;
    cSprite* m_pStrip5 = nullptr;
    cSprite* m_pGlow = nullptr;
    cText* m_pDayMessage = nullptr;
    std::array<cText*, kMaxStages> m_apMinute{};
    std::unique_ptr<cSprite> m_pConnector; // drawn at each place, over the icons

    uint8_t m_nDay = 255;
    int32_t m_nDailyID = -1;
    int m_nShownMinutes = -1; // unset: the first update draws
    int m_nBeforeMinutes = 0;
    int m_nWalkedMinutes = 0;
    int m_nCurrentStage = 0;
    int m_nConnectorBase = 0;
    int m_nLabelBase = 0;
    int m_nStageCount = 0;
    int m_nFirstStage = 0;
};
