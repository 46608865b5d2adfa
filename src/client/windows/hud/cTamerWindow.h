#pragma once
// The tamer frame (window type 3) at the top left of the game screen: the player's tamer with portrait,
// name, level, health with its trail, DS and experience, and the party-leader mark. A left click makes
// the tamer the target; a right click opens the party menu while the player is in a party (which the
// party query adapter answers; until the party windows provide one, the frame holds none and opens no
// menu). Not movable, not anchored. Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cProgressBar.h"
#include "client/ui/cSprite.h"

#include <array>
#include <memory>

class CsC_AvObject;
class cText;

class cTamerWindow : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_TAMER_WINDOW;
    // The three health bars: the current health twice (the normal and the drawn-over look) and the trail.
    enum eHP_BAR : int { HP_CURRENT_OVER = 0, HP_CURRENT = 1, HP_TRAIL = 2, HP_BAR_COUNT };

    cTamerWindow() = default;
    ~cTamerWindow() override;

    int GetWindowType() const override { return kWindowType; }
    void CloseInternal() override;  // forgets the tamer
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    bool OnLButtonUp(CsPoint kPos) override;  // the tamer becomes the target (not in play mode 2)
    bool OnRButtonUp(CsPoint kPos) override;  // the party menu

    // Shows the tamer (null: none) with its overhead name.
    void SetTamer(CsC_AvObject* pTamer);
    void SetPartyLeaderMark(bool bShow);

    CsC_AvObject* GetTamer() const { return m_pTamer; }
    cProgressBar* GetHealthBar(int nBar) const { return m_apHealth[static_cast<size_t>(nBar)].get(); }
    cProgressBar* GetDSBar() const { return m_pDSBar.get(); }
    cProgressBar* GetExpBar() const { return m_pExpBar.get(); }
    cText* GetNameText() const { return m_pName; }
    cText* GetLevelText() const { return m_pLevel; }
    cText* GetExpText() const { return m_pExpText; }
    cSprite* GetLeaderMark() const { return m_pLeaderMark.get(); }
    bool IsLeaderMarkShown() const { return m_bLeaderMark; }
    // The two health bars in the order Render draws them: after healing (the trail below the current
    // health) the current bar with the trail over it, otherwise the trail with the current bar over it.
    std::array<cProgressBar*, 2> GetHealthDrawOrder() const;

private:
    // Whether the player is in a party and leads it; false (no party known) without a party adapter.
    bool GetPartyState(bool& bLeader) const;

    CsC_AvObject* m_pTamer = nullptr;  // not owned
    std::unique_ptr<cSprite> m_pFrame; // owned
    std::array<std::unique_ptr<cProgressBar>, HP_BAR_COUNT> m_apHealth;
    std::unique_ptr<cProgressBar> m_pDSBar;  // owned
    std::unique_ptr<cProgressBar> m_pExpBar; // owned
    std::unique_ptr<cSprite> m_pLeaderMark;  // owned
    bool m_bLeaderMark = false;
    cText* m_pName = nullptr;     // the text list owns them
    cText* m_pLevel = nullptr;
    cText* m_pExpText = nullptr;
    int m_nCurrentHP = 0;
    int m_nTrailingHP = 0;
    int64_t m_nExp = 0;
    int64_t m_nNeededExp = 0;
};
