#pragma once
// The partner frame (window type 4) below the tamer frame: the player's active partner with portrait,
// name, level, health, DS and experience, the special-evolution look, the blinking mask while the
// partner is dead, and the count of battle tags (items of type 164) the player holds. It also keeps the
// partner's in-battle mark that the seal content reads. A left click makes the partner the target.
// Not movable, not anchored. Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cProgressBar.h"
#include "client/ui/cSprite.h"

#include <cstdint>
#include <memory>

class CsC_AvObject;
class cText;

class cMainPelkoWindow : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_PELKO_WINDOW;

    cMainPelkoWindow() = default;
    ~cMainPelkoWindow() override;

    int GetWindowType() const override { return kWindowType; }
    void CloseInternal() override;  // forgets the partner
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;  // gauges, texts and the blink step
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    bool OnLButtonUp(CsPoint kPos) override;  // the partner becomes the target

    // Shows the partner (null: none) with its overhead name.
    void SetPelko(CsC_AvObject* pPelko);
    CsC_AvObject* GetPelko() const { return m_pPelko; }
    // The partner's death sets the blink; its return clears it.
    void SetBlink(bool bBlink) { m_bBlink = bBlink; }
    bool IsBlink() const { return m_bBlink; }
    float GetBlinkAlpha() const { return m_fBlinkAlpha; }  // -1 while not blinking
    // The partner's in-battle mark (set by the partner object; the seal content reads it).
    void SetBattle(bool bBattle) { m_bBattle = bBattle ? 1 : 0; }
    bool IsBattle() const { return m_bBattle != 0; }
    // A partner of a special evolution type (its creature record's type 11 to 16).
    bool IsSpecial() const;

    cProgressBar* GetHealthBar() const { return m_pHealthBar.get(); }
    cText* GetLevelText() const { return m_pLevel; }
    cText* GetNameText() const { return m_pName; }
    cText* GetExpText() const { return m_pExpText; }
    cText* GetCountText() const { return m_pCount; }

private:
    CsC_AvObject* m_pPelko = nullptr;  // not owned
    std::unique_ptr<cSprite> m_pFrame; // the sprites and bars are owned
    std::unique_ptr<cSprite> m_pSpecialFrame;
    std::unique_ptr<cSprite> m_pBadge;
    std::unique_ptr<cSprite> m_pSpecialBadge;
    std::unique_ptr<cSprite> m_pBlinkMask;
    float m_fBlinkAlpha = -1.0f;
    bool m_bBlinkFalling = true;
    bool m_bBlink = false;
    uint8_t m_bBattle = 0;
    std::unique_ptr<cProgressBar> m_pHealthBar;
    std::unique_ptr<cProgressBar> m_pDSBar;
    std::unique_ptr<cProgressBar> m_pExpBar;
    cText* m_pName = nullptr;  // the text list owns them
    cText* m_pLevel = nullptr;
    cText* m_pExpText = nullptr;
    cText* m_pCount = nullptr;
    int64_t m_nExp = 0;
    int64_t m_nNeededExp = 0;
};
