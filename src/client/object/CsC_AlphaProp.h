#pragma once
// The fade property (slot 2; every in-world object has one): fades the object's geometry in after its
// model arrives or changes, out when the object is removed, and, where distance fading is on, out and
// in again as the camera leaves or comes back within the object's fade distance (with a 100-unit band
// against flicker). The alpha reaches the geometry entries of kinds 2 to 5 of the owner's node holder,
// and only once the owner is fully loaded. Main thread.

#include "client/object/CsC_Property.h"

#include <cstdint>

class CsC_AlphaProp : public CsC_Property
{
public:
    enum eFADE_MODE : int32_t {
        FADE_NONE = 0,
        FADE_APPLY_ONCE = 1,
        FADE_IN = 2,
        FADE_OUT = 3,
    };
    static constexpr float kFadeTime = 0.8f;
    static constexpr float kDistanceBand = 100.0f;

    CsC_AlphaProp();

    // --- slots ---
    void Reset() override;
    void FreeResource() override; // the owner changes its model: the new one fades in
    void OnLoaded() override;     // the current alpha goes to the new geometry
    void PostUpdate(float fDeltaTime) override;

    void Init(CsC_AvObject* pOwner, int32_t eMode, float fAlpha);
    void SetAlpha(int32_t eMode, float fAlpha);
    // Stores the alpha (1 at most); mode 0 with an alpha below 1 becomes mode 1. A loaded owner's
    // geometry gets it at once.
    void SetAlphaValue(float fAlpha);

    int32_t GetFadeMode() const { return m_eFadeMode; }
    float GetAlpha() const { return m_fAlpha; }
    float GetFadeTime() const { return m_fFadeTime; }
    void SetFadeTime(float fSeconds) { m_fFadeTime = fSeconds; }
    bool IsOutOfRange() const { return m_bOutOfRange != 0; }

    uint8_t m_bDistanceFade = 0; // set by the game classes for objects whose map data asks for it

private:
    // The alpha on every geometry entry of kinds 2 to 5, for a fully loaded owner only.
    void ApplyAlpha();

    int32_t m_eFadeMode = FADE_NONE;
    float m_fFadeTime = kFadeTime;
    float m_fAlpha = 0.0f;
    uint8_t m_bOutOfRange = 0; // the camera was beyond the fade distance this frame
};
