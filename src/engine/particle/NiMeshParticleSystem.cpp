/*
 * Passes the scene-graph work of a particle system on to the node that holds its meshes. The node
 * is looked up through the data on each call, and a system without one falls back to the base
 * class behaviour or, for drawing, does nothing. In an update the container is placed first, the
 * particle update then works on the meshes in it, and the bound is taken last. That order matters,
 * since each step uses the result of the one before.
 */
#include "engine/particle/NiMeshParticleSystem.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/particle/NiPSysMeshEmitter.h"
#include "engine/particle/NiPSysMeshUpdateModifier.h"
#include "engine/particle/NiPSysUpdateCtlr.h"

#include <cmath>

NI_IMPLEMENT_RTTI(NiMeshParticleSystem, NiParticleSystem);

NiMeshParticleSystem::NiMeshParticleSystem() = default;

NiMeshParticleSystem::NiMeshParticleSystem(NiMeshPSysData* data, bool worldSpace) : NiParticleSystem(data, worldSpace)
{
}

NiMeshParticleSystem::~NiMeshParticleSystem() = default;

NiMeshPSysData* NiMeshParticleSystem::GetMeshPSysData() const
{
    // A checked cast: data of another kind give null, and so do missing data. Callers must test
    // the result.
    return NiTypeCastTo<NiMeshPSysData>(GetModelData());
}

NiNode* NiMeshParticleSystem::GetContainerNode() const
{
    const NiMeshPSysData* data = GetMeshPSysData();
    return data ? data->GetContainerNode() : nullptr;
}

// --- scene-graph passes ---

void NiMeshParticleSystem::SetSelectiveUpdateFlags(bool& selectiveUpdate, bool selectiveTransforms, bool& rigid)
{
    NiParticleSystem::SetSelectiveUpdateFlags(selectiveUpdate, selectiveTransforms, rigid);
    if (NiNode* container = GetContainerNode()) {
        // The container answers into locals of its own, so its result cannot overwrite what the
        // base class reported for the system.
        bool containerSelective = false;
        bool containerRigid = false;
        container->SetSelectiveUpdateFlags(containerSelective, selectiveTransforms, containerRigid);
        // Clears the rigid marking that the call above may have set on the container. The particle
        // update keeps moving the meshes, so their placement must not be taken as fixed.
        container->SetFlags(static_cast<uint16_t>(container->GetFlags() & ~SELECTIVE_RIGID_MASK));
    }
    rigid = false;
}

void NiMeshParticleSystem::UpdateSubtree(float time, bool runControllers)
{
    if (runControllers) {
        // Properties without controllers have nothing to animate and are skipped.
        for (NiTListIterator pos = GetPropertyList().GetHeadPos(); pos;) {
            NiProperty* property = GetPropertyList().GetNext(pos);
            if (property && property->GetControllers()) {
                property->Update(time);
            }
        }
        // The particle update comes last, after the world data: it places the meshes in them.
        NiTimeController* update = nullptr;
        // The update controller is only remembered here, wherever it stands in the list. Run in
        // list order, it could place meshes using last frame's container transform.
        for (NiTimeController* controller = GetControllers(); controller; controller = controller->GetNext()) {
            if (NiIsKindOfClass<NiPSysUpdateCtlr>(controller)) {
                update = controller;
            } else {
                controller->Update(time);
            }
        }
        UpdateWorldData();
        if (update) {
            update->Update(time);
        }
    } else {
        // Without controllers the particles do not advance; only the transform and the bound are
        // refreshed.
        UpdateWorldData();
    }
    // Has to follow the particle update, which may have moved, added or removed meshes.
    UpdateWorldBound();
}

void NiMeshParticleSystem::UpdateWorldData()
{
    NiParticleSystem::UpdateWorldData();
    if (NiNode* container = GetContainerNode()) {
        // The system's world transform becomes the container's local one, so the two agree only
        // while the container has no parent that adds its own transform. A world scale of -2 gives
        // the container a scale of 2.
        container->SetRotate(GetWorldRotate());
        container->SetTranslate(GetWorldTranslate());
        container->SetScale(std::fabs(GetWorldScale()));
        container->UpdateWorldData();
    }
}

void NiMeshParticleSystem::UpdateWorldBound()
{
    NiParticleSystem::UpdateWorldBound();
    if (NiNode* container = GetContainerNode()) {
        // Replaces the bound the base class computed from the points. The container's bound is
        // read as it stands, not recomputed here.
        WorldBound() = container->GetWorldBound();
    }
}

void NiMeshParticleSystem::UpdatePropertiesDownward(NiPropertyState* state)
{
    // Calls the geometry version directly, passing over the particle system's. The container then
    // receives the system's resulting property state rather than the parent's, so properties
    // attached to the system also reach the meshes.
    NiGeometry::UpdatePropertiesDownward(state);
    if (NiNode* container = GetContainerNode()) {
        container->UpdatePropertiesDownward(GetPropertyState());
    }
}

void NiMeshParticleSystem::UpdateEffectsDownward(NiDynamicEffectState* state)
{
    NiGeometry::UpdateEffectsDownward(state);
    if (NiNode* container = GetContainerNode()) {
        // Unlike the properties, the effects are handed on just as they came in.
        container->UpdateEffectsDownward(state);
    }
}

void NiMeshParticleSystem::OnVisible(NiCullingProcess& culler)
{
    // The base class is deliberately not called, as it would submit the points. Without a
    // container nothing is drawn.
    if (NiNode* container = GetContainerNode()) {
        container->OnVisible(culler);
    }
}

void NiMeshParticleSystem::PurgeRendererData(NiRenderer* renderer)
{
    NiParticleSystem::PurgeRendererData(renderer);
    NiMeshPSysData* data = GetMeshPSysData();
    if (!data) {
        return;
    }
    if (NiNode* container = data->GetContainerNode()) {
        container->PurgeRendererData(renderer);
    }
    // Pooled meshes hang in no node, so the container's pass does not reach them, though they may
    // still hold renderer data from earlier use.
    data->ForEachPooledMesh([renderer](NiAVObject* mesh) { mesh->PurgeRendererData(renderer); });
    // The meshes held by the modifiers are separate from the container's and the pools' lists and
    // need their own pass. Empty entries are skipped.
    for (uint32_t i = 0; i < GetModifierCount(); ++i) {
        NiPSysModifier* modifier = GetModifierAt(i);
        if (auto* emitter = NiTypeCastTo<NiPSysMeshEmitter>(modifier)) {
            for (uint32_t m = 0; m < emitter->GetEmitterMeshCount(); ++m) {
                if (NiGeometry* mesh = emitter->GetEmitterMeshAt(m)) {
                    mesh->PurgeRendererData(renderer);
                }
            }
        } else if (auto* updater = NiTypeCastTo<NiPSysMeshUpdateModifier>(modifier)) {
            for (uint32_t m = 0; m < updater->GetMeshCount(); ++m) {
                if (NiAVObject* mesh = updater->GetMeshAt(m)) {
                    mesh->PurgeRendererData(renderer);
                }
            }
        }
    }
}

// --- NiObject operations ---

NiObject* NiMeshParticleSystem::CreateClone(NiCloneContext& context)
{
    // Starts from an empty system; the shared copy routine then fills in the members.
    auto* copy = new NiMeshParticleSystem();
    CopySystemInto(copy, context);
    return copy;
}

void NiMeshParticleSystem::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiParticleSystem::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
