#pragma once
// The base of every shader: a reference-counted object that the renderer draws a geometry with, and
// that a material may build pass by pass. Shaders are never streamed. The back ends and the shader
// libraries derive the real ones; every operation here has a harmless default (0, false or null),
// so a bare shader draws nothing.
//
// Drawing one object (the renderer's side; every shader relies on this order):
//   PreProcessPipeline (non-zero: the object is skipped), UpdateForDraw, count = FirstPass;
//   while count was non-zero: BeginPassState, SetupTransformations, SetupShaderPrograms, the
//   renderer binds buffers (PackGeometry) and draws, PostRender; again while AdvancePass is non-zero;
//   then FinishPipeline.
// The geometry, skin and partition arguments may be null when the renderer draws batched or
// immediate geometry without an object.
//
// Building a shader (fragment materials): SetConfigurationFlag, then per pass AddPass,
// SetPassBlending where it blends, SetPassProgram for the vertex and the pixel program,
// GetPassConstantMap to fill constants and AddPassSampler per sampler. Only shaders that answer
// IsPassConfigurable accept these; a false answer aborts the build.

#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/geometry/NiGeometryData.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/geometry/NiSkinPartition.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>

class NiBound;
class NiDynamicEffectState;
class NiGeometry;
class NiGPUProgram;
class NiPropertyState;
class NiShaderConstantMap;
class NiShaderDeclaration;
class NiSkinInstance;
class NiTransform;
struct NiVertexInputEntry;

class NiShader : public NiRefObject {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiShader", a root type

    // What a generated shader was built for. Materials that generate shaders derive their own and
    // tell them apart by type object.
    class NiShaderInstanceDescriptor : public NiMemObject {
    public:
        static const NiRunTimeType ms_kRTTI;  // "NiShaderInstanceDescriptor", a root type

        virtual ~NiShaderInstanceDescriptor();
        virtual const NiRunTimeType* GetType() const { return &ms_kRTTI; }
        bool IsKindOf(const NiRunTimeType& type) const { return type.IsBaseOf(GetType()); }
    };

    // The render data the renderer packed for the object (its own subclass).
    using RenderData = NiGeometryData::RendererData;
    using SkinPartition = NiSkinPartition::Partition;

    ~NiShader() override;  // releases the name

    // --- the virtual operations added here, in their fixed order ---
    virtual const NiRunTimeType* GetType() const { return &ms_kRTTI; }
    virtual bool IsInitialized();
    virtual bool Initialize();  // base: marks the shader initialised; true
    // Called once each time a geometry's material entry caches this shader, so that the shader can
    // prepare what it keeps per geometry. Base: true.
    virtual bool AttachToGeometry(NiGeometry* geometry);

    // The per-object drawing protocol (order above). Base: each returns 0 (PackGeometry: null).
    virtual uint32_t PreProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                                        NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                                        const NiTransform& world, const NiBound& worldBound);
    virtual uint32_t UpdateForDraw(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                                   NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                                   const NiTransform& world, const NiBound& worldBound);
    virtual uint32_t BeginPassState(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                                    NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                                    const NiTransform& world, const NiBound& worldBound);
    virtual uint32_t SetupTransformations(NiGeometry* geometry, NiSkinInstance* skin, SkinPartition* partition,
                                          RenderData* renderData, NiPropertyState* propertyState,
                                          NiDynamicEffectState* effectState, const NiTransform& world,
                                          const NiBound& worldBound);
    virtual uint32_t SetupShaderPrograms(NiGeometry* geometry, NiSkinInstance* skin, SkinPartition* partition,
                                         RenderData* renderData, NiPropertyState* propertyState,
                                         NiDynamicEffectState* effectState, const NiTransform& world,
                                         const NiBound& worldBound);
    // Packs and binds the object's vertex and index buffers (creating its shader declaration first
    // when it has none) and returns the render data to draw. `extra` is a value the renderers pass
    // through.
    virtual RenderData* PackGeometry(NiGeometry* geometry, SkinPartition* partition, RenderData* renderData,
                                     uint32_t extra);
    virtual uint32_t PostRender(NiGeometry* geometry, NiSkinInstance* skin, SkinPartition* partition,
                                RenderData* renderData, NiPropertyState* propertyState,
                                NiDynamicEffectState* effectState, const NiTransform& world,
                                const NiBound& worldBound);
    virtual uint32_t FinishPipeline(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                                    NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                                    const NiTransform& world, const NiBound& worldBound);
    // The vertex inputs the shader reads, ended by an entry whose usage index is -1. Base: the one
    // input POSITION (stream 0, three floats, usage index 0); true.
    virtual bool GetVertexInputs(NiVertexInputEntry* entries);
    virtual uint32_t FirstPass();    // the number of passes; base: 0
    virtual uint32_t AdvancePass();  // 0 when no further pass; base: 0

    // --- building pass by pass (base: each refuses) ---
    virtual bool IsPassConfigurable();
    // An empty declaration of that size made through the renderer and installed as the shader's.
    virtual NiShaderDeclaration* CreateDeclaration(uint32_t entriesPerStream, uint32_t streamCount);
    virtual bool AddPass(uint32_t& passIndex);  // appends an empty pass
    virtual bool SetPassBlending(uint32_t pass, bool enable, bool usePreviousSourceBlend,
                                 NiAlphaProperty::AlphaFunction sourceBlend, bool usePreviousDestinationBlend,
                                 NiAlphaProperty::AlphaFunction destinationBlend);
    virtual bool SetConfigurationFlag(bool flag);
    // Stores the program as the pass's vertex or pixel program; reports which.
    virtual bool SetPassProgram(uint32_t pass, NiGPUProgram* program, uint32_t& programType);
    // The pass's constant map for that program type, made on first use.
    virtual NiShaderConstantMap* GetPassConstantMap(uint32_t pass, uint32_t programType);
    // Adds a sampler; the texture it binds follows from the sampler name and the map instance.
    virtual bool AddPassSampler(uint32_t pass, uint32_t& samplerIndex, const NiSharedString& samplerName,
                                uint32_t mapInstance);
    virtual NiShaderInstanceDescriptor* GetInstanceDescriptor();  // generated shaders: what they were built for

    // The name by which libraries and materials register and find the shader.
    const NiSharedString& GetName() const { return m_kName; }
    void SetName(const NiSharedString& name) { m_kName = name; }
    uint32_t GetImplementation() const { return m_uiImplementation; }
    void SetImplementation(uint32_t implementation) { m_uiImplementation = implementation; }

protected:
    NiShader() = default;  // abstract: only concrete shaders are created

    bool m_bInitialized = false;

private:
    NiSharedString m_kName;
    uint32_t m_uiImplementation = 0;
};

using NiShaderPtr = NiPointer<NiShader>;
