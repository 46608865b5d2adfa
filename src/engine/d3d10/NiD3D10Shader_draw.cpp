// NiD3D10Shader: the per-draw operations (state, transformations, packing, programs and constants).
#include "engine/d3d10/NiD3D10Shader.h"

#include "engine/d3d10/NiD3D10ConstantBufferCache.h"
#include "engine/d3d10/NiD3D10GeometryData.h"
#include "engine/d3d10/NiD3D10RenderStateManager.h"
#include "engine/d3d10/NiD3D10Renderer.h"
#include "engine/dx9/NiSCMExtraData.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/geometry/NiLinesData.h"
#include "engine/main/geometry/NiParticlesData.h"
#include "engine/main/geometry/NiTriBasedGeomData.h"
#include "engine/main/render/NiShaderDeclaration.h"

namespace {

// The geometry's vertex description, the engine's default one made first when it has none.
NiD3D10VertexDescription* DescriptionOf(NiGeometry* geometry)
{
    // The new declaration is read back from the geometry below, so CreateForGeometry has to attach
    // it there. Later calls then find it and skip this step.
    if (!geometry->GetShaderDecl()) {
        NiShaderDeclaration::CreateForGeometry(geometry);
    }
    return NiTypeCastTo<NiD3D10VertexDescription>(geometry->GetShaderDecl());
}

NiD3D10ShaderConstantMap::DrawInputs MakeDrawInputs(NiGeometry* geometry, NiSkinInstance* skin,
                                                   NiShader::SkinPartition* partition,
                                                   NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                                                   const NiTransform& world, const NiBound& worldBound, uint32_t pass)
{
    // The inputs borrow what they point to; world and worldBound are stored by address, so the
    // struct must not outlive the call that received them.
    NiD3D10ShaderConstantMap::DrawInputs inputs;
    inputs.m_pkGeometry = geometry;
    inputs.m_pkSkin = skin;
    inputs.m_pkPartition = partition;
    inputs.m_pkGeometryData = geometry ? geometry->GetModelData() : nullptr;
    inputs.m_pkState = propertyState;
    inputs.m_pkEffects = effectState;
    inputs.m_pkWorld = &world;
    inputs.m_pkWorldBound = &worldBound;
    inputs.m_uiPass = pass;
    return inputs;
}

} // namespace

uint32_t NiD3D10Shader::PreProcessPipeline(NiGeometry*, NiSkinInstance*, RenderData*, NiPropertyState* propertyState,
                                           NiDynamicEffectState*, const NiTransform&, const NiBound&)
{
    // An uninitialised shader is the only case the return value reports. With no renderer or state
    // manager there is nothing to set, and the answer is 0 as after a normal run.
    if (!m_bInitialized) {
        return NOT_INITIALIZED;
    }
    NiD3D10Renderer* renderer = NiD3D10Renderer::GetCurrentD3D10Renderer();
    NiD3D10RenderStateManager* states = renderer ? renderer->GetRenderStateManager() : nullptr;
    if (!states) {
        return 0;
    }
    if (m_bUsePropertyStates) {
        states->ApplyProperties(propertyState);
    }
    // The property states go in first and the shader's own group second, so where both set the
    // same state the group wins.
    if (m_spRenderStateGroup) {
        states->ApplyRenderStateGroup(*m_spRenderStateGroup);
    }
    return 0;
}

uint32_t NiD3D10Shader::BeginPassState(NiGeometry*, NiSkinInstance*, RenderData*, NiPropertyState*,
                                       NiDynamicEffectState*, const NiTransform&, const NiBound&)
{
    return m_spCurrentPass ? m_spCurrentPass->ApplyStates() : 0;
}

uint32_t NiD3D10Shader::SetupTransformations(NiGeometry*, NiSkinInstance* skin, SkinPartition* partition, RenderData*,
                                             NiPropertyState*, NiDynamicEffectState*, const NiTransform& world,
                                             const NiBound&)
{
    NiD3D10Renderer* renderer = NiD3D10Renderer::GetCurrentD3D10Renderer();
    // The work is done for pass 0 alone; later passes of the same draw rely on the transform and
    // bones the renderer got then. Bones are calculated only for a skin partition.
    if (m_uiCurrentPass != 0 || !renderer) {
        return 0;
    }
    if (partition) {
        renderer->CalculateBoneMatrices(skin, world, m_bTransposeBones, m_uiRegistersPerBone, m_bWorldSpaceBones);
    }
    renderer->SetModelTransform(world);
    return 0;
}

uint32_t NiD3D10Shader::SetupShaderPrograms(NiGeometry* geometry, NiSkinInstance* skin, SkinPartition* partition,
                                            RenderData*, NiPropertyState* propertyState,
                                            NiDynamicEffectState* effectState, const NiTransform& world,
                                            const NiBound& worldBound)
{
    if (NiSCMExtraData* cache = geometry ? NiSCMExtraData::FindIn(geometry) : nullptr) {
        cache->ResetCursors();
    }
    if (!m_spCurrentPass) {
        return 0;
    }
    m_spCurrentPass->ApplyShaderPrograms();
    const NiD3D10ShaderConstantMap::DrawInputs inputs =
        MakeDrawInputs(geometry, skin, partition, propertyState, effectState, world, worldBound, m_uiCurrentPass);
    NiD3D10Renderer* renderer = NiD3D10Renderer::GetCurrentD3D10Renderer();
    NiD3D10ConstantBufferCache* cache = renderer ? renderer->GetConstantBufferCache() : nullptr;
    // With the programs applied, the constant maps are updated and bound for each of the three
    // program types the pass has; a type without a program is skipped. The cache is passed on as
    // null when no renderer is current.
    for (uint32_t type = 0; type < 3; ++type) {
        if (NiD3D10ShaderProgram* program = m_spCurrentPass->GetProgram(type)) {
            m_kMaps.UpdateAndBind(type, program, inputs, cache);
        }
    }
    return m_spCurrentPass->SetConstants(inputs);
}

// --- packing ---

bool NiD3D10Shader::ShouldPack(const NiGeometry* geometry, const SkinPartition* partition) const
{
    // Pass 0 fills the buffers and later passes draw from them again. The exception is volatile
    // geometry drawn by partition: with a partition and VOLATILE data pass 1 packs again, while
    // the same data without a partition does not.
    if (m_uiCurrentPass == 0) {
        return true;
    }
    const NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    return partition && data && data->GetConsistency() == NiGeometryData::VOLATILE;
}

void NiD3D10Shader::SelectInputLayout(NiD3D10GeometryData* data) const
{
    // Direct3D 10 checks an input layout against the input signature in the compiled vertex
    // shader, so the layout is chosen from the current pass's code. Without code or data nothing
    // is selected.
    NiD3D10VertexShader* program = m_spCurrentPass ? m_spCurrentPass->GetVertexShader() : nullptr;
    ID3D10Blob* code = program ? program->GetCode() : nullptr;
    if (data && code) {
        data->SetInputLayoutForShader(code->GetBufferPointer(), code->GetBufferSize());
    }
}

NiD3D10GeometryData* NiD3D10Shader::PackWith(PackFunction pack, NiGeometry* geometry, SkinPartition* partition,
                                             NiD3D10GeometryData* data)
{
    NiD3D10Renderer* renderer = NiD3D10Renderer::GetCurrentD3D10Renderer();
    if (!geometry || !renderer) {
        return data;
    }
    NiD3D10VertexDescription* description = DescriptionOf(geometry);
    if (ShouldPack(geometry, partition)) {
        pack(*renderer, *geometry, data, description);
    }
    // This runs whether or not anything was packed, because a later pass can reuse the buffers
    // with another vertex program and then needs a layout matching that program.
    SelectInputLayout(data);
    return data;
}

NiD3D10GeometryData* NiD3D10Shader::PackGeometry(NiGeometry* geometry, SkinPartition* partition,
                                                 NiD3D10GeometryData* data, NiPropertyState*)
{
    return PackWith(
        [](NiD3D10Renderer& renderer, NiGeometry& shape, NiD3D10GeometryData* out,
           NiD3D10VertexDescription* description) {
            // The skin instance comes from the geometry itself; the partition only reaches
            // ShouldPack.
            renderer.PackTriShapes(out, NiTypeCastTo<NiTriBasedGeomData>(shape.GetModelData()),
                                   shape.GetSkinInstance(), description, false);
        },
        geometry, partition, data);
}

NiD3D10GeometryData* NiD3D10Shader::PackLines(NiGeometry* geometry, SkinPartition* partition,
                                              NiD3D10GeometryData* data, NiPropertyState*)
{
    return PackWith(
        [](NiD3D10Renderer& renderer, NiGeometry& lines, NiD3D10GeometryData* out,
           NiD3D10VertexDescription* description) {
            renderer.PackLines(out, NiTypeCastTo<NiLinesData>(lines.GetModelData()), description, false);
        },
        geometry, partition, data);
}

NiD3D10GeometryData* NiD3D10Shader::PackParticles(NiGeometry* geometry, SkinPartition* partition,
                                                  NiD3D10GeometryData* data, NiPropertyState*)
{
    NiD3D10Renderer* renderer = NiD3D10Renderer::GetCurrentD3D10Renderer();
    if (!geometry || !renderer) {
        return data;
    }
    NiD3D10VertexDescription* description = DescriptionOf(geometry);
    // Camera-facing quads carry normals, tangents and binormals and one texture set; the colours
    // stay as they were.
    const uint32_t oldFormat = data ? data->GetVertexFormat() : 0;
    if (data) {
        // Only the colours bit is carried over from the old word: a format with colours and two
        // texture sets packs as colours, normals, tangents and one set.
        const bool colours = (oldFormat & NiD3D10GeometryData::FORMAT_COLOURS) != 0;
        data->SetVertexFormat(NiD3D10GeometryData::MakeVertexFormatWord(colours, true, true, 1));
    }
    if (ShouldPack(geometry, partition)) {
        const float* camera = renderer->GetCameraMatrix();
        const NiMat3& rotate = geometry->GetWorldRotate();
        // Elements 0 to 2 and 4 to 6 are the first three of two groups of four, so 3 and 7 are
        // passed over. Turned by the geometry's world rotation, they give the two axes handed to
        // the packer.
        const NiPoint3 u = rotate * NiPoint3(camera[0], camera[1], camera[2]);
        const NiPoint3 v = rotate * NiPoint3(camera[4], camera[5], camera[6]);
        renderer->PackParticles(data, NiTypeCastTo<NiParticlesData>(geometry->GetModelData()), description, u, v,
                                false);
    }
    // The temporary format holds only while packing; the old word is put back so that later
    // readers of the data, the next call here included, see its own format. A return added between
    // the two would skip this.
    if (data) {
        data->SetVertexFormat(oldFormat);
    }
    SelectInputLayout(data);
    return data;
}
