#pragma once
// A particle system that draws every particle as a whole scene object (a small, possibly animated
// mesh) instead of a point sprite. Its data are a NiMeshPSysData, whose container node holds the
// meshes; the system routes the scene-graph passes to that node and never draws its own points.
//
// Frame: the property controllers and every controller but the update controller run first, then
// the world data (which also places the container in the system's particle space), then the update
// controller (the particle update, in which NiPSysMeshUpdateModifier moves the meshes), then the
// world bound, which is the container's.

#include "engine/particle/NiMeshPSysData.h"
#include "engine/particle/NiParticleSystem.h"

class NiMeshParticleSystem : public NiParticleSystem {
    NI_DECLARE_STREAMABLE(NiMeshParticleSystem)

public:
    NiMeshParticleSystem();  // no data, world space (what a load fills)
    explicit NiMeshParticleSystem(NiMeshPSysData* data, bool worldSpace = true);
    ~NiMeshParticleSystem() override;

    NiMeshPSysData* GetMeshPSysData() const;  // the data when they are mesh particle data, else null
    NiNode* GetContainerNode() const;         // the data's container, or null

    // --- NiAVObject and NiGeometry operations ---
    // The particle system's answer (selective, never rigid), then the container's; it is never rigid.
    void SetSelectiveUpdateFlags(bool& selectiveUpdate, bool selectiveTransforms, bool& rigid) override;
    void UpdateSubtree(float time, bool runControllers) override;
    // The particle system's, then the container takes the system's world rotation and translation
    // and the absolute world scale as its local transform and computes its world data.
    void UpdateWorldData() override;
    void UpdateWorldBound() override;  // the particle system's, then the container's world bound
    // Kept as any geometry keeps them (effects in full: the meshes are lit and textured as scene
    // objects), then handed to the container.
    void UpdatePropertiesDownward(NiPropertyState* state) override;
    void UpdateEffectsDownward(NiDynamicEffectState* state) override;
    void OnVisible(NiCullingProcess& culler) override;  // the container's meshes, never the points
    // Its own, the container's, the pooled meshes' and those of its mesh emitters and mesh updaters.
    void PurgeRendererData(NiRenderer* renderer) override;

    // --- NiObject operations (the stream block is the particle system's) ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;
};

using NiMeshParticleSystemPtr = NiPointer<NiMeshParticleSystem>;
