/*
 * Moves a scene object along a path by evaluating a PathAnimation at the controller's time and
 * writing the result straight into the object's local transform. Apart from that update, the class
 * mostly forwards: cloning, streaming and comparison run the base controller's part first and then
 * the path's. Loading and saving must keep that same order so that the data lines up.
 */
#include "engine/animation/controllers/NiPathController.h"

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiPathController, NiTimeController);

NiPathController::~NiPathController() = default;

void NiPathController::Update(float time)
{
    // Without keys the test stops here and SkipUpdate is not called.
    if (!m_kPath.HasKeys() || SkipUpdate(time)) {
        return;
    }
    auto* target = NiTypeCastTo<NiAVObject>(GetTarget());
    if (!target) {
        return;
    }
    const float scaledTime = GetComputeScaledTime() ? GetLastScaledTime() : time;
    PathAnimation::Result result;
    // A failed evaluation leaves the target's transform untouched.
    if (!m_kPath.Evaluate(scaledTime, result)) {
        return;
    }
    // Without a frame the target keeps its current rotation; the translation is written either
    // way.
    if (result.m_bHasFrame) {
        target->SetRotate(result.m_kFrame);
    }
    target->SetTranslate(result.m_kPosition);
}

bool NiPathController::AcceptsTarget(NiObjectNET* target) const
{
    return NiIsKindOf(NiAVObject::ms_kRTTI, target);
}

bool NiPathController::AffectsTransform() const
{
    return true;
}

NiObject* NiPathController::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPathController();
    CopyMembers(copy, context);
    m_kPath.CopyTo(copy->m_kPath);
    return copy;
}

void NiPathController::LoadFromStream(NifStream& stream)
{
    NiTimeController::LoadFromStream(stream);
    m_kPath.Load(stream);
}

void NiPathController::ResolveLinks(NifStream& stream)
{
    NiTimeController::ResolveLinks(stream);
    m_kPath.ResolveLinks(stream);
}

bool NiPathController::RegisterForSave(NifStream& stream)
{
    // When the base returns false, the path registers nothing and the result is passed on.
    if (!NiTimeController::RegisterForSave(stream)) {
        return false;
    }
    m_kPath.RegisterForSave(stream);
    return true;
}

void NiPathController::SaveToStream(NifStream& stream)
{
    NiTimeController::SaveToStream(stream);
    m_kPath.Save(stream);
}

bool NiPathController::IsEqualTo(const NiObject* other) const
{
    // The type test must precede the static_cast below, which does no checking of its own.
    if (!NiTimeController::IsEqualTo(other) || !NiIsKindOf(ms_kRTTI, other)) {
        return false;
    }
    return m_kPath.IsEqualTo(static_cast<const NiPathController*>(other)->m_kPath);
}

void NiPathController::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiTimeController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
