#pragma once
// A live 3D model inside a window: an off-screen rendered texture with a depth buffer of its own, a sprite
// that shows it, optional background pictures drawn into it before the model, text lines drawn over it,
// and a background pulse between two alpha values. A window's frame: BeginRender (or BeginRenderColor),
// one of the four Render operations, EndRender at the window's place.
//
// The camera placements are computed here; placing the slot camera and drawing the world's sorted list go
// through UI::ICameraView, drawing the object and the map's colour through UI::IWorldView. An object that is not fully loaded is
// not drawn (the backgrounds are). After a failed Init every render and end operation does nothing.
//
// Placements (s = base height x scale, r = the object's height, F its facing, P its position):
//   RenderCharacter: target P + 100 F raised by s / 2 x height scale, looking along -F, distance
//     max(250, s x sqrt(0.3 s) x 0.15) x zoom; RenderObjectRot: target raised by r / 2 x height scale,
//     rotation (angle, -0.3); RenderObjectCentre: target (0, 0, r / 2 x height scale); RenderObjectDir: as
//     Rot but looking along -F. Main thread only.

#include "client/ui/cSprite.h"
#include "client/ui/cStringList.h"
#include "client/ui/ICameraView.h"
#include "client/ui/IWorldView.h"

#include "engine/main/render/NiRenderTargetGroup.h"
#include "engine/main/image/NiRenderedTexture.h"

#include <cstdint>
#include <memory>

class CsC_AvObject;
class CsGBSubCamera;

class cRenderTex
{
public:
    static constexpr float kMinDistance = 250.0f;
    static constexpr float kFrontOffset = 100.0f;

    cRenderTex() = default;
    virtual ~cRenderTex();
    cRenderTex(const cRenderTex&) = delete;
    cRenderTex& operator=(const cRenderTex&) = delete;

    // The target of w x h with its own depth buffer and the display; with a background file, the
    // full-screen background picture (interface folder). False when the texture or the target cannot be
    // made (a size the renderer cannot take, no renderer).
    bool Init(int nWidth, int nHeight, const char* pcBackground);
    // The picture drawn before the background (nothing for null). Always true.
    bool SetSecondBackground(const char* pcFile);

    // Leaves the renderer's open target, clears this one to transparent black and begins using it.
    void BeginRender();
    // The same with the colour and clear flags given.
    void BeginRenderColor(const NiColorRGBA& kColor, uint32_t uClearFlags);

    // --- the model (each needs a fully loaded object and a placed slot camera) ---
    void RenderCharacter(CsGBSubCamera* pCamera, CsC_AvObject* pObject, bool bPassDistance);
    void RenderObjectRot(CsGBSubCamera* pCamera, CsC_AvObject* pObject, float fDistance, float fAngle);
    // With an aim, the camera keeps the aim's turn (its rotation or the direction it looks along); its
    // target and distance are still the centre's.
    void RenderObjectCentre(CsGBSubCamera* pCamera, CsC_AvObject* pObject, float fDistance,
                            const UI::sSUB_CAMERA_PLACEMENT* pAim = nullptr);
    void RenderObjectDir(CsGBSubCamera* pCamera, CsC_AvObject* pObject, float fDistance);

    // The world's sorted list with the slot camera, leaves the target (back to the default target inside a
    // frame), draws the display and the lines at (x, y) and puts back the map's background colour.
    void EndRender(CsGBSubCamera* pCamera, int x, int y);

    // --- the background's pulse ---
    void SetBlink(float fMinimum, float fMaximum, float fSpeed);
    void UpdateBlink(float fDeltaTime);

    // The camera distance of RenderCharacter for a scaled height and a zoom.
    static float CharacterDistance(float fScaledHeight, float fZoom);

    // --- what windows set and read ---
    float m_fZoom = 1.0f;
    float m_fHeightScale = 1.0f;
    cStringList m_kLines;

    NiRenderTargetGroup* GetTarget() const { return m_spTarget; }
    NiRenderedTexture* GetTexture() const { return m_spTexture; }
    cSprite* GetDisplay() const { return m_pDisplay.get(); }
    cSprite* GetBackground() const { return m_pBackground.get(); }
    cSprite* GetSecondBackground() const { return m_pSecondBackground.get(); }
    float GetBlinkValue() const { return m_fBlinkValue; }
    bool IsBlinking() const { return m_bBlink; }

private:
    void DrawBackgrounds();
    // Places the camera (aspect from the display) and hands it to the renderer; false when the object
    // is not loaded or no camera was placed.
    bool PlaceCamera(CsGBSubCamera* pCamera, const UI::sPREVIEW_OBJECT& kObject,
                     UI::sSUB_CAMERA_PLACEMENT& kPlacement);
    NiPoint3 FrontTarget(const UI::sPREVIEW_OBJECT& kObject, float fHeight) const;

    NiRenderTargetGroupPtr m_spTarget;
    NiRenderedTexturePtr m_spTexture;
    std::unique_ptr<cSprite> m_pDisplay;
    std::unique_ptr<cSprite> m_pBackground;
    std::unique_ptr<cSprite> m_pSecondBackground;
    NiColorRGBA m_kSavedBackground{0.0f, 0.0f, 0.0f, 0.0f};
    float m_fBlinkValue = 1.0f;
    float m_fBlinkMax = 1.0f;
    float m_fBlinkMin = 0.0f;
    float m_fBlinkSpeed = 1.0f;
    float m_fBlinkDir = 1.0f;
    bool m_bBlink = false;
};
