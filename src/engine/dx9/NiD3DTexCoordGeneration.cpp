/*
 * Sets up a fixed-function stage to generate its own texture coordinates. Apply looks up a routine
 * by kind, and that routine first builds the stage's texture transform from the effect's matrix,
 * its translation and the renderer's inverse view matrix, then records the coordinate source and
 * transform flags in the stage's state list. Initialize has to run first, since an empty table
 * makes Apply return false.
 */
#include "engine/dx9/NiD3DTexCoordGeneration.h"

#include "engine/dx9/NiD3DPassStage.h"
#include "engine/dx9/NiDX9Renderer.h"

#include <d3d9.h>

NiD3DTexCoordGeneration::Routine NiD3DTexCoordGeneration::ms_apfnRoutines[KIND_COUNT] = {};

namespace {

// M[i][j] = E row j . camera-to-world row i (i < 3); the fourth row E x camera + t (or t alone);
// the fourth column 0.
void WriteTransform(const NiMat3& e, const NiPoint3& t, bool fromCameraPosition, NiD3DPassStage& stage,
                    const NiDX9Renderer& renderer)
{
    const D3DMATRIX& cameraToWorld = renderer.GetInverseViewMatrix();
    D3DMATRIX m{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            m.m[i][j] = e.GetEntry(j, 0) * cameraToWorld.m[i][0] + e.GetEntry(j, 1) * cameraToWorld.m[i][1] +
                        e.GetEntry(j, 2) * cameraToWorld.m[i][2];
        }
    }
    // Direct3D multiplies row vectors, so the fourth row is the offset added to each coordinate.
    // Positions need the camera's place in the world: with identity rotations, camera (10,0,0) and
    // t (0.5,0.5,0), the row is (10.5,0.5,0), and camera-space point (1,2,0) gives (11.5,2.5,0).
    // Reflection vectors and normals are directions, so they take t alone.
    NiPoint3 row = t;
    if (fromCameraPosition) {
        const NiPoint3 camera(cameraToWorld._41, cameraToWorld._42, cameraToWorld._43);
        row = e * camera + t;
    }
    m._41 = row.x;
    m._42 = row.y;
    m._43 = row.z;
    stage.SetTextureTransform(m);
    stage.SetUseTextureTransform(true);
}

void SetStates(NiD3DPassStage& stage, DWORD source, DWORD flags)
{
    if (NiD3DStageStateList* states = stage.GetStateList()) {
        // The source flag sits in the high word and the coordinate index in the low word, so stage
        // 2 with camera-space positions stores 0x20002. Passing save as false puts both states in
        // the plain group and removes any saved copy.
        states->SetStageState(D3DTSS_TEXCOORDINDEX, source | stage.GetStageIndex(), false);
        states->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, flags, false);
    }
}

void WorldParallel(const NiMat3& e, const NiPoint3& t, NiD3DPassStage& stage, const NiDX9Renderer& renderer)
{
    WriteTransform(e, t, true, stage, renderer);
    SetStates(stage, D3DTSS_TCI_CAMERASPACEPOSITION, D3DTTFF_COUNT2);
}

void WorldPerspective(const NiMat3& e, const NiPoint3& t, NiD3DPassStage& stage, const NiDX9Renderer& renderer)
{
    WriteTransform(e, t, true, stage, renderer);
    SetStates(stage, D3DTSS_TCI_CAMERASPACEPOSITION, NiD3DPassStage::GetProjectedTextureFlags());
}

void SphereMap(const NiMat3& e, const NiPoint3& t, NiD3DPassStage& stage, const NiDX9Renderer& renderer)
{
    WriteTransform(e, t, false, stage, renderer);
    // Two coordinates are enough for a flat sphere map; the cube maps below pass three because
    // they are looked up by direction.
    SetStates(stage, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, D3DTTFF_COUNT2);
}

void SpecularCubeMap(const NiMat3& e, const NiPoint3& t, NiD3DPassStage& stage, const NiDX9Renderer& renderer)
{
    WriteTransform(e, t, false, stage, renderer);
    SetStates(stage, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, D3DTTFF_COUNT3);
}

void DiffuseCubeMap(const NiMat3& e, const NiPoint3& t, NiD3DPassStage& stage, const NiDX9Renderer& renderer)
{
    WriteTransform(e, t, false, stage, renderer);
    SetStates(stage, D3DTSS_TCI_CAMERASPACENORMAL, D3DTTFF_COUNT3);
}

} // namespace

void NiD3DTexCoordGeneration::Initialize()
{
    // The slot number is the effect's coordinate kind, so reordering these lines would change
    // which mapping an effect gets.
    ms_apfnRoutines[0] = WorldParallel;
    ms_apfnRoutines[1] = WorldPerspective;
    ms_apfnRoutines[2] = SphereMap;
    ms_apfnRoutines[3] = SpecularCubeMap;
    ms_apfnRoutines[4] = DiffuseCubeMap;
}

void NiD3DTexCoordGeneration::Shutdown()
{
    for (Routine& routine : ms_apfnRoutines) {
        routine = nullptr;
    }
}

NiD3DTexCoordGeneration::Routine NiD3DTexCoordGeneration::Get(uint32_t kind)
{
    return kind < KIND_COUNT ? ms_apfnRoutines[kind] : nullptr;
}

bool NiD3DTexCoordGeneration::Apply(uint32_t kind, const NiMat3& projection, const NiPoint3& translation,
                                    NiD3DPassStage& stage, const NiDX9Renderer& renderer)
{
    Routine routine = Get(kind);
    // Covers both a kind of 5 or more and an empty table; the stage is left untouched in either
    // case.
    if (!routine) {
        return false;
    }
    routine(projection, translation, stage, renderer);
    return true;
}
