// NiD3D10Renderer: drawing triangle shapes and strips with their Direct3D 10 shader.
#include "engine/d3d10/NiD3D10Renderer.h"

#include "engine/d3d10/NiD3D10ConstantBufferCache.h"
#include "engine/d3d10/NiD3D10GeometryData.h"
#include "engine/d3d10/NiD3D10Error.h"
#include "engine/d3d10/NiD3D10ShaderInterface.h"
#include "engine/d3d10/NiD3D10VertexDescription.h"
#include "engine/main/geometry/NiGeometryData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiSkinPartition.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriStrips.h"

#include <vector>

namespace {

// The geometry data's Direct3D 10 data, made on its first draw (one group per skin partition).
NiD3D10GeometryData* BuffersOf(NiGeometryData* data, const NiSkinInstance* skin)
{
    // Do_RenderShape and Do_RenderTristrips both reach this through RenderTriangles, so the first
    // draw allocates and later draws get the same object back until PurgeGeometryData deletes it.
    if (NiGeometryRendererData* existing = data->GetRendererData()) {
        return static_cast<NiD3D10GeometryData*>(existing);
    }
    const NiSkinPartition* partition = skin ? skin->GetSkinPartition() : nullptr;
    // The group count is fixed here for the life of the buffers: a skin with 3 partitions gives 3
    // groups, while no skin, no partition object or a partition count of 0 gives 1.
    // SetPartitionPrimitives later works within this count.
    const uint32_t groups = partition && partition->GetPartitionCount() > 0 ? partition->GetPartitionCount() : 1;
    auto* buffers = new NiD3D10GeometryData(groups);
    data->SetRendererData(buffers);
    return buffers;
}

} // namespace

void NiD3D10Renderer::Do_RenderShape(NiTriShape* shape)
{
    RenderTriangles(shape, false);
}

void NiD3D10Renderer::Do_RenderTristrips(NiTriStrips* strips)
{
    RenderTriangles(strips, true);
}

void NiD3D10Renderer::PurgeGeometryData(NiGeometryData* data)
{
    if (data && data->GetRendererData()) {
        // The pointer has to be cleared after the delete, because BuffersOf takes any non-null
        // pointer as live data. With null there, the next draw allocates new buffers.
        delete data->GetRendererData();
        data->SetRendererData(nullptr);
    }
}

NiShaderDeclaration* NiD3D10Renderer::CreateShaderDeclaration(uint32_t entriesPerStream, uint32_t streamCount)
{
    return NiD3D10VertexDescription::CreateUnheld(entriesPerStream, streamCount);
}

void NiD3D10Renderer::RenderTriangles(NiTriBasedGeom* geometry, bool strips)
{
    NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    if (!m_pkDevice || !data || data->GetVertexCount() == 0) {
        return;
    }
    NiD3D10ShaderInterfacePtr shader = AsD3D10Shader(geometry->GetActiveShader());
    if (!shader) {
        const char* name = geometry->GetName();
        NiD3D10Error::ReportWarning("NiD3D10Renderer::RenderTriangles> No Direct3D 10 shader for object %s",
                                    name ? name : "");
        return;
    }
    NiSkinInstance* skin = geometry->GetSkinInstance();
    // Made before the first shader call, since the same buffers object is handed to the whole
    // sequence below.
    NiD3D10GeometryData* buffers = BuffersOf(data, skin);
    NiPropertyState* propertyState = GetCurrentPropertyState();
    NiDynamicEffectState* effectState = GetCurrentEffectState();
    const NiTransform& world = geometry->GetWorldTransform();
    const NiBound& worldBound = geometry->GetWorldBound();

    // A nonzero result drops the object for this draw: no pass runs and FinishPipeline is not
    // called either.
    if (shader->PreProcessPipeline(geometry, skin, buffers, propertyState, effectState, world, worldBound) != 0) {
        return;
    }
    shader->UpdateForDraw(geometry, skin, buffers, propertyState, effectState, world, worldBound);
    // The shader drives the passes. FirstPass and AdvancePass return a value that ends the loop at
    // 0, so a shader whose FirstPass gives 0 draws nothing but still reaches FinishPipeline.
    for (uint32_t remaining = shader->FirstPass(); remaining != 0; remaining = shader->AdvancePass()) {
        shader->BeginPassState(geometry, skin, buffers, propertyState, effectState, world, worldBound);
        shader->SetupTransformations(geometry, skin, nullptr, buffers, propertyState, effectState, world,
                                     worldBound);
        // Packing comes before SetupShaderPrograms, which receives the packed result. That result
        // may be null; then only the draw is left out, and PostRender still closes the pass.
        NiD3D10GeometryData* packed = shader->PackGeometry(geometry, nullptr, buffers, propertyState);
        shader->SetupShaderPrograms(geometry, skin, nullptr, packed, propertyState, effectState, world,
                                    worldBound);
        // Sent after both setup steps and before the draw, so that constants they put in the cache
        // reach the device for this pass. Sending earlier would draw with the previous values.
        m_pkConstantBufferCache->SendToDevice(m_pkDevice);
        if (packed) {
            DrawPrimitives(*packed, strips);
        }
        shader->PostRender(geometry, skin, nullptr, packed, propertyState, effectState, world, worldBound);
    }
    shader->FinishPipeline(geometry, skin, buffers, propertyState, effectState, world, worldBound);
}

void NiD3D10Renderer::DrawPrimitives(const NiD3D10GeometryData& data, bool strips)
{
    const uint32_t streams = data.GetVertexBufferCount();
    if (streams == 0 || !data.GetInputLayout()) {
        return;  // nothing was packed for the shader's vertex program
    }
    std::vector<ID3D10Buffer*> vertexBuffers(streams);
    for (uint32_t s = 0; s < streams; ++s) {
        vertexBuffers[s] = data.GetD3DVertexBuffer(s);
    }
    m_pkDevice->IASetInputLayout(data.GetInputLayout());
    m_pkDevice->IASetPrimitiveTopology(strips ? D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP
                                              : D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    // One DrawIndexed call per primitive: a plain triangle list has one primitive, strips have one
    // per strip. Separate calls keep the end of one strip from being joined to the start of the
    // next.
    for (uint32_t p = 0; p < data.GetPrimitiveCount(); ++p) {
        ID3D10Buffer* indices = data.GetD3DIndexBuffer(p);
        const uint32_t* offsets = data.GetVertexBufferOffsets(p);
        // An incomplete or empty primitive is passed over without stopping those after it.
        if (!indices || !offsets || data.GetIndexCount(p) == 0) {
            continue;
        }
        // Bound inside the loop because the vertex offsets, like the index buffer below, are
        // stored per primitive.
        m_pkDevice->IASetVertexBuffers(0, streams, vertexBuffers.data(), data.GetVertexBufferStrides(), offsets);
        m_pkDevice->IASetIndexBuffer(indices, data.GetIndexFormat(p), data.GetIndexBufferOffset(p));
        m_pkDevice->DrawIndexed(data.GetIndexCount(p), data.GetStartIndex(p), data.GetBaseVertex(p));
    }
}
