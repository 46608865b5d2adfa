// NiNode: the recursive update passes, bound merging, selective-update flags and the property and
// effect states handed to the children.
#include "engine/main/scene/NiNode.h"

#include "engine/main/scene/NiDynamicEffect.h"
#include "engine/main/scene/NiDynamicEffectState.h"

// --- bounds ----------------------------------------------------------------------------------------

void NiNode::MergeChildBound(const NiAVObject* child)
{
    const NiBound& bound = child->GetWorldBound();
    if (bound.GetRadius() == 0.0f) {
        return;  // no extent: contributes nothing
    }
    NiBound& own = WorldBound();
    // Radius 0 marks a bound that is still empty. Its centre is stale, so the first real child
    // replaces the bound instead of merging with it. Callers must therefore reset the radius
    // before their loop.
    if (own.GetRadius() == 0.0f) {
        own = bound;
    } else {
        own.Merge(bound);
    }
}

void NiNode::MergeChildBounds()
{
    // Only the radius is reset. If no child contributes, the old centre stays and the radius of 0
    // tells readers to ignore it.
    WorldBound().SetRadius(0.0f);
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (const NiAVObject* child = m_kChildren.GetAt(i)) {
            MergeChildBound(child);
        }
    }
}

void NiNode::UpdateWorldBound()
{
    MergeChildBounds();
}

void NiNode::PropagateBoundUp()
{
    // This node comes first, because the parent merges this node's world bound. Siblings are not
    // recomputed; their present bounds are used.
    UpdateWorldBound();
    if (NiNode* parent = GetParent()) {
        parent->PropagateBoundUp();
    }
}

void NiNode::UpdateModelBound()
{
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->UpdateModelBound();
        }
    }
    NiTransform inverse;
    // The world bound is taken back through the inverse world transform, so both must be current.
    // With a translation of (10,0,0) and no rotation or scale, a world centre of (12,0,0) becomes
    // (2,0,0) and the radius is unchanged. UpdateSubtreeRigid applies the opposite step.
    GetWorldTransform().Invert(inverse);
    m_kModelBound.Transform(GetWorldBound(), inverse);
}

// --- passes ----------------------------------------------------------------------------------------

void NiNode::UpdateSubtree(float time, bool runControllers)
{
    // Controllers run first because they may change the local transform that UpdateWorldData uses.
    // The children follow, since their world data builds on this node's.
    if (runControllers) {
        RunControllers(time, true);
    }
    UpdateWorldData();
    // Each child's bound is merged as soon as it is fresh; UpdateWorldBound is not needed.
    WorldBound().SetRadius(0.0f);
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->UpdateSubtree(time, runControllers);
            MergeChildBound(child);
        }
    }
}

void NiNode::UpdateSubtreeSelected(float time)
{
    RunControllers(time, GetSelectiveUpdatePropertyControllers());
    // Without this flag the world transform is taken to be still valid and is not recomputed.
    if (GetSelectiveUpdateTransforms()) {
        UpdateWorldData();
    }
    WorldBound().SetRadius(0.0f);
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        NiAVObject* child = m_kChildren.GetAt(i);
        if (!child) {
            continue;
        }
        child->UpdateSelectedByFlags(time);
        // The child is merged even if its flags made it skip the update: the reset above dropped
        // its earlier share of the bound.
        MergeChildBound(child);
    }
}

void NiNode::UpdateSubtreeRigid(float time)
{
    RunControllers(time, GetSelectiveUpdatePropertyControllers());
    // When the transforms are not selected, the world bound stays as it was. Otherwise it comes
    // from the model bound, so UpdateModelBound must have run since the contents last changed
    // shape.
    if (GetSelectiveUpdateTransforms()) {
        UpdateWorldData();
        // Nothing below moves relative to this node: its bound moves with it.
        WorldBound().Transform(m_kModelBound, GetWorldTransform());
    }
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        NiAVObject* child = m_kChildren.GetAt(i);
        // The children's bounds are not merged here, so their order and results do not affect this
        // node's bound.
        if (child && child->GetSelectiveUpdate()) {
            child->UpdateSubtreeRigid(time);
        }
    }
}

void NiNode::SetSelectiveUpdateFlags(bool& selectiveUpdate, bool selectiveTransforms, bool& rigid)
{
    const bool ownTransform = HasTransformController();
    // Movement is inherited: once a node is marked as moving, every child receives true and must
    // refresh its world transform too.
    const bool transforms = selectiveTransforms || ownTransform || GetSelectiveUpdateTransformsOverride();
    selectiveUpdate = transforms;
    rigid = true;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        NiAVObject* child = m_kChildren.GetAt(i);
        if (!child) {
            continue;
        }
        bool childSelected = false;
        bool childRigid = true;
        child->SetSelectiveUpdateFlags(childSelected, transforms, childRigid);
        if (childSelected) {
            selectiveUpdate = true;
        }
        if (!childRigid) {
            rigid = false;
        }
    }
    const bool propertyControllers = HasPropertyControllers();
    // A controller of any kind selects the node for updates, but does not by itself turn on the
    // transform flag.
    if (propertyControllers || GetControllers()) {
        selectiveUpdate = true;
    }
    SetBit(SELECTIVE_UPDATE_MASK, selectiveUpdate);
    SetBit(SELECTIVE_XFORMS_MASK, transforms);
    SetBit(SELECTIVE_PROP_CONTROLLER_MASK, propertyControllers);
    // The bit is stored before the node's own movement is counted. A node with a transform
    // controller over still children keeps its own bit set but reports false, which clears the bit
    // of its parent.
    SetBit(SELECTIVE_RIGID_MASK, rigid);
    // A node that moves itself is rigid inside but not relative to its parent. (Unlike a leaf, the
    // forced-transforms bit does not make it non-rigid.)
    if (ownTransform) {
        rigid = false;
    }
}

// --- render state ----------------------------------------------------------------------------------

void NiNode::UpdatePropertiesDownward(NiPropertyState* state)
{
    // The counted reference keeps the state alive until the last child has been visited, and all
    // children receive the same one.
    NiPropertyStatePtr local = PushLocalProperties(state, true);
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->UpdatePropertiesDownward(local);
        }
    }
}

NiDynamicEffectStatePtr NiNode::PushLocalEffects(NiDynamicEffectState* parentState, bool copyOnChange)
{
    NiDynamicEffectStatePtr result = parentState;
    bool copied = false;
    if (parentState) {
        // Effects that do not reach this subtree leave the state (a copy, made once).
        parentState->ForEachEffect([&](NiDynamicEffect* effect) {
            // The loop walks parentState, so removals go to the copy and cannot disturb the walk.
            // With L1 and L2 inherited, L1 not reaching this node and L3 listed here, the result
            // is L2 and L3.
            if (effect && effect->IsUnaffectedNode(this)) {
                if (!copied) {
                    result = parentState->Copy();
                    copied = true;
                }
                result->RemoveEffect(effect);
            }
        });
    }
    // With no effects here and none removed, the parent state itself is returned and shared; a
    // null parent state stays null.
    if (!m_kEffectList.IsEmpty()) {
        if (!result) {
            // Once a copy exists it must not be made again: a second one, taken from parentState,
            // would bring the removed effects back.
            result = new NiDynamicEffectState();
        } else if (!copied && copyOnChange) {
            result = parentState->Copy();
        }
        for (NiTListIterator pos = m_kEffectList.GetHeadPos(); pos;) {
            result->AddEffect(m_kEffectList.GetNext(pos));
        }
    }
    return result;
}

NiDynamicEffectStatePtr NiNode::ComputeEffectStateFromRoot()
{
    // The recursion reaches the root first, then each node applies its effects on the way down.
    // The state was created during this walk, so adding to it in place changes nobody else's.
    NiDynamicEffectStatePtr inherited = GetParent() ? GetParent()->ComputeEffectStateFromRoot() : nullptr;
    return PushLocalEffects(inherited, false);
}

void NiNode::UpdateEffectsDownward(NiDynamicEffectState* state)
{
    // The incoming state is also handed to this node's siblings, so local changes must go into a
    // copy.
    NiDynamicEffectStatePtr local = PushLocalEffects(state, true);
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->UpdateEffectsDownward(local);
        }
    }
}
