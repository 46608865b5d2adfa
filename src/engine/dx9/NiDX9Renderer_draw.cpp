// NiDX9Renderer: drawing geometry through its shader; shapes, strips, skinned partitions, points,
// lines, screen textures and batches.
#include "engine/dx9/NiDX9Renderer.h"

#include "engine/dx9/NiD3DDefaultShader.h"
#include "engine/dx9/NiD3DShaderDeclaration.h"
#include "engine/dx9/NiDX9BufferGroup.h"
#include "engine/dx9/NiDX9BufferGroupManager.h"
#include "engine/dx9/NiDX9BufferSlice.h"
#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiDX9GeometryBufferData.h"
#include "engine/dx9/NiDX9IndexBufferManager.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9ShaderConstantStaging.h"
#include "engine/dx9/NiDX9VertexBufferManager.h"
#include "engine/dx9/NiDX9VertexElementConverter.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/geometry/NiLines.h"
#include "engine/main/geometry/NiLinesData.h"
#include "engine/main/geometry/NiParticles.h"
#include "engine/main/geometry/NiParticlesData.h"
#include "engine/main/geometry/NiScreenTexture.h"
#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriStrips.h"
#include "engine/main/scene/NiVertexColorProperty.h"
#include "engine/main/scene/NiZBufferProperty.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Callers get null both for a missing shader and for one of another family, so one null check
// covers both. The RTTI test has to come before the static_cast, which checks nothing itself.
NiD3DShaderInterface* AsD3DShader(NiShader* shader)
{
    if (!shader || !NiD3DShaderInterface::ms_kRTTI.IsBaseOf(shader->GetType())) {
        return nullptr;
    }
    return static_cast<NiD3DShaderInterface*>(shader);
}

// RenderTriangles and AddToBatch pass this answer to GroupFor to choose the buffer group that
// holds the geometry.
bool IsVolatile(const NiGeometryData* data)
{
    return data->GetConsistency() == NiGeometryData::VOLATILE;
}

// One point-quad vertex: position, normal, colour, texture coordinates (FVF 338).
struct PointVertex {
    float m_afPosition[3];
    float m_afNormal[3];
    uint32_t m_uiColor;
    float m_afTexture[2];
};
// The struct is copied byte for byte into the locked vertex buffer and its size is used as the
// stride, so padding would shift each vertex after the first: 12 + 12 + 4 + 8 = 36.
static_assert(sizeof(PointVertex) == 36);

// Direct3D fixes the order of FVF components as position, normal, diffuse, texture. The members of
// PointVertex must keep that order, and a change to one needs a change to the other.
constexpr DWORD kPointFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr uint32_t kPointFlags = 0x1C00000;  // normals, colours, one texture set
constexpr uint32_t kScreenFlags = 0x1400000;  // colours, one texture set

// The vertex is built on the stack and copied whole, so the destination needs no particular type
// or alignment.
void WriteVertex(uint8_t* at, const NiPoint3& position, const NiPoint3& normal, uint32_t color, float u, float v)
{
    PointVertex vertex{{position.x, position.y, position.z}, {normal.x, normal.y, normal.z}, color, {u, v}};
    std::memcpy(at, &vertex, sizeof vertex);
}

// A screen position wrapped into [0, size).
float WrapInto(int32_t value, int32_t size)
{
    // PackScreenTextureBuffer passes a size of 0 when there is no render target. The value then
    // goes through unwrapped, which also avoids a remainder by zero.
    if (size <= 0) {
        return static_cast<float>(value);
    }
    value %= size;
    // The C++ remainder takes the sign of the dividend, so negative positions need one more step.
    // With size 640, 650 gives 10, while -10 stays -10 after the remainder and becomes 630 here.
    if (value < 0) {
        value += size;
    }
    return static_cast<float>(value);
}

}  // namespace

// --- shaders of objects ---

NiD3DShaderInterface* NiDX9Renderer::FindShader(NiGeometry* geometry, NiMaterial* fallback)
{
    if (!geometry) {
        return nullptr;
    }
    // The shader of the active material wins. The fallback is tried only when there is none, or
    // when it is not a D3D shader.
    if (NiD3DShaderInterface* shader = AsD3DShader(geometry->GetActiveShader())) {
        return shader;
    }
    if (!fallback) {
        return nullptr;
    }
    // The shader is asked for again with the fallback added, then the remembered material is
    // selected again, so the lookup leaves the object's own choice in place. The smart pointer
    // keeps that material alive meanwhile. The result can still be null, and callers must handle
    // that.
    NiMaterialPtr remembered = geometry->GetActiveMaterial();
    geometry->AddMaterial(fallback);
    NiD3DShaderInterface* shader = AsD3DShader(geometry->GetActiveShader());
    geometry->SelectMaterial(remembered);
    return shader;
}

// --- the protocol ---

template <class Draw>
void NiDX9Renderer::RunProtocol(NiD3DShaderInterface* shader, NiGeometry* geometry, NiSkinInstance* skin,
                                const NiTransform& world, const NiBound& worldBound, NiDX9GeometryBufferData* buffer,
                                Draw draw)
{
    // The states come from the renderer, not from the geometry, because points, lines and screen
    // textures pass a null geometry. Whoever calls this must have made the right states current
    // first.
    NiPropertyState* propertyState = GetCurrentPropertyState();
    NiDynamicEffectState* effectState = GetCurrentEffectState();
    // A non-zero result abandons the object before any pass begins. FinishPipeline is then not
    // called, so it pairs only with a successful PreProcessPipeline.
    if (shader->PreProcessPipeline(geometry, skin, buffer, propertyState, effectState, world, worldBound) != 0) {
        return;
    }
    shader->UpdateForDraw(geometry, skin, buffer, propertyState, effectState, world, worldBound);
    // FirstPass and AdvancePass return how many passes remain, and 0 ends the loop. A shader with
    // no passes draws nothing but still reaches FinishPipeline.
    for (uint32_t remaining = shader->FirstPass(); remaining != 0; remaining = shader->AdvancePass()) {
        shader->BeginPassState(geometry, skin, buffer, propertyState, effectState, world, worldBound);
        shader->SetupTransformations(geometry, skin, nullptr, buffer, propertyState, effectState, world, worldBound);
        // The shader may hand back a buffer other than the one passed in. The later steps and the
        // draw must therefore use the packed result.
        auto* packed = static_cast<NiDX9GeometryBufferData*>(shader->PackGeometry(geometry, nullptr, buffer, 0));
        shader->SetupShaderPrograms(geometry, skin, nullptr, packed, propertyState, effectState, world, worldBound);
        // The commit has to follow the transform and program setup and precede the draw, or the
        // draw would run without the constants staged for this object.
        m_spRenderState->GetConstantStaging()->Commit();
        // A null result skips only this pass's draw. PostRender still runs, so the steps of the
        // pass stay paired.
        if (packed) {
            draw(packed);
        }
        shader->PostRender(geometry, skin, nullptr, packed, propertyState, effectState, world, worldBound);
    }
    shader->FinishPipeline(geometry, skin, buffer, propertyState, effectState, world, worldBound);
    // The flag is renderer-wide state, so it is reset here to keep the next object from inheriting
    // it.
    m_spRenderState->SetForceNormalization(false);
}

// Issues the device calls for a packed buffer. Without an index buffer that is one DrawPrimitive
// starting at the base vertex; with one, it is a DrawIndexedPrimitive for each strip, walking
// forward through the shared index buffer.
void NiDX9Renderer::DrawBuffer(const NiDX9GeometryBufferData* buffer)
{
    if (!buffer->GetIndexBuffer()) {
        NI_D3D_CHECK(m_pkD3DDevice->DrawPrimitive(buffer->GetPrimitiveType(), buffer->GetBaseVertexIndex(),
                                                  buffer->GetPrimitiveCount()));
        return;
    }
    // Null lengths mean each strip has the buffer's primitive count. Triangle lists and line lists
    // come this way too, as a single strip, so the advance computed for them is not used again.
    const uint16_t* lengths = buffer->GetStripLengths();
    uint32_t start = 0;
    for (uint16_t strip = 0; strip < buffer->GetStripCount(); ++strip) {
        uint32_t primitives = buffer->GetPrimitiveCount();
        // A strip of n triangles takes n + 2 indices, since each triangle after the first adds
        // one. Lengths of 5, 2 and 4 draw 3 triangles from index 0, skip the second strip, and
        // draw 2 triangles from index 7.
        uint32_t advance = primitives + 2;
        if (lengths) {
            advance = lengths[strip];
            if (advance < 3) {
                start += advance;  // no triangle in a strip this short
                continue;
            }
            primitives = advance - 2;
        }
        // Only the buffer's own primitive count can be 0 here, because strips with lengths below 3
        // were skipped above. No device call is made for it.
        if (primitives > 0) {
            NI_D3D_CHECK(m_pkD3DDevice->DrawIndexedPrimitive(buffer->GetPrimitiveType(),
                                                             static_cast<INT>(buffer->GetBaseVertexIndex()), 0,
                                                             buffer->GetVertexCount(), start, primitives));
        }
        start += advance;
    }
}

// --- shapes and strips ---

void NiDX9Renderer::Do_RenderShape(NiTriShape* shape)
{
    RenderTriangles(shape);
}

void NiDX9Renderer::Do_RenderTristrips(NiTriStrips* strips)
{
    RenderTriangles(strips);  // the buffer data tells lists from strips
}

// Skinned geometry goes one of two ways: partition by partition through DrawSkinnedPrimitive when
// the device or shader can do it, otherwise whole through DrawPrimitive. EnsureGeometry must run
// first on both, because it prepares the buffer data that the draw reads.
void NiDX9Renderer::RenderTriangles(NiTriBasedGeom* geometry)
{
    NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    if (m_bDeviceLost || !data || data->GetVertexCount() == 0 || !m_spBufferGroupManager) {
        return;
    }
    NiSkinInstance* skin = geometry->GetSkinInstance();
    if (skin && IsPartitionRenderable(geometry, FindShader(geometry, GetDefaultMaterial()))) {
        m_spBufferGroupManager->EnsureGeometry(GroupFor(IsVolatile(data)), data, skin, true);
        DrawSkinnedPrimitive(geometry, data, skin);
        return;
    }
    // A skinned object drawn whole counts as volatile for the choice of group, whatever its data
    // says. The renderer data is read only after this call, since the call may create it.
    m_spBufferGroupManager->EnsureGeometry(GroupFor(IsVolatile(data) || skin), data, skin, false);
    DrawPrimitive(geometry, data, skin, geometry->GetWorldTransform(), geometry->GetWorldBound(),
                  static_cast<NiDX9GeometryBufferData*>(data->GetRendererData()));
}

// Draws one whole object through RunProtocol. The data parameter is unnamed because the change
// marks are reached through the geometry instead.
void NiDX9Renderer::DrawPrimitive(NiGeometry* geometry, NiGeometryData*, NiSkinInstance* skin,
                                  const NiTransform& world, const NiBound& worldBound, NiDX9GeometryBufferData* buffer)
{
    if (m_bDeviceLost) {
        return;
    }
    NiD3DShaderInterface* shader = FindShader(geometry, GetDefaultMaterial());
    if (!shader) {
        NiDX9Trace("DrawPrimitive> No shader found for object %s!\nUsing Error Shader!\n",
                   NiDX9TraceName(geometry));
        shader = AsD3DShader(GetErrorShader());
        if (!shader) {
            return;
        }
    }
    // The reference keeps the shader alive until the protocol ends, even if a step along the way
    // makes the geometry drop it.
    NiD3DShaderInterfacePtr hold = shader;
    RunProtocol(shader, geometry, skin, world, worldBound, buffer,
                [this](NiDX9GeometryBufferData* packed) { DrawBuffer(packed); });
    // Screen textures arrive with no geometry, so there may be no marks to clear. The marks go
    // only after the last pass, because packing in any pass may need them.
    if (geometry && geometry->GetModelData()) {
        geometry->GetModelData()->ClearChangeMarks();
    }
}

// Draws more copies of an object right after its normal draw, using the buffers and pass states
// that draw left behind. It returns the number of instances drawn; 0 means that nothing was drawn
// and the caller must draw them another way.
uint32_t NiDX9Renderer::RedrawGeometryAt(NiGeometry* geometry, const NiTransform* worlds, uint32_t count)
{
    NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    auto* buffer = data ? static_cast<NiDX9GeometryBufferData*>(data->GetRendererData()) : nullptr;
    // The buffers and the shader come from the normal draw; skinned geometry is drawn per partition.
    NiD3DShaderInterface* shader = geometry ? AsD3DShader(geometry->GetActiveShader()) : nullptr;
    if (m_bDeviceLost || !buffer || !shader || !worlds || geometry->GetSkinInstance()) {
        return 0;
    }
    NiD3DShaderInterfacePtr hold = shader;
    // The geometry's own states are used here, unlike in RunProtocol, which takes the renderer's
    // current ones.
    NiPropertyState* propertyState = geometry->GetPropertyState();
    NiDynamicEffectState* effectState = geometry->GetEffectState();
    const NiBound& worldBound = geometry->GetWorldBound();
    // Back to the first pass, whose states the normal draw left bound: each instance sets its own world
    // transform and constants there.
    if (shader->FirstPass() == 0) {
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // The buffer goes in as it is, without PackGeometry, because the normal draw has packed
        // it. Only the world transform differs between copies; the bound stays that of the
        // original object.
        shader->SetupTransformations(geometry, nullptr, nullptr, buffer, propertyState, effectState, worlds[i],
                                     worldBound);
        shader->SetupShaderPrograms(geometry, nullptr, nullptr, buffer, propertyState, effectState, worlds[i],
                                    worldBound);
        // The constants are committed inside the loop because each copy has its own. One commit
        // after the loop would leave the copies without their own transforms.
        m_spRenderState->GetConstantStaging()->Commit();
        DrawBuffer(buffer);
    }
    return count;
}

bool NiDX9Renderer::IsPartitionInRange(const NiSkinPartition::Partition& partition, const NiSkinInstance* skin,
                                       const NiGeometryData* data)
{
    return partition.IsInRange(skin, data);
}

// With 4 blend matrices, a partition of 4 bones passes and one of 5 is beyond the shader. Any
// other shader, or none, gives false, because the limit concerns the default shader alone.
bool NiDX9Renderer::IsBeyondDefaultShader(const NiD3DShaderInterface* shader,
                                          const NiSkinPartition::Partition& partition) const
{
    // The fixed-function pipeline blends only as many bones as the device has blend matrices.
    return shader && shader == m_spDefaultShader.Get() && partition.m_usBones > m_uiMaxVertexBlendMatrices;
}

// Decides whether skinned geometry can be drawn by partition. The tests run from what is already
// settled to the last resort, and RenderTriangles and AddToBatch must both ask before they call
// EnsureGeometry, since that call can change the answer.
bool NiDX9Renderer::IsPartitionRenderable(NiGeometry* geometry, NiD3DShaderInterface* shader)
{
    NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    NiSkinInstance* skin = geometry ? geometry->GetSkinInstance() : nullptr;
    // Data that already has renderer data of its own was prepared to be drawn whole, and it stays
    // on that path.
    if (!data || data->GetRendererData() || !skin || !skin->GetSkinPartition() ||
        skin->GetSkinPartition()->GetPartitionCount() == 0) {
        return false;
    }
    // The first partition stands for them all: if it has a buffer, the skin was prepared by
    // partition before. Hardware skinning support settles the matter without looking at the
    // shader.
    if (skin->GetSkinPartition()->GetPartitions()[0].m_pkRendererData || (m_uiRendFlags & CAPS_HARDWARESKINNING)) {
        return true;
    }
    if (!shader) {
        return false;
    }
    // Each pass needs a vertex program, because a single pass without one would have no way to
    // blend the bones.
    if (m_uiVertexShaderVersion > 0 && shader->AllPassesHaveVertexPrograms()) {
        return true;
    }
    // What remains is software vertex processing, which needs both a device created for mixed
    // processing and a declaration that asks for it. The cast gives null for other kinds of
    // declaration.
    auto* declaration = NiTypeCastTo<NiD3DShaderDeclaration>(shader->GetVertexDeclaration());
    return m_bMixedVertexProcessing && declaration && declaration->GetSoftwareProcessing();
}

// Follows the same protocol as RunProtocol, but with a loop over the partitions inside each pass.
// Transforms, packing, programs and PostRender run for each partition, while the pipeline and pass
// steps run for the object as a whole.
void NiDX9Renderer::DrawSkinnedPrimitive(NiGeometry* geometry, NiGeometryData* data, NiSkinInstance* skin)
{
    NiSkinPartition* skinPartition = skin ? skin->GetSkinPartition() : nullptr;
    if (m_bDeviceLost || !geometry || !data || !skinPartition || skinPartition->GetPartitionCount() == 0) {
        return;
    }
    NiD3DShaderInterface* shader = FindShader(geometry, GetDefaultMaterial());
    if (!shader) {
        NiDX9Trace("DrawSkinnedPrimitive> No shader found for object %s!\nUsing Error Shader!\n",
                   NiDX9TraceName(geometry));
        shader = AsD3DShader(GetErrorShader());
        if (!shader) {
            return;
        }
    }
    NiD3DShaderInterfacePtr hold = shader;
    NiPropertyState* propertyState = GetCurrentPropertyState();
    NiDynamicEffectState* effectState = GetCurrentEffectState();
    const NiTransform& world = geometry->GetWorldTransform();
    const NiBound& worldBound = geometry->GetWorldBound();
    NiSkinPartition::Partition* partitions = skinPartition->GetPartitions();
    // The steps that concern the whole object need some buffer to look at, and the first
    // partition's buffer serves for all of them.
    auto* first = static_cast<NiDX9GeometryBufferData*>(partitions[0].m_pkRendererData);

    if (shader->PreProcessPipeline(geometry, skin, first, propertyState, effectState, world, worldBound) != 0) {
        return;
    }
    shader->UpdateForDraw(geometry, skin, first, propertyState, effectState, world, worldBound);
    bool failed = false;
    for (uint32_t remaining = shader->FirstPass(); remaining != 0 && !failed; remaining = shader->AdvancePass()) {
        shader->BeginPassState(geometry, skin, first, propertyState, effectState, world, worldBound);
        for (uint32_t p = 0; p < skinPartition->GetPartitionCount(); ++p) {
            NiSkinPartition::Partition& partition = partitions[p];
            // A partition that names a missing bone or vertex would make the draw read outside its
            // arrays. It is left out, and the others are still drawn.
            if (!IsPartitionInRange(partition, skin, data)) {
                NiDX9Trace("DrawSkinnedPrimitive> Partition %u of object %s names a bone or vertex it lacks\n", p,
                           NiDX9TraceName(geometry));
                continue;
            }
            if (IsBeyondDefaultShader(shader, partition)) {
                NiDX9Trace("DrawSkinnedPrimitive> Cannot render partition with %d bones without a shader!\n",
                           static_cast<int>(partition.m_usBones));
                continue;
            }
            // This buffer belongs to the partition, unlike the first one used for the pass steps.
            // Transforms are set again for each partition because each has its own set of bones.
            auto* buffer = static_cast<NiDX9GeometryBufferData*>(partition.m_pkRendererData);
            shader->SetupTransformations(geometry, skin, &partition, buffer, propertyState, effectState, world,
                                         worldBound);
            auto* packed =
                static_cast<NiDX9GeometryBufferData*>(shader->PackGeometry(geometry, &partition, buffer, 0));
            if (!packed) {
                // The break leaves the partition loop and the flag then ends the pass loop, so
                // FinishPipeline still runs and closes what PreProcessPipeline opened. RunProtocol
                // differs here: it skips the draw and goes on to the next pass.
                failed = true;  // the object cannot be drawn this frame
                break;
            }
            shader->SetupShaderPrograms(geometry, skin, &partition, packed, propertyState, effectState, world,
                                        worldBound);
            m_spRenderState->GetConstantStaging()->Commit();
            DrawBuffer(packed);
            shader->PostRender(geometry, skin, &partition, packed, propertyState, effectState, world, worldBound);
        }
        // The marks must last until the partitions have been packed, so they are cleared after the
        // inner loop rather than in it. Later passes then find the data unchanged.
        data->ClearChangeMarks();
    }
    shader->FinishPipeline(geometry, skin, first, propertyState, effectState, world, worldBound);
    m_spRenderState->SetForceNormalization(false);
}

// --- points ---

void NiDX9Renderer::Do_RenderPoints(NiParticles* points)
{
    // Turns each particle into a camera-facing quad built on the CPU, then draws the quads in
    // chunks through RunProtocol. The object's own buffer data is described anew for each chunk.
    NiParticlesData* data = points ? points->GetParticlesData() : nullptr;
    if (m_bDeviceLost || !data || data->GetActiveVertexCount() == 0 || !m_spBufferGroupManager || !m_spIBManager) {
        return;
    }
    NiD3DShaderInterface* shader = FindShader(points, m_spRendererDefaultMaterial);
    if (!shader) {
        NiDX9Trace("Do_RenderPoints> No shader found for object %s!\nUsing Error Shader!\n",
                   NiDX9TraceName(points));
        shader = AsD3DShader(GetErrorShader());
        if (!shader) {
            return;
        }
    }
    NiD3DShaderInterfacePtr hold = shader;
    m_spBufferGroupManager->EnsureGeometry(m_pkDynamicGroup, data, nullptr, false);
    auto* buffer = static_cast<NiDX9GeometryBufferData*>(data->GetRendererData());
    if (!buffer) {
        return;
    }
    const NiTransform& world = points->GetWorldTransform();
    // An earlier skinned draw may have left vertex blending on, and these vertices carry no blend
    // weights.
    m_spRenderState->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
    // This must come before the two camera axes are read, because they are expressed in the model
    // space of the transform set here.
    SetModelTransform(world, true);
    // The axes are copied, not referenced. The protocol sets transforms again while a chunk is
    // drawn, and the later chunks must keep the same axes.
    const NiPoint3 right = m_kModelCamRight;
    const NiPoint3 up = m_kModelCamUp;
    const NiPoint3 normal = right.Cross(up);
    const NiPoint3* positions = data->GetVertices();
    const NiColorRGBA* colors = data->GetColors();
    const float* radii = data->GetRadii();
    const float* sizes = data->GetSizes();
    const float* angles = data->GetRotationAngles();
    const DWORD usage = buffer->GetSoftwareVP() ? D3DUSAGE_SOFTWAREPROCESSING : 0;
    if (!positions) {
        return;
    }

    // Quads use 16-bit indices from 0: at most MAX_POINTS_PER_DRAW points per draw.
    const uint32_t total = data->GetActiveVertexCount();
    // The last chunk takes what is left. With 5 points and a limit of 2, the draws would hold 2, 2
    // and 1 points, starting at points 0, 2 and 4.
    for (uint32_t first = 0; first < total; first += MAX_POINTS_PER_DRAW) {
        const uint32_t count = std::min(total - first, MAX_POINTS_PER_DRAW);
        IDirect3DIndexBuffer9* indices = m_spIBManager->ResizeTempPointConnectivity(count, false, usage,
                                                                                   D3DPOOL_MANAGED);
        if (!indices) {
            return;
        }
        buffer->SetFlags(kPointFlags);
        buffer->SetStreamCount(1);
        buffer->SetFVF(kPointFVF);
        buffer->SetVertexDeclaration(nullptr);
        buffer->SetStride(0, sizeof(PointVertex));
        buffer->SetVertexCount(4 * count);
        buffer->SetActiveVertexCount(4 * count);
        buffer->SetPrimitiveType(D3DPT_TRIANGLELIST);
        buffer->SetPrimitiveCount(static_cast<uint16_t>(2 * count));
        buffer->SetMaxPrimitiveCount(static_cast<uint16_t>(2 * count));
        buffer->SetStrips(1, nullptr);
        // Each quad has 4 vertices, 2 triangles and 6 indices of 2 bytes. Ten points give 40
        // vertices, 20 triangles, 60 indices and 120 bytes.
        buffer->SetIndexBuffer(indices, 6 * count, 12 * count);
        // The stride and vertex count set above must be in place before this call, and the slice
        // is read only after it, since it describes where the new vertices go.
        if (!m_spVBManager->CreateVertexBuffer(buffer, 0)) {
            return;
        }
        NiDX9BufferSlice* slice = buffer->GetSlice(0);
        auto* out =
            static_cast<uint8_t*>(m_spVBManager->LockVB(slice->m_pkVB, slice->m_uiOffset, slice->m_uiSize,
                                                         slice->m_uiLockFlags));
        if (!out) {
            return;
        }
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t i = first + k;
            const NiPoint3& p = positions[i];
            // Radius and size multiply, and a missing array counts as 1. The result is half the
            // side of the quad, because the corners lie this far from the centre along each axis.
            const float s = (radii ? radii[i] : 1.0f) * (sizes ? sizes[i] : 1.0f);
            const uint32_t color = colors ? NiDX9VertexElementConverter::PackColor(colors[i]) : 0xFFFFFFFFu;
            NiPoint3 a;
            NiPoint3 b;
            if (angles) {
                // The vectors a and b run from the centre to two neighbouring corners, turned by
                // the particle's angle. At angle 0 they equal the unrotated case below; at 90
                // degrees a becomes (right - up) * s, so the upper right corner has moved to the
                // lower right.
                const float c = std::cos(angles[i]);
                const float sn = std::sin(angles[i]);
                a = up * (s * (c - sn)) + right * (s * (c + sn));
                b = up * (s * (c + sn)) - right * (s * (c - sn));
            } else {
                a = (up + right) * s;
                b = (up - right) * s;
            }
            uint8_t* quad = out + size_t(k) * 4 * sizeof(PointVertex);
            // The corners go round from lower left through lower right and upper right to upper
            // left. The texture's v runs downward, so the lower corners get 1. The order must
            // match the shared quad indices.
            WriteVertex(quad, p - a, normal, color, 0.0f, 1.0f);
            WriteVertex(quad + sizeof(PointVertex), p - b, normal, color, 1.0f, 1.0f);
            WriteVertex(quad + 2 * sizeof(PointVertex), p + a, normal, color, 1.0f, 0.0f);
            WriteVertex(quad + 3 * sizeof(PointVertex), p + b, normal, color, 0.0f, 0.0f);
        }
        // The buffer has to be unlocked before the device can draw from it.
        if (!m_spVBManager->UnlockVB(slice->m_pkVB)) {
            return;
        }
        // The whole protocol runs once per chunk, so a chunk is drawn before the next one
        // overwrites the buffer description. The geometry is null, and the steps work from the
        // buffer, the states and the transform alone.
        RunProtocol(shader, nullptr, nullptr, world, points->GetWorldBound(), buffer,
                    [this](NiDX9GeometryBufferData* packed) {
                        NI_D3D_CHECK(m_pkD3DDevice->DrawIndexedPrimitive(
                            D3DPT_TRIANGLELIST, static_cast<INT>(packed->GetBaseVertexIndex()), 0,
                            packed->GetVertexCount(), 0, packed->GetPrimitiveCount()));
                    });
    }
    data->ClearChangeMarks();
}

// --- lines ---

void NiDX9Renderer::Do_RenderLines(NiLines* lines)
{
    // Packs the line vertices into one interleaved stream and draws them as a line list. The
    // indices come from a shared temporary buffer and the vertices are rewritten on each call.
    NiLinesData* data = lines ? lines->GetLinesData() : nullptr;
    if (m_bDeviceLost || !data || data->GetVertexCount() == 0 || !data->GetVertices() || !m_spBufferGroupManager ||
        !m_spIBManager) {
        return;
    }
    m_spBufferGroupManager->EnsureGeometry(m_pkDynamicGroup, data, nullptr, false);
    auto* buffer = static_cast<NiDX9GeometryBufferData*>(data->GetRendererData());
    if (!buffer) {
        return;
    }
    const uint32_t vertices = data->GetVertexCount();
    const DWORD usage = buffer->GetSoftwareVP() ? D3DUSAGE_SOFTWAREPROCESSING : 0;
    uint32_t indexCount = 0;
    // The data's flags decide which vertices are joined, and the call reports the resulting number
    // of indices. Zero means there is no segment to draw.
    IDirect3DIndexBuffer9* indices =
        m_spIBManager->ResizeTempLineConnectivity(vertices, data->GetFlags(), indexCount, usage, D3DPOOL_MANAGED);
    if (!indices || indexCount == 0) {
        return;
    }
    NiD3DShaderInterface* shader = FindShader(lines, m_spRendererDefaultMaterial);
    if (!shader) {
        NiDX9Trace("Do_RenderLines> No shader found for object %s!\nUsing Error Shader!\n", NiDX9TraceName(lines));
        shader = AsD3DShader(GetErrorShader());
        if (!shader) {
            return;
        }
    }
    NiD3DShaderInterfacePtr hold = shader;

    const NiPoint3* positions = data->GetVertices();
    const NiColorRGBA* colors = data->GetColors();
    const NiPoint2* textures = data->GetTextureSet(0);
    // The format and stride grow together with the arrays present: 12 bytes for position alone, 16
    // with colours, 20 with texture coordinates, 24 with both. The copy loop below must write the
    // same layout.
    DWORD fvf = D3DFVF_XYZ;
    uint32_t stride = 12;
    if (colors) {
        fvf |= D3DFVF_DIFFUSE;
        stride += 4;
    }
    if (textures) {
        fvf |= D3DFVF_TEX1;
        stride += 8;
    }
    buffer->SetStreamCount(1);
    buffer->SetFVF(fvf);
    buffer->SetVertexDeclaration(nullptr);
    buffer->SetStride(0, stride);
    buffer->SetVertexCount(vertices);
    buffer->SetActiveVertexCount(vertices);
    buffer->SetPrimitiveType(D3DPT_LINELIST);
    // Two indices make one line. Three separate segments need 6 indices, which take 12 bytes.
    buffer->SetPrimitiveCount(static_cast<uint16_t>(indexCount / 2));
    buffer->SetStrips(1, nullptr);
    buffer->SetIndexBuffer(indices, indexCount, indexCount * 2);
    if (!m_spVBManager->CreateVertexBuffer(buffer, 0)) {
        return;
    }
    NiDX9BufferSlice* slice = buffer->GetSlice(0);
    auto* out = static_cast<uint8_t*>(
        m_spVBManager->LockVB(slice->m_pkVB, slice->m_uiOffset, slice->m_uiSize, slice->m_uiLockFlags));
    if (!out) {
        return;
    }
    for (uint32_t i = 0; i < vertices; ++i) {
        uint8_t* at = out + size_t(i) * stride;
        std::memcpy(at, &positions[i], 12);
        // Texture coordinates land at byte 12 when there are no colours and at byte 16 when there
        // are, matching the format built above.
        uint32_t offset = 12;
        if (colors) {
            const uint32_t color = NiDX9VertexElementConverter::PackColor(colors[i]);
            std::memcpy(at + offset, &color, 4);
            offset += 4;
        }
        if (textures) {
            std::memcpy(at + offset, &textures[i], 8);
        }
    }
    if (!m_spVBManager->UnlockVB(slice->m_pkVB)) {
        return;
    }
    RunProtocol(shader, nullptr, nullptr, lines->GetWorldTransform(), lines->GetWorldBound(), buffer,
                [this](NiDX9GeometryBufferData* packed) {
                    // The line count is worked out from the index count, not from the 16-bit
                    // primitive count set on the buffer.
                    NI_D3D_CHECK(m_pkD3DDevice->DrawIndexedPrimitive(
                        D3DPT_LINELIST, static_cast<INT>(packed->GetBaseVertexIndex()), 0, packed->GetVertexCount(),
                        0, packed->GetIndexCount() / 2));
                });
    data->ClearChangeMarks();
}

// --- screen textures ---

void NiDX9Renderer::Do_RenderScreenTexture(NiScreenTexture* screenTexture)
{
    if (m_bDeviceLost || !screenTexture || !screenTexture->GetTexturingProperty() ||
        screenTexture->GetNumScreenRects() == 0 || !m_spBufferGroupManager) {
        return;
    }
    // The state is built on first use and shared by later screen textures. Only its texturing
    // property changes from one draw to the next.
    if (!m_spScreenTextureState) {
        m_spScreenTextureState = new NiPropertyState();
        auto* vertexColor = new NiVertexColorProperty();
        // The mask clears bits 3 and 5 and the OR sets bit 4, so those three bits no longer depend
        // on the property's defaults. The other bits are kept.
        vertexColor->SetFlags(static_cast<uint16_t>((vertexColor->GetFlags() & 0xFFD7) | 0x10));
        auto* alpha = new NiAlphaProperty();
        // Between them the mask and the OR fix the low nine bits at 0x0ED, whatever the defaults
        // were. The bits above them are kept.
        alpha->SetFlags(static_cast<uint16_t>((alpha->GetFlags() & 0xFEED) | 0xED));
        auto* zbuffer = new NiZBufferProperty();
        zbuffer->SetFlags(static_cast<uint16_t>(zbuffer->GetFlags() & ~0x3u));
        m_spScreenTextureState->SetProperty(vertexColor);
        m_spScreenTextureState->SetProperty(alpha);
        m_spScreenTextureState->SetProperty(zbuffer);
    }
    // DrawPrimitive takes its states from the renderer, so the screen states are made current for
    // the draw. The caller's states are saved here and put back on the way out, whether or not
    // anything was drawn.
    NiPropertyState* previousProperties = GetCurrentPropertyState();
    NiDynamicEffectState* previousEffects = GetCurrentEffectState();
    m_spScreenTextureState->SetProperty(screenTexture->GetTexturingProperty());
    SetCurrentStates(m_spScreenTextureState, nullptr);
    m_spBufferGroupManager->AddOther(m_pkStaticGroup, screenTexture);
    auto* buffer = static_cast<NiDX9GeometryBufferData*>(screenTexture->GetRendererData());
    if (buffer) {
        PackScreenTextureBuffer(screenTexture, buffer);
        // The first packing may fail before a vertex slice exists, and there is then nothing to
        // draw.
        if (buffer->GetSlice(0)) {
            DrawPrimitive(nullptr, nullptr, nullptr, NiTransform(), NiBound(), buffer);
        }
    }
    // Putting the default property back keeps the shared state from holding on to this object's
    // texture between draws.
    m_spScreenTextureState->SetProperty(NiTexturingProperty::GetDefault());
    SetCurrentStates(previousProperties, previousEffects);
}

// Rebuilds the vertices and indices of the rectangles only when something has changed; otherwise
// the buffers from an earlier draw are used again.
void NiDX9Renderer::PackScreenTextureBuffer(NiScreenTexture* screenTexture, NiDX9GeometryBufferData* buffer)
{
    const uint32_t rects = screenTexture->GetNumScreenRects();
    const uint32_t vertices = 4 * rects;
    const NiDX9BufferSlice* current = buffer->GetSlice(0);
    // A buffer without a slice, or with too few vertices for the rectangles, cannot be reused.
    // Marking everything as changed forces the full rebuild below.
    if (!current || buffer->GetVertexCount() < vertices) {
        screenTexture->MarkAsChanged(NiScreenTexture::EVERYTHING_CHANGED);
    }
    const uint16_t changed = screenTexture->GetRevisionID();
    if (changed == 0) {
        return;
    }
    buffer->SetFlags(kScreenFlags);
    buffer->SetVertexCount(vertices);
    buffer->SetActiveVertexCount(vertices);
    buffer->SetPrimitiveType(D3DPT_TRIANGLELIST);
    buffer->SetPrimitiveCount(static_cast<uint16_t>(2 * rects));
    buffer->SetMaxPrimitiveCount(static_cast<uint16_t>(2 * rects));
    buffer->SetStrips(1, nullptr);

    // The target's size, for wrapping, and the texture's, for texture coordinates.
    const NiRenderTargetGroup* target = m_pkCurrRenderTargetGroup ? m_pkCurrRenderTargetGroup
                                                                    : m_spDefaultRenderTargetGroup.Get();
    const int32_t width = target ? static_cast<int32_t>(target->GetWidth(0)) : 0;
    const int32_t height = target ? static_cast<int32_t>(target->GetHeight(0)) : 0;
    const NiTexturingProperty::Map* base = screenTexture->GetTexturingProperty()->GetBaseMap();
    const NiTexture* texture = base ? base->GetTexture() : nullptr;
    // A missing texture or a zero size becomes 1, so the divisions for the texture coordinates are
    // defined.
    const float texWidth = texture && texture->GetWidth() ? static_cast<float>(texture->GetWidth()) : 1.0f;
    const float texHeight = texture && texture->GetHeight() ? static_cast<float>(texture->GetHeight()) : 1.0f;

    m_kScreenPositions.resize(vertices);
    m_kScreenTextures.resize(vertices);
    m_kScreenColors.resize(vertices);
    for (uint32_t r = 0; r < rects; ++r) {
        const NiScreenTexture::ScreenRect& rect = screenTexture->GetScreenRect(r);
        // Direct3D 9 puts pixel centres on whole coordinates, so a shift of half a pixel lines
        // texels up with pixels. A rectangle at 0 with a width of 16 spans -0.5 to 15.5.
        const float left = WrapInto(rect.m_usPixLeft, width) - 0.5f;
        const float top = WrapInto(rect.m_usPixTop, height) - 0.5f;
        // Only the top left corner is wrapped. The far edges are measured from it, so a rectangle
        // keeps its size even when it runs past the target's edge.
        const float right = left + rect.m_usPixWidth;
        const float bottom = top + rect.m_usPixHeight;
        // Texture positions are in texels and are scaled to the range of the texture. A rectangle
        // 16 wide at texel 32 of a 256-wide texture runs from 0.125 to 0.1875.
        const float u0 = rect.m_usTexLeft / texWidth;
        const float v0 = rect.m_usTexTop / texHeight;
        const float u1 = (rect.m_usTexLeft + rect.m_usPixWidth) / texWidth;
        const float v1 = (rect.m_usTexTop + rect.m_usPixHeight) / texHeight;
        const uint32_t q = 4 * r;
        // The corners are stored as top left, bottom left, top right, bottom right. Texture
        // coordinates use the same order, and the index pattern below depends on it.
        m_kScreenPositions[q + 0] = NiPoint2(left, top);
        m_kScreenPositions[q + 1] = NiPoint2(left, bottom);
        m_kScreenPositions[q + 2] = NiPoint2(right, top);
        m_kScreenPositions[q + 3] = NiPoint2(right, bottom);
        m_kScreenTextures[q + 0] = NiPoint2(u0, v0);
        m_kScreenTextures[q + 1] = NiPoint2(u0, v1);
        m_kScreenTextures[q + 2] = NiPoint2(u1, v0);
        m_kScreenTextures[q + 3] = NiPoint2(u1, v1);
        for (uint32_t k = 0; k < 4; ++k) {
            m_kScreenColors[q + k] = rect.m_kColor;
        }
    }
    if (!m_spVBManager->PackScreenTexture(buffer, vertices, m_kScreenPositions.data(), m_kScreenColors.data(),
                                          m_kScreenTextures.data(), NiDX9VertexBufferManager::SCREEN_POSITIONS |
                                              NiDX9VertexBufferManager::SCREEN_TEXTURES |
                                              NiDX9VertexBufferManager::SCREEN_COLORS,
                                          buffer->GetSlice(0), nullptr)) {
        return;
    }
    // The index scratch only grows, so it may hold more than this object needs.
    if (m_kScreenIndices.size() < size_t(6) * rects) {
        m_kScreenIndices.resize(size_t(6) * rects);
    }
    for (uint32_t r = 0; r < rects; ++r) {
        const uint16_t q = static_cast<uint16_t>(4 * r);
        // The two triangles share the diagonal from bottom left to top right. The first rectangle
        // gives 0, 1, 2 and 2, 1, 3; the second gives 4, 5, 6 and 6, 5, 7.
        const uint16_t quad[6] = {q, uint16_t(q + 1), uint16_t(q + 2), uint16_t(q + 2), uint16_t(q + 1),
                                  uint16_t(q + 3)};
        std::memcpy(&m_kScreenIndices[size_t(6) * r], quad, sizeof quad);
    }
    buffer->SetIndexList(m_kScreenIndices.data());
    if (!PackIndices(buffer)) {
        return;
    }
    buffer->SetIndexList(nullptr);  // the list is the renderer's scratch
    // The marks are cleared only once both vertices and indices are packed. A failure above leaves
    // them set, so the next draw tries again.
    screenTexture->ClearRevisionID();
}

// --- batches ---

void NiDX9Renderer::BeginBatch(NiPropertyState* propertyState, NiDynamicEffectState* effectState)
{
    // These states apply to the whole batch. They guide the choice of shader in AddToBatch, go to
    // each shader step in EndBatch, and last until ReleaseBatch.
    m_pkBatchPropertyState = propertyState;
    m_pkBatchEffectState = effectState;
}

// The first object for which a shader is found chooses it for the whole batch, and the later ones
// are drawn with that same shader. Nothing is drawn here; entries are collected until EndBatch.
void NiDX9Renderer::AddToBatch(NiTriBasedGeom* geometry)
{
    NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    if (!data || !m_spBufferGroupManager) {
        return;
    }
    if (!m_spBatchShader) {
        // The shader is chosen under the states the batch will draw with, not the object's own.
        const NiPropertyStatePtr ownProperties = geometry->GetPropertyState();
        const NiDynamicEffectStatePtr ownEffects = geometry->GetEffectState();
        // A batch state that is null leaves the object's own in place for the lookup. The smart
        // pointers above keep the object's states alive while the batch states stand in for them.
        geometry->SetBatchStates(m_pkBatchPropertyState ? m_pkBatchPropertyState : ownProperties.Get(),
                                 m_pkBatchEffectState ? m_pkBatchEffectState : ownEffects.Get());
        NiD3DShaderInterface* shader = FindShader(geometry, GetDefaultMaterial());
        // The object's states are restored before the result is tested, so a failed lookup leaves
        // them as they were too. The batch then still has no shader, and the next object gets a
        // chance to supply one.
        geometry->SetBatchStates(ownProperties, ownEffects);
        if (!shader) {
            NiDX9Trace("AddToBatch> No shader found for object %s!\n", NiDX9TraceName(geometry));
            return;
        }
        m_spBatchShader = shader;
    }
    if (data->GetVertexCount() == 0) {
        return;
    }
    NiSkinInstance* skin = geometry->GetSkinInstance();
    const bool partitions = skin && IsPartitionRenderable(geometry, m_spBatchShader);
    // EnsureGeometry has to run before the entries are made, because they store the buffer
    // pointers that it prepares. A skin drawn whole counts as volatile, as in RenderTriangles.
    m_spBufferGroupManager->EnsureGeometry(GroupFor(IsVolatile(data) || (skin && !partitions)), data, skin,
                                           partitions);
    if (partitions) {
        NiSkinPartition* skinPartition = skin->GetSkinPartition();
        for (uint32_t p = 0; p < skinPartition->GetPartitionCount(); ++p) {
            NiSkinPartition::Partition& partition = skinPartition->GetPartitions()[p];
            // The range check is made once, here, so EndBatch does not repeat it. Each partition
            // that passes becomes an entry of its own; three good partitions of one object give
            // three entries.
            if (IsPartitionInRange(partition, skin, data)) {
                m_kBatch.push_back(
                    {geometry, &partition, static_cast<NiDX9GeometryBufferData*>(partition.m_pkRendererData)});
            }
        }
    } else {
        m_kBatch.push_back({geometry, nullptr, static_cast<NiDX9GeometryBufferData*>(data->GetRendererData())});
    }
}

// Draws the collected entries with one shader. The loop over passes is the outer one, so pass
// states are set once per pass and not once per object.
void NiDX9Renderer::EndBatch()
{
    if (m_kBatch.empty() || m_bDeviceLost || !m_spBatchShader) {
        ReleaseBatch();
        return;
    }
    // This reference outlasts ReleaseBatch, which drops the renderer's own.
    NiD3DShaderInterfacePtr shader = m_spBatchShader;
    NiPropertyState* propertyState = m_pkBatchPropertyState;
    NiDynamicEffectState* effectState = m_pkBatchEffectState;
    // The first entry stands for the batch in the steps that run once, both per batch and per
    // pass. The steps inside the entry loop use each entry's own geometry, skin and bound.
    const BatchEntry first = m_kBatch.front();
    NiGeometry* firstGeometry = first.m_pkGeometry;
    NiSkinInstance* firstSkin = firstGeometry->GetSkinInstance();
    const NiTransform& firstWorld = firstGeometry->GetWorldTransform();
    const NiBound& firstBound = firstGeometry->GetWorldBound();

    if (shader->PreProcessPipeline(firstGeometry, firstSkin, first.m_pkBuffer, propertyState, effectState, firstWorld,
                                   firstBound) != 0) {
        ReleaseBatch();
        return;
    }
    shader->UpdateForDraw(firstGeometry, firstSkin, first.m_pkBuffer, propertyState, effectState, firstWorld,
                          firstBound);
    for (uint32_t remaining = shader->FirstPass(); remaining != 0; remaining = shader->AdvancePass()) {
        shader->BeginPassState(firstGeometry, firstSkin, first.m_pkBuffer, propertyState, effectState, firstWorld,
                               firstBound);
        for (const BatchEntry& entry : m_kBatch) {
            NiGeometry* geometry = entry.m_pkGeometry;
            NiSkinInstance* skin = geometry->GetSkinInstance();
            const NiTransform& world = geometry->GetWorldTransform();
            const NiBound& bound = geometry->GetWorldBound();
            if (entry.m_pkPartition && IsBeyondDefaultShader(shader, *entry.m_pkPartition)) {
                NiDX9Trace("EndBatch> Cannot render partition with %d bones without a shader!\n",
                           static_cast<int>(entry.m_pkPartition->m_usBones));
                continue;
            }
            shader->SetupTransformations(geometry, skin, entry.m_pkPartition, entry.m_pkBuffer, propertyState,
                                         effectState, world, bound);
            auto* packed = static_cast<NiDX9GeometryBufferData*>(
                shader->PackGeometry(geometry, entry.m_pkPartition, entry.m_pkBuffer, 0));
            shader->SetupShaderPrograms(geometry, skin, entry.m_pkPartition, packed, propertyState, effectState,
                                        world, bound);
            m_spRenderState->GetConstantStaging()->Commit();
            // A failed packing costs only this entry its draw. PostRender follows in any case, and
            // the rest of the batch goes on.
            if (packed) {
                DrawBuffer(packed);
            }
            shader->PostRender(geometry, skin, entry.m_pkPartition, packed, propertyState, effectState, world, bound);
        }
    }
    // The marks are cleared after the last pass, not in the loop above, because several entries
    // can be partitions of the same object and each may need them when it is packed.
    for (const BatchEntry& entry : m_kBatch) {
        entry.m_pkGeometry->GetModelData()->ClearChangeMarks();
    }
    shader->FinishPipeline(firstGeometry, firstSkin, first.m_pkBuffer, propertyState, effectState, firstWorld,
                           firstBound);
    m_spRenderState->SetForceNormalization(false);
    ReleaseBatch();
}

// Each way out of EndBatch comes through here. Dropping the shader matters most: AddToBatch looks
// for one only when none is set, so the next batch would otherwise inherit this one's.
void NiDX9Renderer::ReleaseBatch()
{
    m_spBatchShader = nullptr;
    m_pkBatchPropertyState = nullptr;
    m_pkBatchEffectState = nullptr;
    m_kBatch.clear();  // the storage stays for the next batch
}
