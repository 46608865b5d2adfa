#pragma once
// One texture stage of a shader pass: its texture, its texture-stage and sampler states, and an
// optional texture transform (the stage's own matrix, or a named global constant of the shader
// registry, used as is or combined with the camera by one of the computed transforms 1-6).
//
// Stages are reference-counted and pooled as NiD3DPooledObject says: at zero a pooled stage is
// cleared and goes back to the pool; any other is deleted.
//
// The filter and clamp tables and the projected transform flags are filled from the device's
// capabilities when the renderer starts (InitializeDeviceTables).

#include "engine/dx9/NiD3DPooledObject.h"
#include "engine/dx9/NiD3DStageStateList.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/render/NiShaderGlobalConstant.h"
#include "engine/main/image/NiTexture.h"
#include "engine/system/NiMemObject.h"

#include <d3d9.h>

#include <cstdint>

class NiDX9Renderer;

class NiD3DPassStage : public NiMemObject, public NiD3DPooledObject<NiD3DPassStage> {
public:
    // Texture-transform flags: bits 28-31 the source, bits 0-27 a computed-transform type 0-6.
    static constexpr uint32_t TT_SOURCE_SHIFT = 28;
    static constexpr uint32_t TT_TYPE_MASK = 0x0FFFFFFF;
    enum TransformSource : uint32_t { TTSRC_OWN = 0, TTSRC_GLOBAL = 1, TTSRC_OWN_COMPUTED = 2 };
    static constexpr uint32_t FILTER_MODES = 6;
    static constexpr uint32_t CLAMP_MODES = 4;

    // What the texture preparer tells of an engine texture: the renderer's NiDX9TexturePreparer
    // answers, unless a replacement is installed through SetTexturePreparer (null removes it).
    struct PreparedTexture {
        IDirect3DBaseTexture9* m_pkTexture = nullptr;
        bool m_bChanged = false;
        bool m_bMipmaps = true;
        bool m_bNonPowerOfTwo = false;
    };
    using TexturePreparer = bool (*)(NiDX9Renderer* renderer, NiTexture* texture, PreparedTexture& prepared);
    static void SetTexturePreparer(TexturePreparer preparer);

    NiD3DPassStage();
    ~NiD3DPassStage();  // returns the stage state list
    NiD3DPassStage(const NiD3DPassStage&) = delete;
    NiD3DPassStage& operator=(const NiD3DPassStage&) = delete;

    // --- pool (NiD3DPooledObject: CreatePool, DestroyPool, GetPool, GetPoolLock, SetD3DRenderer,
    // the count), statics ---
    // Out: a stage from the pool (one reference, pooled flag set), or a new one without the pool.
    static NiD3DPassStage* CreateNewStage(NiD3DPassStage*& stage) { return CreateNew(stage); }
    static void InitializeDeviceTables(const D3DCAPS9& caps);
    static DWORD GetProjectedTextureFlags() { return ms_uiProjectedFlags; }
    // The device's values for a clamp mode (`axis` 0 ADDRESSU, 1 ADDRESSV) and a filter mode
    // (`which` 0 MINFILTER, 1 MAGFILTER, 2 MIPFILTER); 0 out of range.
    static DWORD GetClampValue(uint32_t mode, uint32_t axis)
    {
        return mode < CLAMP_MODES && axis < 2 ? ms_auiClamp[mode][axis] : 0;
    }
    static DWORD GetFilterValue(uint32_t mode, uint32_t which)
    {
        return mode < FILTER_MODES && which < 3 ? ms_auiFilter[mode][which] : 0;
    }

    // --- contents ---
    uint32_t GetStageIndex() const { return m_uiStage; }
    void SetStageIndex(uint32_t index) { m_uiStage = index; }
    NiTexture* GetTexture() const { return m_spTexture; }
    void SetTexture(NiTexture* texture) { m_spTexture = texture; }
    uint32_t GetTextureSource() const { return m_uiTextureSource; }
    void SetTextureSource(uint32_t source) { m_uiTextureSource = source; }
    uint16_t GetObjectTextureSelector() const { return m_usObjectTexture; }  // high byte kind, low index
    void SetObjectTextureSelector(uint16_t selector) { m_usObjectTexture = selector; }
    NiD3DStageStateList* GetStateList() const { return m_pkStates; }
    // D3DTSS_TEXCOORDINDEX from the state list, else the stage index.
    uint32_t GetTexCoordIndex() const;
    void SetClampMode(uint32_t mode);   // ADDRESSU/ADDRESSV in the plain group
    void SetFilterMode(uint32_t mode);  // MAGFILTER, MINFILTER, MIPFILTER in the plain group

    // Non-zero flags also set the uses-a-transform flag (zero never clears it). With a name and
    // source 1, the global constant of that name is held; otherwise any held one is dropped.
    void SetTextureTransformFlags(uint32_t flags, const char* globalName = nullptr);
    uint32_t GetTextureTransformFlags() const { return m_uiTransformFlags; }
    bool GetUseTextureTransform() const { return m_bUseTextureTransform; }
    void SetUseTextureTransform(bool use) { m_bUseTextureTransform = use; }
    NiShaderGlobalConstant* GetGlobalEntry() const { return m_spGlobalEntry; }
    void SetTextureTransform(const D3DMATRIX& matrix) { m_kTransform = matrix; }
    const D3DMATRIX& GetTextureTransform() const { return m_kTransform; }

    // Sets the stage on the device: its states, texture coordinates, texture, mip filter,
    // non-power-of-two addressing and texture transform. Returns 0.
    uint32_t Setup();

    // The computed transform of `type` 1-6 from `source` and the camera-to-world matrix; false for
    // any other type.
    static bool ComputeTransform(uint32_t type, const D3DMATRIX& source, const D3DMATRIX& cameraToWorld,
                                 D3DMATRIX& result);

private:
    friend class NiD3DPooledObject<NiD3DPassStage>;

    void Clear();  // back to a fresh stage, before it returns to the pool
    void SetupTransform(IDirect3DDevice9* device);

    static DWORD ms_auiFilter[FILTER_MODES][3];  // MINFILTER, MAGFILTER, MIPFILTER
    static DWORD ms_auiClamp[CLAMP_MODES][2];    // ADDRESSU, ADDRESSV
    static DWORD ms_uiProjectedFlags;
    static D3DMATRIX ms_kComputed;  // shared by every stage

    uint32_t m_uiStage = 0;
    NiTexturePtr m_spTexture;
    uint32_t m_uiTextureSource = 0;
    NiD3DStageStateList* m_pkStates = nullptr;
    uint32_t m_uiTransformFlags = 0;
    NiShaderGlobalConstantPtr m_spGlobalEntry;
    D3DMATRIX m_kTransform{};
    uint16_t m_usObjectTexture = 0;
    bool m_bUseTextureTransform = false;
};

using NiD3DPassStagePtr = NiPointer<NiD3DPassStage>;
