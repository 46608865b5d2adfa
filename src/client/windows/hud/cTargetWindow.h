#pragma once
// The target window (window type 5) at the top centre of the game screen: the selected character's name
// and title, level, health and portrait; for monsters their rank, type, attribute (with an arrow that
// compares it with the player's partner), element slots, a grey mask while another player owns them and
// a count-down clock for monsters with a life time. The world marks hand it every new target (or none);
// it feeds the target buff row (17, 3). Close only hides it; Esc releases the target. Anchored to the
// horizontal centre and the top edge, not movable. Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cProgressBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"

#include <array>
#include <cstdint>
#include <memory>

class CsC_AvObject;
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
    cProgressBar* GetHealthBar() const { return m_pHealthBar.get(); }
    bool IsCountDown() const { return m_bCountDown; }
    cProgressBar* GetCountDownBar() const { return m_pCountBar.get(); }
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
    std::unique_ptr<cProgressBar> m_pHealthBar; // owned, like every sprite below
    std::unique_ptr<cSprite> m_pFrame;
    std::unique_ptr<cSprite> m_pFrameTitle;
    std::unique_ptr<cSprite> m_pMarkC;
    std::unique_ptr<cSprite> m_pMarkB;
    std::unique_ptr<cSprite> m_pBadge;
    std::unique_ptr<cSprite> m_pBadgeC;
    std::unique_ptr<cSprite> m_pBadgeB;
    std::unique_ptr<cSprite> m_pNoTargetMask;
    std::unique_ptr<cSprite> m_pOwnedMask;
    std::array<std::unique_ptr<cSprite>, 5> m_apCompare{}; // kept for the rich-text lines
    std::array<std::unique_ptr<cSprite>, ELEMENT_COUNT> m_apElementButton{};
    std::array<int, ELEMENT_COUNT> m_anAngle{};
    std::array<std::unique_ptr<cSprite>, 3> m_apArrow{};
    bool m_bHasTitle = false;
    std::unique_ptr<cString> m_pAttributeLine;
    std::unique_ptr<cString> m_pElementLine;
    std::unique_ptr<cString> m_pTypeLine;
    std::array<int, ELEMENT_COUNT> m_anElementSlot{-1, -1, -1};
    std::array<int, ELEMENT_COUNT> m_anElementValue{};
    int m_nElementCount = 0;
    int m_nArrow = ARROW_NONE;
    int m_nAttribute = 0;
    int m_nMonsterType = 0;
    bool m_bCountDown = false;
    int m_nShownSeconds = -1;
    std::unique_ptr<cSprite> m_pCountBack;
    std::unique_ptr<cProgressBar> m_pCountBar;
    std::unique_ptr<cSprite> m_pCountMask;
    // The clock animation: ten frames of 0.1 s over four pictures (the first shown seven times).
    std::array<std::unique_ptr<cSprite>, 4> m_apClock{};
    int m_nClockFrame = 0;
    float m_fClockTimer = 0.0f;
};
