#pragma once
// One rendering pass of a Direct3D 9 shader: its vertex and pixel programs, a render-state list
// (some states put back after the pass) and up to one NiD3DPassStage per texture stage.
//
// A pass is used in the order SetupRenderingPass, SetupShaderPrograms, draw,
// PostProcessRenderingPass. Passes are reference-counted and pooled as NiD3DPooledObject says: at
// zero a pooled pass is cleared and goes back to the pool; any other is deleted.
//
// The device limits (blend stages, simultaneous textures, samplers) are process-wide and set from
// the device's capabilities when a renderer starts (InitializeDeviceLimits); each starts at 2.

#include "engine/dx9/NiD3DPassStage.h"
#include "engine/dx9/NiD3DPixelShader.h"
#include "engine/dx9/NiD3DPooledObject.h"
#include "engine/dx9/NiD3DRenderStateList.h"
#include "engine/dx9/NiD3DShaderConstantMap.h"
#include "engine/dx9/NiD3DVertexShader.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/geometry/NiSkinPartition.h"
#include "engine/system/NiMemObject.h"

#include <d3d9.h>

#include <cstdint>
#include <string>
#include <vector>

class NiBound;
class NiDX9GeometryBufferData;
class NiDX9Renderer;
class NiDynamicEffectState;
class NiGeometry;
class NiPropertyState;
class NiSkinInstance;
class NiTransform;

class NiD3DShaderPass : public NiMemObject, public NiD3DPooledObject<NiD3DShaderPass> {
public:
    NiD3DShaderPass();
    virtual ~NiD3DShaderPass();
    NiD3DShaderPass(const NiD3DShaderPass&) = delete;
    NiD3DShaderPass& operator=(const NiD3DShaderPass&) = delete;

    // --- pool (NiD3DPooledObject: CreatePool, DestroyPool, GetPool, GetPoolLock, SetD3DRenderer,
    // GetD3DRenderer, the count), statics ---
    // Out: a pass from the pool (one reference, pooled flag set), or a new one without the pool.
    static NiD3DShaderPass* CreateNewPass(NiD3DShaderPass*& pass) { return CreateNew(pass); }
    static void InitializeDeviceLimits(const D3DCAPS9& caps);
    static uint32_t GetMaxTextureBlendStages() { return ms_uiMaxTextureBlendStages; }
    static uint32_t GetMaxSimultaneousTextures() { return ms_uiMaxSimultaneousTextures; }
    static uint32_t GetMaxSamplers() { return ms_uiMaxSamplers; }
    // For tests and the start-up step: the three limits as given.
    static void SetDeviceLimits(uint32_t blendStages, uint32_t simultaneousTextures, uint32_t samplers);

    // --- stages ---
    // 1 (nothing stored) when `index` is at or beyond the sampler count, else 0. Storing null just
    // below the current stage lowers the current stage by one.
    uint32_t SetStage(uint32_t index, NiD3DPassStage* stage);
    NiD3DPassStage* GetStage(uint32_t index) const;
    uint32_t GetCurrentStage() const { return m_uiCurrentStage; }  // one past the highest in use
    uint32_t GetStageCount() const { return m_uiStageCount; }      // stages set so far
    uint32_t GetTextureCount() const { return m_uiTextureCount; }  // of those, with a texture
    uint32_t GetStageArraySize() const { return m_usStageSize; }
    uint32_t GetStageArrayCapacity() const { return static_cast<uint32_t>(m_kStages.size()); }
    // True when `extraStages` more stages with `extraTextures` more textures fit into this pass.
    bool CheckStages(uint32_t extraStages, uint32_t extraTextures) const;

    // --- render states ---
    NiD3DRenderStateList* GetRenderStateList() const { return m_pkRenderStates; }
    NiD3DRenderStateList* GetOrCreateRenderStateList();
    void SetRenderStateList(NiD3DRenderStateList* list);  // the old list goes back to its pool

    // --- program names (null or empty leaves the field null) ---
    void SetPixelShaderProgramFileName(const char* name) { Store(m_kPixelFile, name); }
    void SetPixelShaderProgramEntryPoint(const char* name) { Store(m_kPixelEntry, name); }
    void SetPixelShaderProgramShaderTarget(const char* name) { Store(m_kPixelTarget, name); }
    void SetVertexShaderProgramFileName(const char* name) { Store(m_kVertexFile, name); }
    void SetVertexShaderProgramEntryPoint(const char* name) { Store(m_kVertexEntry, name); }
    void SetVertexShaderProgramShaderTarget(const char* name) { Store(m_kVertexTarget, name); }
    const char* GetPixelShaderProgramFileName() const { return Read(m_kPixelFile); }
    const char* GetPixelShaderProgramEntryPoint() const { return Read(m_kPixelEntry); }
    const char* GetPixelShaderProgramShaderTarget() const { return Read(m_kPixelTarget); }
    const char* GetVertexShaderProgramFileName() const { return Read(m_kVertexFile); }
    const char* GetVertexShaderProgramEntryPoint() const { return Read(m_kVertexEntry); }
    const char* GetVertexShaderProgramShaderTarget() const { return Read(m_kVertexTarget); }

    // --- programs and their constant maps (counted); without a program the pass draws with the
    // fixed-function pipeline ---
    NiD3DVertexShader* GetVertexShader() const { return m_spVertexShader; }
    void SetVertexShader(NiD3DVertexShader* program) { m_spVertexShader = program; }
    NiD3DPixelShader* GetPixelShader() const { return m_spPixelShader; }
    void SetPixelShader(NiD3DPixelShader* program) { m_spPixelShader = program; }
    NiD3DShaderConstantMap* GetVertexConstantMap() const { return m_spVertexConstantMap; }
    void SetVertexConstantMap(NiD3DShaderConstantMap* map) { m_spVertexConstantMap = map; }
    NiD3DShaderConstantMap* GetPixelConstantMap() const { return m_spPixelConstantMap; }
    void SetPixelConstantMap(NiD3DShaderConstantMap* map) { m_spPixelConstantMap = map; }
    bool HasVertexProgram() const { return m_spVertexShader != nullptr; }
    bool HasPixelProgram() const { return m_spPixelShader != nullptr; }
    void SetSoftwareVertexProcessing(bool on) { m_bSoftwareVertexProcessing = on; }
    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVertexProcessing; }

    // --- one pass of drawing; each returns 0 ---
    // Software vertex processing (the vertex program's flag, else the pass's), the render states,
    // every stage up to the first missing one (the rest disabled).
    virtual uint32_t SetupRenderingPass();
    // The pass's programs with their constant maps, or none and the geometry's vertex format.
    // `bufferData` null: the partition's, else the geometry's model data's.
    virtual uint32_t SetupShaderPrograms(NiGeometry* geometry, const NiSkinInstance* skin,
                                         const NiSkinPartition::Partition* partition,
                                         NiDX9GeometryBufferData* bufferData, const NiPropertyState* state,
                                         const NiDynamicEffectState* effects, const NiTransform& world,
                                         const NiBound& worldBound, uint32_t pass);
    virtual uint32_t PostProcessRenderingPass();  // the saved render states back

private:
    friend class NiD3DPooledObject<NiD3DShaderPass>;

    void Clear();  // back to a fresh pass, before it returns to the pool
    void DisableStagesFrom(uint32_t first);
    static void Store(std::string& field, const char* text) { field = text ? text : ""; }
    static const char* Read(const std::string& field) { return field.empty() ? nullptr : field.c_str(); }

    static uint32_t ms_uiMaxTextureBlendStages;
    static uint32_t ms_uiMaxSimultaneousTextures;
    static uint32_t ms_uiMaxSamplers;

    uint32_t m_uiCurrentStage = 0;
    uint32_t m_uiStageCount = 0;
    uint32_t m_uiTextureCount = 0;
    std::vector<NiD3DPassStagePtr> m_kStages;  // capacity: starts at the blend-stage count
    uint16_t m_usStageSize = 0;                // one past the highest index stored
    uint16_t m_usStageEntries = 0;             // non-null entries
    NiD3DRenderStateList* m_pkRenderStates = nullptr;
    NiD3DShaderConstantMapPtr m_spPixelConstantMap;
    NiD3DPixelShaderPtr m_spPixelShader;
    NiD3DShaderConstantMapPtr m_spVertexConstantMap;
    NiD3DVertexShaderPtr m_spVertexShader;
    std::string m_kPixelFile;
    std::string m_kPixelEntry;
    std::string m_kPixelTarget;
    std::string m_kVertexFile;
    std::string m_kVertexEntry;
    std::string m_kVertexTarget;
    bool m_bSoftwareVertexProcessing = false;
};

using NiD3DShaderPassPtr = NiPointer<NiD3DShaderPass>;
