// NiAVObject: construction, parent link, properties, collision object and the empty defaults of the
// virtual operations. The update passes are in NiAVObject_update.cpp; stream, equality, debug
// listing and cloning in NiAVObject_stream.cpp.
#include "engine/main/scene/NiAVObject.h"

#include "engine/main/scene/NiCollisionObject.h"
#include "engine/main/render/NiCullingProcess.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/render/NiRenderer.h"

NI_IMPLEMENT_RTTI(NiAVObject, NiObjectNET);

NiAVObject::NiAVObject() = default;

NiAVObject::~NiAVObject()
{
    RemoveAllProperties();
    // The back pointer is cleared only while it names this object; a collision object that has
    // since moved to another scene object keeps its link there.
    if (m_spCollisionObject && m_spCollisionObject->m_pkSceneObject == this) {
        m_spCollisionObject->m_pkSceneObject = nullptr;  // it may be held elsewhere
    }
    m_spCollisionObject = nullptr;
}

// --- scene links -----------------------------------------------------------------------------------

void NiAVObject::SetParentNode(NiNode* parent)
{
    // Without a reference held by the caller, the detach could release the last one, and the write
    // to m_pkParent below would touch a destroyed object. Passing the present parent still
    // detaches first; entering the new parent's child list is left to the caller.
    if (m_pkParent) {
        // The reference handed back goes at once: callers that move a child hold it themselves.
        m_pkParent->DetachChild(this);
    }
    m_pkParent = parent;
}

void NiAVObject::Cull(NiCullingProcess& culler)
{
    if (!GetAppCulled()) {
        culler.Process(this);
    }
}

// --- properties ------------------------------------------------------------------------------------

void NiAVObject::AddProperty(NiProperty* property)
{
    // Adding A and then B gives the list B, A, so GetPropertyByType finds B when both have the
    // same type.
    m_kPropertyList.AddHead(property);
}

NiProperty* NiAVObject::GetPropertyByType(int type) const
{
    for (NiTListIterator pos = m_kPropertyList.GetHeadPos(); pos;) {
        NiProperty* property = m_kPropertyList.GetNext(pos);
        if (property && property->Type() == type) {
            return property;
        }
    }
    return nullptr;
}

NiPropertyPtr NiAVObject::RemovePropertyByType(int type)
{
    // The position is advanced in the loop header, not by GetNext, so that pos still names the
    // matching entry when RemovePos needs it. The counted pointer returned keeps the property
    // alive after the list has let go of it.
    for (NiTListIterator pos = m_kPropertyList.GetHeadPos(); pos; pos = m_kPropertyList.GetNextPos(pos)) {
        NiProperty* property = m_kPropertyList.Get(pos);
        if (property && property->Type() == type) {
            return m_kPropertyList.RemovePos(pos);
        }
    }
    return nullptr;
}

void NiAVObject::RemoveAllProperties()
{
    m_kPropertyList.RemoveAll();
}

bool NiAVObject::HasPropertyControllers() const
{
    for (NiTListIterator pos = m_kPropertyList.GetHeadPos(); pos;) {
        NiProperty* property = m_kPropertyList.GetNext(pos);
        if (property && property->GetControllers()) {
            return true;
        }
    }
    return false;
}

// Looks at the object's own controller chain only; controllers attached to its properties are the
// business of HasPropertyControllers.
bool NiAVObject::HasTransformController() const
{
    for (NiTimeController* controller = GetControllers(); controller; controller = controller->GetNext()) {
        if (controller->AffectsTransform()) {
            return true;
        }
    }
    return false;
}

void NiAVObject::RunControllers(float time, bool withProperties)
{
    // Properties run before the object's own controllers, and those without a controller are
    // skipped.
    if (withProperties) {
        for (NiTListIterator pos = m_kPropertyList.GetHeadPos(); pos;) {
            NiProperty* property = m_kPropertyList.GetNext(pos);
            if (property && property->GetControllers()) {
                property->Update(time);
            }
        }
    }
    // The next link is read after Update returns, so a controller must still be alive and in the
    // chain at that point.
    for (NiTimeController* controller = GetControllers(); controller; controller = controller->GetNext()) {
        controller->Update(time);
    }
}

// --- collision object ------------------------------------------------------------------------------

void NiAVObject::SetCollisionObject(NiCollisionObject* collisionObject)
{
    if (collisionObject == m_spCollisionObject) {
        return;
    }
    // This counted reference keeps the old collision object alive past the assignment, which may
    // drop the last other reference, so its back pointer can still be tested and cleared.
    NiCollisionObjectPtr previous = m_spCollisionObject;
    m_spCollisionObject = collisionObject;
    if (previous && previous->m_pkSceneObject == this) {
        previous->m_pkSceneObject = nullptr;  // no longer ours; it must not point back
    }
    // The member is already set when SetSceneGraphObject runs, so the callee finds this object
    // holding it. A null argument simply leaves the object without a collision object.
    if (collisionObject && collisionObject->GetSceneGraphObject() != this) {
        collisionObject->SetSceneGraphObject(this);
    }
}

// --- defaults of the virtual operations ------------------------------------------------------------

void NiAVObject::RunAllControllers(float time)
{
    RunControllers(time, true);
}

void NiAVObject::UpdateModelBound()
{
}

// Empty here, so a call that reaches a class without its own override leaves the local transform
// as it was.
void NiAVObject::ApplyTransform(const NiMat3&, const NiPoint3&, bool)
{
}

void NiAVObject::SetMaterialNeedsUpdate(bool)
{
}

void NiAVObject::SetDefaultMaterialNeedsUpdateFlag(bool)
{
}

NiAVObject* NiAVObject::FindByName(const NiSharedString& name)
{
    // Without this test a null handle would match an object that has no name.
    if (name.IsNull()) {
        return nullptr;
    }
    return GetName() == name ? this : nullptr;
}

void NiAVObject::UpdatePropertiesDownward(NiPropertyState*)
{
}

void NiAVObject::UpdateEffectsDownward(NiDynamicEffectState*)
{
}

void NiAVObject::UpdateWorldBound()
{
}

void NiAVObject::OnVisible(NiCullingProcess&)
{
}

void NiAVObject::PurgeRendererData(NiRenderer* renderer)
{
    if (!renderer) {
        return;
    }
    // With several material properties only the one nearest the head is purged, because
    // GetPropertyByType stops at the first match.
    if (auto* material = NiTypeCastTo<NiMaterialProperty>(GetPropertyByType(NiProperty::TYPE_MATERIAL))) {
        renderer->PurgeMaterial(material);
    }
}
