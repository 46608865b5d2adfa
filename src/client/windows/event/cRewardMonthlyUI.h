#pragma once
// The monthly page of the event reward board: the 28 attendance days of the monthly event with one
// reward each, check marks on the attended days (the latest animated when it was counted just now),
// the four week labels lit up to the attended week and the number of days attended. A page of its
// owner; it observes notification 3 of the event model while visible and hides itself without a
// monthly event.

#include "client/ui/cSprite.h"
#include "client/ui/cSpriteAni.h"
#include "client/windows/event/cRewardPage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>


class cRewardMonthlyUI : public cRewardPage
{
public:
    static constexpr int kWeeks = 4;

    struct sCHECK
    {
        CsPoint kPos; // page-relative
        bool bAnimated = false;
    };

    explicit cRewardMonthlyUI(CsPoint kBoardPos); // builds the page and registers for notification 3

    void Refresh() override;
    void Update(float fElapsed);
    void Render(CsPoint kBoardPos);

    // The check marks: the attended days before the latest static, the latest animated when it was
    // counted just now.
    std::vector<sCHECK> GetCheckMarks() const;
    cText* GetWeekLabel(int i) const { return m_apWeek[static_cast<size_t>(i)]; }
    cText* GetEventTitle() const { return m_pTitle; }
    cSpriteAni* GetCheckAnimation() const { return m_pCheckAni.get(); }

private:
    cText* m_pTitle = nullptr;
    std::array<cText*, kWeeks> m_apWeek{};
    // drawn at each place
    std::unique_ptr<cSprite> m_pDayNumbers;
    std::unique_ptr<cSpriteAni> m_pCheckAni;

    int m_nAttended = 0;
    uint8_t m_nCountedToday = 0;
};
