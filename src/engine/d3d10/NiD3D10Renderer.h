#pragma once
// The Direct3D 10 renderer's services to its shaders: its sub-objects (device, device state,
// render-state manager, resource manager), the projection, view, world and camera matrices, the
// range and scale values, the list of live shaders, and three services: packing a geometry's data
// into Direct3D 10 buffers, computing skinning bone matrices and setting the model transform.
//
// Triangle shapes and strips draw (NiD3D10Renderer_draw.cpp): the geometry's active shader runs its
// passes over the data packed into the geometry data's own Direct3D 10 buffers, the changed constant
// buffers are sent to the device, then each primitive is drawn. Without an active Direct3D 10 shader
// nothing is drawn.
//
// The rest of the renderer (device creation, frames, the other kinds of geometry) is not built: the
// abstract renderer's other operations stay unimplemented, so nothing in the client can create this
// class. The client's
// current renderer is the Direct3D 9 one; every Direct3D 10 use of the current renderer goes through
// GetCurrentD3D10Renderer, which answers null for any other renderer.
//
// Split by topic: NiD3D10Renderer.cpp (members, matrices, shaders), NiD3D10Renderer_pack.cpp (lines
// and triangle packing), NiD3D10Renderer_particles.cpp, NiD3D10Renderer_bones.cpp,
// NiD3D10Renderer_draw.cpp.
// Rendering thread only.

#include "engine/main/math/NiColorRGBA.h"
#include "engine/main/math/NiPoint2.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/main/render/NiRenderer.h"

#include "engine/d3d10/NiD3D10GeometryPacker.h"
#include "engine/shaderlib/NSBSelectionCriteria.h"

#include <d3d10.h>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

class NiD3D10ConstantBufferCache;
class NiD3D10DataStream;
class NiD3D10DeviceState;
class NiD3D10GeometryData;
class NiD3D10RenderStateManager;
class NiD3D10ResourceManager;
class NiD3D10ShaderInterface;
class NiD3D10VertexDescription;
class NiGeometryData;
class NiLinesData;
class NiParticlesData;
class NiSkinInstance;
class NiTransform;
class NiTriBasedGeom;
class NiTriBasedGeomData;
class NiTriShape;
class NiTriStrips;
struct NiVertexInputEntry;

class NiD3D10Renderer : public NiRenderer {
    NI_DECLARE_RTTI

public:
    // The most particles packed at once: four vertices each must fit the packer's 16-bit vertex
    // count and the 16-bit indices (the highest index is 65531).
    static constexpr uint32_t MAX_PACKED_PARTICLES = 16383;

    ~NiD3D10Renderer() override;

    // The current renderer when it is a Direct3D 10 renderer, else null.
    static NiD3D10Renderer* GetCurrentD3D10Renderer();

    // --- members ---
    ID3D10Device* GetD3DDevice() const { return m_pkDevice; }
    NiD3D10DeviceState* GetDeviceState() const { return m_pkDeviceState.get(); }
    NiD3D10RenderStateManager* GetRenderStateManager() const { return m_pkRenderStateManager.get(); }
    NiD3D10ResourceManager* GetResourceManager() const { return m_pkResourceManager.get(); }
    NiD3D10ConstantBufferCache* GetConstantBufferCache() const { return m_pkConstantBufferCache.get(); }
    // The frame being drawn; skin instances remember the frame they were last prepared for.
    uint32_t GetFrameID() const { return m_uiFrameID; }

    // --- matrices and values (4x4 floats, row after row) ---
    float* GetProjectionMatrix() { return m_afProjection; }
    float* GetViewMatrix() { return m_afView; }
    float* GetWorldMatrix() { return m_afWorld; }
    // Rows 0 and 1 the camera's screen axes, row 2 its viewing direction, row 3 its position.
    float* GetCameraMatrix() { return m_afCamera; }
    void GetRangeValues(float& first, float& second) const;
    float GetScaleValue() const { return m_fScaleValue; }
    // The world matrix becomes the transform with its translation in the fourth row.
    void SetModelTransform(const NiTransform& transform);

    // --- what the device runs, as binary-shader implementations are chosen by it ---
    // Vertex, pixel and user ranges and platforms as given (each preferred version lowered to its
    // maximum); the geometry range stays the fixed shader-model-4 one. Nothing runs until set.
    void SetShaderCapabilities(const NSBSelectionCriteria& capabilities);
    const NSBSelectionCriteria& GetShaderCapabilities() const { return m_kShaderCapabilities; }
    // The current Direct3D 10 renderer's record; with none, a record that runs nothing.
    static NSBSelectionCriteria GetCurrentShaderCapabilities();

    // --- live shaders (newest first) ---
    void AddShader(NiD3D10ShaderInterface* shader);
    void RemoveShader(NiD3D10ShaderInterface* shader);
    const std::list<NiD3D10ShaderInterface*>& GetShaders() const { return m_kShaders; }

    // --- geometry packing ---
    // Each updates the vertex description, (re)creates the vertex and index streams the geometry
    // data need and writes what the data's change marks ask for (everything when `force` is set or
    // the buffers are new), then clears the marks. A static geometry is packed once. False when the
    // geometry data, the source data or the description is null, or when this renderer is not the
    // current one (its buffers come from the current renderer).
    bool PackLines(NiD3D10GeometryData* geometry, NiLinesData* data, NiD3D10VertexDescription* description,
                   bool force);
    // Triangle shapes and strips; with a skin partition one group per partition (a partition whose
    // vertex map or bones reach outside the mesh or the skin is skipped).
    bool PackTriShapes(NiD3D10GeometryData* geometry, NiTriBasedGeomData* data, NiSkinInstance* skin,
                       NiD3D10VertexDescription* description, bool force);
    // Each active particle (at most MAX_PACKED_PARTICLES) becomes a quad spanned by the model-space
    // axes `u` and `v`.
    bool PackParticles(NiD3D10GeometryData* geometry, NiParticlesData* data, NiD3D10VertexDescription* description,
                       const NiPoint3& u, const NiPoint3& v, bool force);
    // Grows the particle scratch arrays to `vertices` (they never shrink).
    void ResizeParticleScratch(uint32_t vertices);
    uint32_t GetParticleScratchCapacity() const { return m_uiParticleScratchCapacity; }

    // --- skinning ---
    // The skin's bone matrices for this frame, `registers` (3 or 4) rows of four floats per bone,
    // kept by the skin instance and recomputed only for a new frame or register count. With the
    // world-space flag the skin-to-world matrix is written too (GetSkinToWorldMatrix).
    void CalculateBoneMatrices(NiSkinInstance* skin, const NiTransform& world, bool transpose, uint32_t registers,
                               bool worldSpace);
    static const float* GetBoneMatrices(const NiSkinInstance* skin);      // null before the first
    static const float* GetSkinToWorldMatrix(const NiSkinInstance* skin); // null before the first
    static uint32_t GetBoneMatrixRegisters(const NiSkinInstance* skin);   // rows per bone, 0 before the first
    // Frees what CalculateBoneMatrices hung on the skin instance.
    void PurgeSkinInstance(NiSkinInstance* instance) override;

    // --- drawing ---
    // Deletes the geometry data's Direct3D 10 buffers (made by its first draw).
    void PurgeGeometryData(NiGeometryData* data) override;
    // An empty vertex description of that shape (the engine fills it for a geometry's first draw).
    NiShaderDeclaration* CreateShaderDeclaration(uint32_t entriesPerStream, uint32_t streamCount) override;

protected:
    // Holds the device (one reference) and makes the device state, render-state and resource
    // managers; becomes the current renderer.
    explicit NiD3D10Renderer(ID3D10Device* device);

    void Do_RenderShape(NiTriShape* shape) override;
    void Do_RenderTristrips(NiTriStrips* strips) override;

    ID3D10Device* m_pkDevice;
    std::unique_ptr<NiD3D10DeviceState> m_pkDeviceState;
    std::unique_ptr<NiD3D10RenderStateManager> m_pkRenderStateManager;
    std::unique_ptr<NiD3D10ResourceManager> m_pkResourceManager;
    std::unique_ptr<NiD3D10ConstantBufferCache> m_pkConstantBufferCache;
    float m_afProjection[16] = {};
    float m_afView[16] = {};
    float m_afWorld[16] = {};
    float m_afCamera[16] = {};
    float m_afRangeValues[2] = {};
    float m_fScaleValue = 0.0f;
    uint32_t m_uiFrameID = 0;
    NSBSelectionCriteria m_kShaderCapabilities;

private:
    // One pack call's state: what is reused, the change marks to write, the access of new streams
    // and which kinds of entries were packed (for the vertex format word).
    struct PackState {
        NiD3D10GeometryData* m_pkGeometry = nullptr;
        NiGeometryData* m_pkData = nullptr;
        NiD3D10VertexDescription* m_pkDescription = nullptr;
        NiD3D10DataStream* m_pkIndexStream = nullptr;  // locked by LockIndices
        bool m_bReuse = false;
        bool m_bFailed = false;  // a lock gave nothing: the change marks stay
        uint32_t m_uiDirty = 0;
        uint32_t m_uiAccess = 0;
        bool m_bNormals = false;
        bool m_bTangents = false;
        bool m_bBinormals = false;
        bool m_bColours = false;
        uint32_t m_uiTextureEntries = 0;
        void Mark(int32_t parameter);
    };
    // Whether to pack an entry; may set the request's override source.
    using EntryRule = std::function<bool(const NiVertexInputEntry& entry, NiD3D10GeometryPacker::ElementRequest& request)>;

    // Steps shared by the packers. BeginPack is false when a static geometry needs nothing.
    bool BeginPack(NiD3D10GeometryData* geometry, NiGeometryData* data, NiD3D10VertexDescription* description,
                   bool force, PackState& state);
    void CreateVertexStreams(PackState& state, uint32_t bufferVertices);
    void PackVertices(PackState& state, uint16_t count, NiSkinInstance* skin, const EntryRule& rule);
    static void SetFormatWord(PackState& state);
    // Makes the index stream when needed; the locked indices when they are to be written, else null.
    static uint16_t* LockIndices(PackState& state, uint32_t bytes);
    static bool FinishPack(PackState& state);  // unlocks, clears the change marks; true
    static bool KindIsDirty(int32_t parameter, uint32_t dirty);
    static uint32_t AccessForConsistency(uint32_t consistency);
    bool IsCurrentRenderer() const;
    // One group per usable partition; returns the vertex total, `bufferIndices` the index total.
    static uint32_t SetPartitionPrimitives(NiD3D10GeometryData* geometry, NiGeometryData* data, NiSkinInstance* skin,
                                           uint32_t& bufferIndices);
    static void CopyPartitionIndices(uint16_t* out, const NiD3D10GeometryData* geometry, NiGeometryData* data,
                                     NiSkinInstance* skin);
    void ExpandParticles(NiParticlesData* data, uint32_t particles, const NiPoint3& u, const NiPoint3& v);
    // The shader's passes over the geometry; `strips` selects the primitive topology.
    void RenderTriangles(NiTriBasedGeom* geometry, bool strips);
    // The packed data's input layout, vertex and index buffers, then one indexed draw per primitive.
    void DrawPrimitives(const NiD3D10GeometryData& data, bool strips);

    std::list<NiD3D10ShaderInterface*> m_kShaders;
    // Particle scratch: positions, colours and texture coordinates of the expanded quads.
    std::vector<NiPoint3> m_kParticlePositions;
    std::vector<NiColorRGBA> m_kParticleColours;
    std::vector<NiPoint2> m_kParticleTextures;
    uint32_t m_uiParticleScratchCapacity = 0;
};
