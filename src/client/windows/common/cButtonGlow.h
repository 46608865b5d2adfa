#pragma once
// The pulsing glow over a button that calls for the player's attention (the help button, the new-mail
// button): the sprite "Help\Button_Mask.tga" whose alpha rises to 0.25 at 0.25 a second and falls back to
// 0 at 0.5 a second, over and over. Its alpha property keeps only the bits of kFlagMask (bits 5 to 8
// cleared). The owning window drives it from its Update, Render and ResetDevice. Main thread only.

#include <cstdint>
#include <memory>

class cSprite;
class cWindow;

class cButtonGlow
{
public:
    static constexpr const char* kTexture = "Help\\Button_Mask.tga";
    static constexpr float kTop = 0.25f;
    static constexpr float kRiseSpeed = 0.25f;  // per second
    static constexpr float kFallSpeed = 0.5f;
    static constexpr uint16_t kFlagMask = 0xFE1F;

    cButtonGlow();
    ~cButtonGlow();
    cButtonGlow(const cButtonGlow&) = delete;
    cButtonGlow& operator=(const cButtonGlow&) = delete;

    // A new sprite at (x, y) of the parent, rising from 0.
    void Init(cWindow* pParent, int x, int y, int nWidth, int nHeight);
    void Delete();
    // One frame of the pulse.
    void Update(float fElapsed);
    void Render();
    void ResetDevice();

    float GetAlpha() const { return m_fAlpha; }
    bool IsRising() const { return m_bRising; }
    cSprite* GetSprite() const { return m_pSprite.get(); }

private:
    std::unique_ptr<cSprite> m_pSprite;
    float m_fAlpha = 0.0f;
    bool m_bRising = true;
};
