#pragma once
// Shader effects on whole objects: at most one colour effect (a glow that pulses, ramps or blinks) and
// one outline effect (a pulsing outline) per object. An effect gives every geometry entry of its object
// a shader value, so the node holder picks another shader variant, and sets global shader constants
// while the object is drawn. One instance, g_pSEffectMgr, made by the loader's set-up and deleted at its
// shutdown. Main thread only.
//
// Objects are keys only: an object leaving the world drops its effects through its ResetObject, which
// the loader's "DeleteChar" thread runs; so every operation takes the manager's lock.

#include "client/object/CsC_AvObject.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

class SEffectMgr
{
public:
    // The caller's description, copied into the effect.
    struct sDESC
    {
        int32_t nID = 0;         // the caller's (a buff id, ...)
        int32_t eTimeMode = 0;   // 1 seconds, 2 updates, other: never ends by itself; 0 once ended
        int32_t eAniType = 0;    // 0 pulse, 1 static, 2 ramp up, 3 ramp down, 4 ramp down lit, 5 blink
        int32_t eColor = 0;      // preset 1-6
        int32_t nShaderValue = 0;
        int32_t eKind = 0;       // 0 colour, 1 outline
        uint32_t dwFlags = 0;    // bit 0: replaces an effect of the same kind
        int32_t nReserved = 0;
    };
    enum eANI : int32_t { ANI_PULSE = 0, ANI_STATIC = 1, ANI_RAMP_UP = 2, ANI_RAMP_DOWN = 3, ANI_RAMP_DOWN_LIT = 4,
                          ANI_BLINK = 5 };
    enum eKIND : int32_t { KIND_COLOR = 0, KIND_OUTLINE = 1 };

    class CShaderEffect_Base
    {
    public:
        virtual ~CShaderEffect_Base() = default;
        virtual void Init(const sDESC& kDesc, CsC_AvObject* pObject, float fDuration, float fPeriod);
        virtual void Update(float fDeltaTime);
        virtual int32_t Render() = 0;
        virtual void Animate(float fDeltaTime) = 0;
        virtual void ResetShader() {}
        virtual void Setup(float fPeriod) = 0;

        sDESC m_kDesc;
        CsC_AvObject* m_pOwner = nullptr;
        NiPoint3 m_vColor{0.0f, 0.0f, 0.0f};
        float m_fElapsed = 0.0f;
        float m_fDuration = 0.0f;
        float m_fPhase = 0.0f;
        float m_fPeriod = 0.0f;
        uint8_t m_bShow = 1;
        NiPoint3 m_vStep{0.0f, 0.0f, 0.0f};
        NiPoint3 m_vCur{0.0f, 0.0f, 0.0f};
        float m_fSign = 1.0f;

    protected:
        // The colour steps of the animation kind; a pulse takes fPulseSpan seconds to reach the colour.
        void SetupSteps(float fPeriod, float fPulseSpan);
        // The ramps and the blink, shared by both kinds.
        void AnimateRampOrBlink(float fDeltaTime);
    };

    class CShaderEffect_Color : public CShaderEffect_Base
    {
    public:
        int32_t Render() override;
        void Animate(float fDeltaTime) override;
        void ResetShader() override;  // both constants back to zero
        void Setup(float fPeriod) override;

        NiPoint3 m_vLight{0.0f, 0.0f, 0.0f};
    };

    class CShaderEffect_OutLine : public CShaderEffect_Base
    {
    public:
        int32_t Render() override;
        void Animate(float fDeltaTime) override;
        void Setup(float fPeriod) override;
    };

    SEffectMgr() = default;
    ~SEffectMgr();
    SEffectMgr(const SEffectMgr&) = delete;
    SEffectMgr& operator=(const SEffectMgr&) = delete;

    // False when the object has an effect of that kind and the description does not replace it.
    bool AddShaderEffect(float fDuration, CsC_AvObject* pObject, const sDESC& kDesc, float fPeriod);
    bool RemoveShaderEffect(CsC_AvObject* pObject);  // true when there was one
    // Only the object's effects made with that caller's id; true when there was one.
    bool RemoveShaderEffect(CsC_AvObject* pObject, int32_t nID);
    bool RemoveEffectsOf(CsC_AvObject* pObject);
    void Update(float fDeltaTime);
    int32_t Render(CsC_AvObject* pObject);
    void RenderOutlines();

    CShaderEffect_Base* GetEffect(int32_t nKind, CsC_AvObject* pObject) const;

    // The colour of a preset (1-6); false for another value.
    static bool GetPresetColor(int32_t nPreset, NiPoint3& kOut);

private:
    using EffectMap = std::map<CsC_AvObject*, CShaderEffect_Base*>;
    // Ends the object's effects (of both kinds) that the test accepts.
    bool RemoveEffects(CsC_AvObject* pObject, const std::function<bool(const CShaderEffect_Base&)>& fnWhich);
    // Ends one effect: the object's flag, the shader values and the constants, then deletes it.
    static void EndEffect(CShaderEffect_Base* pEffect);

    std::array<EffectMap, 2> m_kMaps;
    mutable std::recursive_mutex m_kLock;
};

extern SEffectMgr* g_pSEffectMgr;
