#pragma once
// The renderer's default shader: draws every object that has no shader of its own with the
// fixed-function pipeline. For each object it turns the texturing property (base, dark, detail,
// gloss, glow, bump and decal maps, apply mode), the alpha and fog properties and the texture
// effects that reach the object (projected lights and shadows, environment and fog maps) into as
// many passes of texture stages as the device's limits of blend stages and simultaneous textures
// require, later passes blended onto the first.
//
// The effect lists are refilled only when the object's effect state is another one than last time;
// BeginFrame forgets that state, so that a state freed and made again at the same address is never
// taken for the old one.
//
// Render thread only. NiD3DDefaultShader_build.cpp holds the pass construction.

#include "engine/dx9/NiD3DShader.h"
#include "engine/main/scene/NiTexturingProperty.h"

#include <cstdint>
#include <vector>

class NiAlphaProperty;
class NiDX9GeometryBufferData;
class NiDynamicEffectState;
class NiPropertyState;
class NiTextureEffect;
class NiTexturingProperty;

class NiD3DDefaultShader : public NiD3DShader
{
public:
    static const NiRunTimeType ms_kRTTI; // "NiD3DDefaultShader", below NiD3DShader
    static constexpr int32_t BUILD_FAILED = -1;

    // The six effect lists.
    enum EffectList : uint32_t {
        CLIPPED_PROJ_LIGHTS,
        PROJ_LIGHTS,
        CLIPPED_PROJ_SHADOWS,
        PROJ_SHADOWS,
        ENVIRONMENT_MAPS,
        FOG_MAPS,
        EFFECT_LIST_COUNT
    };

    NiD3DDefaultShader();
    ~NiD3DDefaultShader() override;
    const NiRunTimeType* GetType() const override { return &ms_kRTTI; }

    // The shader base's initialisation, then the device's texture operations (decal blending, bump).
    bool Initialize() override;
    // Property state and lights applied, then the base's step; the lighting state is remembered.
    uint32_t PreProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                                NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                                const NiTransform& world, const NiBound& worldBound) override;
    // The previous object's passes go; this object's are built.
    uint32_t UpdateForDraw(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                           NiPropertyState* propertyState, NiDynamicEffectState* effectState, const NiTransform& world,
                           const NiBound& worldBound) override;
    // Lighting put back where the passes changed it, then the base's step.
    uint32_t FinishPipeline(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                            NiPropertyState* propertyState, NiDynamicEffectState* effectState, const NiTransform& world,
                            const NiBound& worldBound) override;

    // Builds the passes of one object. BUILD_FAILED without buffer data, or, without geometry, when a
    // stream of the buffer data has no vertex-buffer slice or there is no property state; else 0.
    int32_t BuildPasses(NiGeometry* geometry, NiDX9GeometryBufferData* buffer, const NiPropertyState* propertyState,
                        const NiDynamicEffectState* effectState);

    // At each frame start: the effect state of the lists is forgotten.
    void BeginFrame();

    uint32_t GetEffectCount(EffectList list) const { return static_cast<uint32_t>(m_akEffects[list].size()); }
    bool GetDecalBlendCapability() const { return m_bDecalBlend; }
    uint32_t GetBumpOperation() const { return m_uiBumpOp; }
    bool GetSamePassDecals() const { return m_bSamePassDecals; }
    void SetSamePassDecals(bool on) { m_bSamePassDecals = on; }
    // Whether pass `pass` is fogged by the fog step (false past the passes of the last object).
    bool IsPassFogged(uint32_t pass) const { return pass < m_kPassFog.size() && m_kPassFog[pass]; }

private:
    struct Build; // what one BuildPasses call reads

    // --- effect lists ---
    void FillEffectLists(const NiDynamicEffectState* effectState);

    // --- passes ---
    void OpenPass(DWORD sourceBlend, DWORD destBlend, bool reserveBaseAlpha, bool firstStageVertexAlpha);
    void ClosePass(const NiTexturingProperty::Map* baseMap);
    bool PassBlendMatches(DWORD sourceBlend, DWORD destBlend) const;
    bool IsPassOpen() const { return m_spOpenPass != nullptr; }
    bool HasRoom(bool texture) const;

    // --- stage recipes: null when the open pass has no room ---
    NiD3DPassStage* AddMapStage(const NiTexturingProperty::Map* map);
    NiD3DPassStage* AddBumpStage(const NiTexturingProperty::Map* bumpMap);
    NiD3DPassStage* AddEffectStage(const NiTextureEffect* effect);
    NiD3DPassStage* AddClipStage(const NiTextureEffect* effect);
    NiD3DPassStage* AppendStage(NiTexture* texture);

    // --- the steps of BuildPasses ---
    void BuildLightsAndBase(Build& build);
    void BuildDecals(Build& build);
    void BuildShadows(Build& build);
    void BuildEnvironment(Build& build);
    void BuildGlow(Build& build);
    void BuildFogMaps(Build& build);
    void BuildFog(Build& build);

    std::vector<const NiTextureEffect*> m_akEffects[EFFECT_LIST_COUNT];
    uint32_t m_uiHighestTexCoord = 0;
    uint32_t m_uiStagesLeft = 0;
    uint32_t m_uiTexturesLeft = 0;
    bool m_bReserveBaseAlpha = false;
    bool m_bFirstStageVertexAlpha = false;
    DWORD m_uiSavedLighting = 0;
    std::vector<bool> m_kPassFog;
    bool m_bDecalBlend = false;
    uint32_t m_uiBumpOp = 1;
    bool m_bSamePassDecals = true;
    const NiDynamicEffectState* m_pkEffectState = nullptr; // what the lists were filled from; not counted
    NiD3DShaderPassPtr m_spOpenPass;
};

using NiD3DDefaultShaderPtr = NiPointer<NiD3DDefaultShader>;
