#pragma once
// The target window (window type 5) at the top centre of the game screen: the selected character's name
// and title, level, health and portrait; for monsters their rank, type, attribute (with an arrow that
// compares it with the player's partner), element slots, a grey mask while another player owns them and
// a count-down clock for monsters with a life time. The world marks hand it every new target (or none);
// it feeds the target buff row (17, 3). Close only hides it; Esc releases the target. Anchored to the
// horizontal centre and the top edge, not movable. Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"

#include <array>
#include <cstdint>

class CsC_AvObject;
class cProgressBar;
class cSprite;
class cString;
class cText;

class cTargetWindow : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_TARGET;
    static constexpr int DESIGN_X = 394;
    static constexpr int ELEMENT_COUNT = 3;
    static constexpr int kCountDownMessage = 30059;
    enum eARROW : int { ARROW_NONE = -1, ARROW_UP = 0, ARROW_LEFT = 1, ARROW_DOWN = 2 };

    cTargetWindow() = default;
    ~cTargetWindow() override;

    int GetWindowType() const override { return kWindowType; }
    void CloseInternal() override;  // forgets the target
    void Destroy() override;
    void Create(int nValue) override;
    // Refused while disabled; the close sound when asked; then the window is only hidden.
    bool Close(bool bSound = true) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    bool OnRButtonUp(CsPoint kPos) override;  // the tamer and partner menus of other players
    bool OnEscape() override;                 // releases the target; used

    // Shows the target (null: hides the window, empties the target buff row, closes menu 4).
    void SetTargetObject(CsC_AvObject* pObject);
    CsC_AvObject* GetTargetObject() const { return m_pTarget; }

    // --- the rules, as data ---
    // The arrow of a monster attribute against the partner's (1-5).
    static int CompareAttribute(int nMonster, int nPartner);
    // The element button's angle in degrees for a relation value.
    static int ElementAngle(int nRelation);

    // --- queries ---
    int GetRank() const { return m_nRank; }
    int GetArrow() const { return m_nArrow; }
    int GetElementCount() const { return m_nElementCount; }
    const std::array<int, ELEMENT_COUNT>& GetElementSlots() const { return m_anElementSlot; }
    const std::array<int, ELEMENT_COUNT>& GetElementAngles() const { return m_anAngle; }
    cText* GetNameText() const { return m_pName; }
    cText* GetTitleText() const { return m_pTitle; }
    cText* GetLevelText() const { return m_pLevel; }
    cProgressBar* GetHealthBar() const { return m_pHealthBar; }
    bool IsCountDown() const { return m_bCountDown; }
    cProgressBar* GetCountDownBar() const { return m_pCountBar; }
    // A monster owned by someone who is neither the player's tamer nor its partner.
    bool IsOwnedByOther() const;

private:
    void ClearLines();
    void SetupMonster();
    void UpdateCountDown();

    CsC_AvObject* m_pTarget = nullptr;  // not owned
    int m_nRank = 0;
    cText* m_pTitle = nullptr;  // the text list owns them
    cText* m_pName = nullptr;
    cText* m_pLevel = nullptr;
    cProgressBar* m_pHealthBar = nullptr;  // owned, like every sprite below
    cSprite* m_pFrame = nullptr;
    cSprite* m_pFrameTitle = nullptr;
    cSprite* m_pMarkC = nullptr;
    cSprite* m_pMarkB = nullptr;
    cSprite* m_pBadge = nullptr;
    cSprite* m_pBadgeC = nullptr;
    cSprite* m_pBadgeB = nullptr;
    cSprite* m_pNoTargetMask = nullptr;
    cSprite* m_pOwnedMask = nullptr;
    std::array<cSprite*, 5> m_apCompare{};  // kept for the rich-text lines
    std::array<cSprite*, ELEMENT_COUNT> m_apElementButton{};
    std::array<int, ELEMENT_COUNT> m_anAngle{};
    std::array<cSprite*, 3> m_apArrow{};
    bool m_bHasTitle = false;
    cString* m_pAttributeLine = nullptr;
    cString* m_pElementLine = nullptr;
    cString* m_pTypeLine = nullptr;
    std::array<int, ELEMENT_COUNT> m_anElementSlot{-1, -1, -1};
    std::array<int, ELEMENT_COUNT> m_anElementValue{};
    int m_nElementCount = 0;
    int m_nArrow = ARROW_NONE;
    int m_nAttribute = 0;
    int m_nMonsterType = 0;
    bool m_bCountDown = false;
    int m_nShownSeconds = -1;
    cSprite* m_pCountBack = nullptr;
    cProgressBar* m_pCountBar = nullptr;
    cSprite* m_pCountMask = nullptr;
    // The clock animation: ten frames of 0.1 s over four pictures (the first shown seven times).
    std::array<cSprite*, 4> m_apClock{};
    int m_nClockFrame = 0;
    float m_fClockTimer = 0.0f;
};
