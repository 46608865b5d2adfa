#pragma once
// The logo screen's window: each logo picture fades in over a black screen (just over 1 s), holds (just
// over 2 s) and fades out (just over 1 s); after the last one the content changes to the login flow. It
// reads no input. Not a script UI: its pictures are plain sprites placed in real screen pixels.
//
// The logo flow creates it, binds it, builds it only when the binding succeeded, runs Update and Render
// every frame, ResetDevice after a device reset, and deletes it when it ends. Unbound, nothing is drawn
// and the fade never advances.

#include "client/lobby/LogoContents.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringList.h"

#include "engine/system/NiMemObject.h"

#include <memory>
#include <vector>

class CLogo : public NiMemObject, public IUIContentObserver<LogoContents>
{
public:
    enum eSTATE : int { STATE_FINISHED = -1, STATE_FADE_IN = 0, STATE_HOLD = 1, STATE_FADE_OUT = 2 };

    static constexpr const char* kLogoFile = "CommonUI\\Morwick_logo.tga";
    static constexpr int kLogoWidth = 125;
    static constexpr int kLogoHeight = 87;
    static constexpr float kFadeInTime = 1.0f;
    static constexpr float kHoldTime = 2.0f;
    static constexpr float kFadeOutTime = 1.0f;
    static constexpr int kLineGap = 35; // between the lines of a picture's text list

    CLogo() = default;
    ~CLogo() override; // deletes every picture
    CLogo(const CLogo&) = delete;
    CLogo& operator=(const CLogo&) = delete;

    virtual void Reserved() {}
    // Content 1 when it is a LogoContents; no notification id. True when bound.
    virtual bool BindContents();
    void Notify(const int& /*nNotifyID*/, ContentsStream& /*kStream*/) override {}

    // Alpha and index 0, the one logo added, then fading in.
    void Build();
    // A picture group of one sprite of the texture (below the interface folder), centred on the real
    // screen (integer halves), white.
    void AddLogo(const char* szFile, int nWidth, int nHeight);
    // One step of the fade with the engine's frame time (g_fDeltaTime).
    void Update();
    // The current picture group with the current alpha.
    void Render();
    void ResetDevice();

    LogoContents* GetContents() const { return m_kContents; }
    int GetState() const { return m_nState; }
    float GetAlpha() const { return m_fAlpha; }
    int GetIndex() const { return m_nIndex; }
    int GetCount() const { return m_nCount; }
    cSprite* GetSprite(int nGroup, int nSprite) const;

private:
    struct sPICTURE
    {
        cStringList kLines;
        std::vector<std::unique_ptr<cSprite>> kSprites;
    };

    void FadeIn(float fDelta);
    void Hold(float fDelta);
    void FadeOut(float fDelta);

    ContentsBinding<LogoContents> m_kContents{this, {}};
    int m_nState = STATE_FADE_IN;
    float m_fTime = 0.0f;
    float m_fAlpha = 0.0f;
    int m_nIndex = 0;
    int m_nCount = 0;
    std::vector<std::unique_ptr<sPICTURE>> m_kPictures;
};
