#include "SceneTestClasses.h"

#include "engine/main/scene/NiAmbientLight.h"
#include "engine/main/scene/NiCamera.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiDefaultAVObjectPalette.h"
#include "engine/main/scene/NiDirectionalLight.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiPointLight.h"
#include "engine/main/scene/NiSpotLight.h"
#include "engine/main/object/NifStream.h"

namespace test {

NI_IMPLEMENT_RTTI(TestLeaf, NiAVObject);
NI_IMPLEMENT_RTTI(TestMoveController, NiTimeController);
NI_IMPLEMENT_RTTI(TestCollisionObject, NiCollisionObject);
NI_IMPLEMENT_RTTI(TestProjectedEffect, NiDynamicEffect);

TestLeaf::TestLeaf(const char* name, const NiBound& modelBound) : m_kModelBound(modelBound)
{
    SetName(name);
}

void TestLeaf::UpdateWorldBound()
{
    WorldBound().Transform(m_kModelBound, GetWorldTransform());
}

void TestLeaf::UpdatePropertiesDownward(NiPropertyState* state)
{
    m_spPropertyState = PushLocalProperties(state, true);
}

// Kept exactly as received; unlike the property state, nothing of the leaf's own is added.
void TestLeaf::UpdateEffectsDownward(NiDynamicEffectState* state)
{
    m_spEffectState = state;
}

// Records the call without changing the leaf, and drops the side flag.
void TestLeaf::ApplyTransform(const NiMat3& rotation, const NiPoint3& translation, bool)
{
    m_kApplied.emplace_back(rotation, translation);
}

NiObject* TestLeaf::CreateClone(NiCloneContext& context)
{
    auto* copy = new TestLeaf();
    CopyMembers(copy, context);
    copy->m_kModelBound = m_kModelBound;
    return copy;
}

// Centre, then radius, right after the base part: the order SaveToStream writes.
void TestLeaf::LoadFromStream(NifStream& stream)
{
    NiAVObject::LoadFromStream(stream);
    NiPoint3 center;
    center.LoadBinary(stream);
    float radius = 0.0f;
    stream.Read(radius);
    m_kModelBound.SetCenterAndRadius(center, radius);
}

void TestLeaf::SaveToStream(NifStream& stream)
{
    NiAVObject::SaveToStream(stream);
    m_kModelBound.GetCenter().SaveBinary(stream);
    stream.Write(m_kModelBound.GetRadius());
}

bool TestLeaf::IsEqualTo(const NiObject* other) const
{
    return NiAVObject::IsEqualTo(other) && static_cast<const TestLeaf*>(other)->m_kModelBound == m_kModelBound;
}

// The position is computed from the start each time, so repeated updates do not add up: start (1,
// 0, 0) and velocity (2, 0, 0) at time 3 give (7, 0, 0). A target that is not a scene object is
// left alone.
void TestMoveController::Update(float time)
{
    if (auto* target = NiTypeCastTo<NiAVObject>(GetTarget())) {
        target->SetTranslate(m_kStart + m_kVelocity * time);
    }
}

bool TestMoveController::AcceptsTarget(NiObjectNET* target) const
{
    return NiIsKindOf(NiAVObject::ms_kRTTI, target);
}

void TestCollisionObject::ConvertForVersion(uint32_t fileVersion, uint32_t flag)
{
    m_kConversions.emplace_back(fileVersion, flag);
}

NiObject* TestCollisionObject::CreateClone(NiCloneContext& context)
{
    auto* copy = new TestCollisionObject();
    CopyMembers(copy, context);
    return copy;
}

TestProjectedEffect::TestProjectedEffect(uint32_t textureType) : m_uiTextureType(textureType)
{
    SetEffectType(TEXTURE_EFFECT);
}

void TestCullingProcess::Process(NiAVObject* object)
{
    // Recorded before the radius test, so objects that are then culled appear in the list as well.
    m_kProcessed.push_back(object);
    if (object->GetWorldBound().GetRadius() != 0.0f) {
        object->OnVisible(*this);
    }
}

// The move controller and the projected effect are absent because they declare only RTTI, not
// streaming.
void RegisterSceneTestClasses()
{
    NifStream::RegisterStreamableClass("NiNode", NiNode::CreateObject);
    NifStream::RegisterStreamableClass("NiAmbientLight", NiAmbientLight::CreateObject);
    NifStream::RegisterStreamableClass("NiDirectionalLight", NiDirectionalLight::CreateObject);
    NifStream::RegisterStreamableClass("NiPointLight", NiPointLight::CreateObject);
    NifStream::RegisterStreamableClass("NiSpotLight", NiSpotLight::CreateObject);
    NifStream::RegisterStreamableClass("NiCamera", NiCamera::CreateObject);
    NifStream::RegisterStreamableClass("NiDefaultAVObjectPalette", NiDefaultAVObjectPalette::CreateObject);
    NifStream::RegisterStreamableClass("TestLeaf", TestLeaf::CreateObject);
    NifStream::RegisterStreamableClass("TestCollisionObject", TestCollisionObject::CreateObject);
}

} // namespace test
