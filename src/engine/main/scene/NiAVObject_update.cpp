// NiAVObject: the update passes of a leaf, the selective-update flags and the property and effect
// states handed down the tree.
#include "engine/main/scene/NiAVObject.h"

#include "engine/main/scene/NiCollisionObject.h"
#include "engine/main/scene/NiDynamicEffectState.h"
#include "engine/main/scene/NiNode.h"

// Refreshes this object's subtree first and only then has the parent rebuild bounds upward,
// because the parent's bound can take in the new one only once it exists. An object without a
// parent stops after its own subtree.
void NiAVObject::Update(float time, bool runControllers)
{
    UpdateSubtree(time, runControllers);
    if (m_pkParent) {
        m_pkParent->PropagateBoundUp();
    }
}

void NiAVObject::UpdateSelective(float time)
{
    UpdateSubtreeSelected(time);
    if (m_pkParent) {
        m_pkParent->PropagateBoundUp();
    }
}

void NiAVObject::UpdateIfRequested(float time, bool requested)
{
    if (requested) {
        UpdateSelective(time);
    }
}

// Acts on the bits that SetSelectiveUpdateFlags stored, so those must be current before this runs.
// Unlike UpdateSelective, it does not pass the new bound up to the parent.
void NiAVObject::UpdateSelectedByFlags(float time)
{
    if (!GetSelectiveUpdate()) {
        return;
    }
    if (GetSelectiveUpdateRigid()) {
        UpdateSubtreeRigid(time);
    } else {
        UpdateSubtreeSelected(time);
    }
}

void NiAVObject::UpdateWorldData()
{
    // The parent's world transform is read as it stands, so the parent has to be updated before
    // its children. For a root, local and world are the same.
    if (m_pkParent) {
        TransformCompose(m_pkParent->GetWorldTransform(), m_kWorld, m_kLocal);
    } else {
        m_kWorld = m_kLocal;
    }
    // The collision object comes last so that m_kWorld is already final when it is updated.
    if (m_spCollisionObject) {
        m_spCollisionObject->UpdateWorldData();
    }
}

void NiAVObject::UpdateSubtree(float time, bool runControllers)
{
    if (runControllers) {
        RunControllers(time, true);
    }
    // Controllers have run by now, so any local transform they changed enters the world data of
    // this same pass. The bound follows because it depends on the world transform.
    UpdateWorldData();
    UpdateWorldBound();
}

void NiAVObject::UpdateSubtreeSelected(float time)
{
    // Controllers run even when the transforms bit is clear; the bit only spares the world data
    // and the bound. The full pass hands over true here instead of the stored property bit.
    RunControllers(time, GetSelectiveUpdatePropertyControllers());
    if (GetSelectiveUpdateTransforms()) {
        UpdateWorldData();
        UpdateWorldBound();
    }
}

void NiAVObject::UpdateSubtreeRigid(float time)
{
    UpdateSubtreeSelected(time);  // nothing below a leaf: rigid and selected are the same
}

// Both references are outputs for the caller. Example: with only property controllers, no override
// and selectiveTransforms false, rigid is true, transforms is false and selectiveUpdate is true,
// so the selected pass runs controllers and leaves the world data alone.
void NiAVObject::SetSelectiveUpdateFlags(bool& selectiveUpdate, bool selectiveTransforms, bool& rigid)
{
    rigid = !HasTransformController() && !GetSelectiveUpdateTransformsOverride();
    const bool transforms = selectiveTransforms || !rigid;
    const bool propertyControllers = HasPropertyControllers();
    selectiveUpdate = transforms || propertyControllers || GetControllers() != nullptr;

    SetBit(SELECTIVE_UPDATE_MASK, selectiveUpdate);
    SetBit(SELECTIVE_XFORMS_MASK, transforms);
    SetBit(SELECTIVE_PROP_CONTROLLER_MASK, propertyControllers);
    // A leaf's rigid and selected passes are the same, so the bit decides nothing here; the computed
    // answer goes to the parent only.
    SetBit(SELECTIVE_RIGID_MASK, true);
}

void NiAVObject::ApplyToControllersRecursive(ControllerOperation operation, float argument)
{
    for (NiTimeController* controller = GetControllers(); controller; controller = controller->GetNext()) {
        (controller->*operation)(argument);
    }
    // The cast fails for a leaf, which ends the recursion there. For a node, empty child slots are
    // skipped.
    const auto* node = NiTypeCastTo<NiNode>(this);
    if (!node) {
        return;
    }
    for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
        if (NiAVObject* child = node->GetAt(i)) {
            child->ApplyToControllersRecursive(operation, argument);
        }
    }
}

// --- render state ----------------------------------------------------------------------------------

NiPropertyStatePtr NiAVObject::PushLocalProperties(NiPropertyState* parentState, bool copyOnChange)
{
    // With no properties of its own the object shares the parent's state, which may be null, and
    // nothing is allocated.
    if (m_kPropertyList.IsEmpty()) {
        return parentState;
    }
    NiPropertyStatePtr state;
    if (!parentState) {
        state = new NiPropertyState();
    } else if (copyOnChange) {
        // The copy keeps this object's properties out of the state that the parent still holds.
        // Without copyOnChange they are written straight into the state passed in.
        state = new NiPropertyState(*parentState);
    } else {
        state = parentState;
    }
    // GetNext returns the entry and also advances pos, which is why the loop has no step of its
    // own.
    for (NiTListIterator pos = m_kPropertyList.GetHeadPos(); pos;) {
        state->SetProperty(m_kPropertyList.GetNext(pos));
    }
    return state;
}

NiPropertyStatePtr NiAVObject::ComputePropertyStateFromRoot()
{
    // The recursion climbs to the root, which creates one fresh state. Each level then writes into
    // that same object on the way back, hence false below, and properties nearer this object are
    // set last.
    NiPropertyStatePtr inherited = m_pkParent ? m_pkParent->ComputePropertyStateFromRoot()
                                              : NiPropertyStatePtr(new NiPropertyState());
    return PushLocalProperties(inherited, false);
}

void NiAVObject::RefreshPropertyState()
{
    NiPropertyStatePtr inherited = m_pkParent ? m_pkParent->ComputePropertyStateFromRoot()
                                              : NiPropertyStatePtr(new NiPropertyState());
    UpdatePropertiesDownward(inherited);
}

void NiAVObject::RefreshEffectState()
{
    // Without a parent the inherited effect state is null, whereas RefreshPropertyState starts
    // from an empty state object.
    NiDynamicEffectStatePtr inherited = m_pkParent ? m_pkParent->ComputeEffectStateFromRoot() : nullptr;
    UpdateEffectsDownward(inherited);
}
