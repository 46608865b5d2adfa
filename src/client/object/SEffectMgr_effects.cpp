// The colour and outline effects: their set-up, timing, colour animation and drawing.

#include "client/object/SEffectMgr.h"

#include "client/object/CsC_NodeHolder.h"
#include "engine/main/render/NiShaderRegistry.h"

namespace {

constexpr float kLitRampLight = 0.75f;
constexpr float kOutlineWidth = 3.0f;
constexpr uint32_t kOutlineSkipFlags = 5;

// The registry takes the size in bytes, so a count of 3 floats is passed as 12.
void SetConstant(const char* szName, const float* pValues, uint32_t uCount)
{
    // A constant no loaded shader registered is refused; drawing goes on without it.
    NiShaderRegistry::SetGlobalConstant(NiSharedString(szName), uCount * sizeof(float), pValues);
}

void SetColorConstants(const NiPoint3& kColor, const NiPoint3& kLight)
{
    const float afColor[3] = {kColor.x, kColor.y, kColor.z};
    const float afLight[3] = {kLight.x, kLight.y, kLight.z};
    SetConstant("g_fAddColor", afColor, 3);
    SetConstant("g_fAddLight", afLight, 3);
}

} // namespace

void SEffectMgr::CShaderEffect_Base::Init(const sDESC& kDesc, CsC_AvObject* pObject, float fDuration, float fPeriod)
{
    // The effect works on its own copy, so Update can later set eTimeMode to 0 as the end mark
    // without changing the caller's description.
    m_kDesc = kDesc;
    m_pOwner = pObject;
    pObject->m_bShaderEffect = 1;
    m_fDuration = fDuration;
    m_fPeriod = fPeriod;
    m_fElapsed = 0.0f;
    m_fPhase = 0.0f;
    m_vCur = NiPoint3(0.0f, 0.0f, 0.0f);
    m_fSign = 1.0f;
    m_bShow = 1;
    m_vColor = NiPoint3(0.0f, 0.0f, 0.0f);
    GetPresetColor(kDesc.eColor, m_vColor);
    // Setup comes last: it divides the preset colour by the duration or period and may replace the
    // zero in m_vCur with the full colour.
    Setup(fPeriod);
}

void SEffectMgr::CShaderEffect_Base::Update(float fDeltaTime)
{
    if (m_kDesc.eTimeMode == 1 || m_kDesc.eTimeMode == 2) {
        // Mode 1 adds seconds and mode 2 adds one per call, so a duration of 30 means 30 seconds
        // or 30 updates. Reaching it only marks the effect; the manager removes it on its next
        // update.
        m_fElapsed += m_kDesc.eTimeMode == 1 ? fDeltaTime : 1.0f;
        if (m_fElapsed >= m_fDuration)
            m_kDesc.eTimeMode = 0;
    }
    Animate(fDeltaTime);
}

void SEffectMgr::CShaderEffect_Base::SetupSteps(float fPeriod, float fPulseSpan)
{
    m_vStep = m_vColor;
    switch (m_kDesc.eAniType) {
    case ANI_PULSE:
        m_fPeriod = fPeriod;
        m_fPhase = 0.0f;
        m_vStep = m_vColor / fPulseSpan;
        break;
    case ANI_RAMP_UP:
        // The factor 2 makes a ramp cover half the colour in its duration: for a component of 1.0
        // and 2 seconds the step is 0.25 per second, which ends at 0.5. The duration must not be
        // 0.
        m_vStep = m_vColor / (2.0f * m_fDuration);
        break;
    case ANI_RAMP_DOWN:
    case ANI_RAMP_DOWN_LIT:
        // The same half step downwards, starting from the full colour: 1.0 falls to 0.5 by the
        // end.
        m_vStep = -m_vColor / (2.0f * m_fDuration);
        m_vCur = m_vColor;
        break;
    case ANI_BLINK:
        m_vCur = m_vColor;
        break;
    default:
        break;
    }
}

void SEffectMgr::CShaderEffect_Base::AnimateRampOrBlink(float fDeltaTime)
{
    switch (m_kDesc.eAniType) {
    case ANI_RAMP_UP:
    case ANI_RAMP_DOWN:
    case ANI_RAMP_DOWN_LIT:
        m_vCur += m_vStep * fDeltaTime;
        break;
    case ANI_BLINK:
        m_fPhase += fDeltaTime;
        // The phase restarts at 0 and drops the overshoot, so the real interval is rounded up to
        // whole updates: a period of 0.5 with updates of 0.2 flips at 0.6.
        if (m_fPhase >= m_fPeriod) {
            m_fPhase = 0.0f;
            m_bShow = m_bShow != 0 ? 0 : 1;
        }
        break;
    default:
        break;
    }
}

// --- colour ---

void SEffectMgr::CShaderEffect_Color::Setup(float fPeriod)
{
    // A colour pulse rises over one period and falls over the next.
    SetupSteps(fPeriod, 2.0f * fPeriod);
    // No animation changes the light afterwards, so a lit ramp keeps it constant while its colour
    // falls.
    m_vLight = m_kDesc.eAniType == ANI_RAMP_DOWN_LIT ? NiPoint3(kLitRampLight, kLitRampLight, kLitRampLight)
                                                     : NiPoint3(0.0f, 0.0f, 0.0f);
}

void SEffectMgr::CShaderEffect_Color::Animate(float fDeltaTime)
{
    if (m_kDesc.eAniType != ANI_PULSE) {
        AnimateRampOrBlink(fDeltaTime);
        return;
    }
    m_fPhase += fDeltaTime;
    // Setup spreads the colour over two periods, so a pulse peaks near half of it: a component of
    // 1.0 with a period of 1 second rises to 0.5, then falls. The update that crosses the period
    // still moves in the old direction.
    m_vCur += m_vStep * (fDeltaTime * m_fSign);
    if (m_fPhase >= m_fPeriod) {
        m_fSign = -m_fSign;
        m_fPhase = 0.0f;
    }
}

int32_t SEffectMgr::CShaderEffect_Color::Render()
{
    if (m_bShow == 0)
        return 0;
    SetColorConstants(m_vCur, m_vLight);
    if (CsC_NodeHolder* pHolder = m_pOwner->GetNodeHolder())
        pHolder->Render();
    // The constants are global, so they must return to zero after the draw or later objects whose
    // shaders read them would take on this colour.
    ResetShader();
    return 1;
}

void SEffectMgr::CShaderEffect_Color::ResetShader()
{
    SetColorConstants(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 0.0f, 0.0f));
}

// --- outline ---

void SEffectMgr::CShaderEffect_OutLine::Setup(float fPeriod)
{
    // An outline pulse reaches the full colour in one period (and snaps there).
    SetupSteps(fPeriod, fPeriod);
}

void SEffectMgr::CShaderEffect_OutLine::Animate(float fDeltaTime)
{
    if (m_kDesc.eAniType != ANI_PULSE) {
        AnimateRampOrBlink(fDeltaTime);
        return;
    }
    m_fPhase += fDeltaTime;
    if (m_fPhase >= m_fPeriod) {
        // Snapping stops uneven updates from adding up to an error. For a component of 1.0, a
        // period of 1 second and updates of 0.4, the value goes 0.4, 0.8, 1.0, then 0.6, 0.2, 0.
        m_vCur = m_fSign > 0.0f ? m_vColor : NiPoint3(0.0f, 0.0f, 0.0f);
        m_fSign = -m_fSign;
        m_fPhase = 0.0f;
    } else {
        m_vCur += m_vStep * (fDeltaTime * m_fSign);
    }
}

int32_t SEffectMgr::CShaderEffect_OutLine::Render()
{
    if (m_bShow == 0)
        return 0;
    const float fWidth = kOutlineWidth;
    const float afBlur[4] = {m_vCur.x, m_vCur.y, m_vCur.z, 1.0f};
    SetConstant("g_OutLineWidth", &fWidth, 1);
    SetConstant("BlurColor", afBlur, 4);
    CsC_NodeHolder* pHolder = m_pOwner->GetNodeHolder();
    if (pHolder == nullptr)
        return 0;
    pHolder->SetNamedShaders("Char_OutLine_Blur_Eff", "OutLine_Blur_Eff");
    pHolder->RenderMasked(kOutlineSkipFlags);
    // The named shaders replaced the entries' own for this pass; picking them again here keeps the
    // next ordinary draw from using the outline shaders.
    pHolder->ApplyShaders();
    return 1;
}
