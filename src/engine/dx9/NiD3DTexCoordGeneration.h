#pragma once
// The texture-coordinate generation of texture effects for the fixed-function stages: one routine
// per coordinate kind of the effect (0 world parallel, 1 world perspective, 2 sphere map, 3
// specular cube map, 4 diffuse cube map). Each writes into the stage the texture transform that
// takes camera-space positions, reflection vectors or normals to the effect's texture space, and
// the stage's coordinate source and transform flags.
//
// The table is filled by the renderer library's start-up (Initialize) and read on the render thread.

#include "engine/main/math/NiMat3.h"
#include "engine/main/math/NiPoint3.h"

#include <cstdint>

class NiD3DPassStage;
class NiDX9Renderer;

class NiD3DTexCoordGeneration {
public:
    static constexpr uint32_t KIND_COUNT = 5;
    using Routine = void (*)(const NiMat3& projection, const NiPoint3& translation, NiD3DPassStage& stage,
                             const NiDX9Renderer& renderer);

    static void Initialize();  // fills the table
    static void Shutdown();    // empties it
    // The routine of a coordinate kind; null for another kind or before Initialize.
    static Routine Get(uint32_t kind);
    // Runs the routine of `kind`; false when there is none.
    static bool Apply(uint32_t kind, const NiMat3& projection, const NiPoint3& translation, NiD3DPassStage& stage,
                      const NiDX9Renderer& renderer);

private:
    static Routine ms_apfnRoutines[KIND_COUNT];
};
