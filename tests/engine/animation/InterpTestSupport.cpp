/*
 * Gives the abstract animation classes small concrete forms whose results can be read back as
 * plain fields, and moves object graphs through NIF buffers in memory. A controller's Update first
 * asks its base whether to run, then evaluates its interpolator or key array at GetLastScaledTime
 * and stores the float. Streamed classes are created by name while loading, so
 * RegisterInterpTestClasses has to run before LoadNif or RoundTrip meets one of them.
 */
#include "InterpTestSupport.h"

#include "engine/animation/keys/FloatKey.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NiFloatExtraData.h"
#include "engine/system/EngineStartup.h"

namespace test {

NI_IMPLEMENT_RTTI(TestFloatTarget, NiObjectNET);
NI_IMPLEMENT_RTTI(TestProbeInterpolator, NiInterpolator);
NI_IMPLEMENT_RTTI(TestFloatController, NiFloatInterpController);
NI_IMPLEMENT_RTTI(TestExtraDataController, NiExtraDataController);
NI_IMPLEMENT_RTTI(TestFloatKeyController, NiFloatController);
NI_IMPLEMENT_RTTI(TestTextKeyHolder, NiObject);

// TestProbeInterpolator is left out because it declares RTTI only and has no CreateObject to
// register; it can be cloned but not created by name from a stream.
void RegisterInterpTestClasses()
{
    NifStream::RegisterStreamableClass("TestFloatTarget", TestFloatTarget::CreateObject);
    NifStream::RegisterStreamableClass("TestFloatController", TestFloatController::CreateObject);
    NifStream::RegisterStreamableClass("TestExtraDataController", TestExtraDataController::CreateObject);
    NifStream::RegisterStreamableClass("TestFloatKeyController", TestFloatKeyController::CreateObject);
    NifStream::RegisterStreamableClass("TestTextKeyHolder", TestTextKeyHolder::CreateObject);
}

// --- TestFloatTarget ---

NiObject* TestFloatTarget::CreateClone(NiCloneContext& context)
{
    auto* copy = new TestFloatTarget();
    CopyMembers(copy, context);
    // Fields declared by this class are copied by hand. m_uiWrites is not, so a clone starts at 0
    // and counts only its own writes.
    copy->m_fValue = m_fValue;
    return copy;
}

void TestFloatTarget::LoadFromStream(NifStream& stream)
{
    NiObjectNET::LoadFromStream(stream);
    // Must read in the order SaveToStream writes. The write count is not streamed, so a reloaded
    // target starts at 0.
    stream.Read(m_fValue);
}

void TestFloatTarget::SaveToStream(NifStream& stream)
{
    NiObjectNET::SaveToStream(stream);
    stream.Write(m_fValue);
}

// --- TestProbeInterpolator ---

bool TestProbeInterpolator::UpdateFloat(float time, NiObjectNET*, float& value)
{
    // Recorded before the validity check, so a request that gets no answer still shows up in
    // m_kTimes. On false, value keeps what the caller put there.
    m_kTimes.push_back(time);
    if (!m_bValid) {
        return false;
    }
    value = m_fValue;
    return true;
}

bool TestProbeInterpolator::SupportsFloat() const
{
    return true;
}

bool TestProbeInterpolator::NeedsUpdateEveryFrame() const
{
    return m_bEveryFrame;
}

NiObject* TestProbeInterpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new TestProbeInterpolator(m_fValue);
    CopyMembers(copy, context);
    // The recorded times are not carried over: the clone begins with an empty m_kTimes and lists
    // only requests made to itself.
    copy->m_bValid = m_bValid;
    copy->m_bEveryFrame = m_bEveryFrame;
    return copy;
}

// --- TestFloatController ---

void TestFloatController::Update(float time)
{
    // Has to come before GetLastScaledTime is used below. When it answers false, the interpolator
    // is not asked and the target is not written.
    if (!BeginInterpolatedUpdate(time)) {
        return;
    }
    float value = 0.0f;
    // The interpolator is asked at the scaled time, not at the raw argument. If it has no value,
    // both the target's float and its write count stay as they were.
    if (m_spInterpolator->UpdateFloat(GetLastScaledTime(), GetTarget(), value)) {
        if (auto* target = NiTypeCastTo<TestFloatTarget>(GetTarget())) {
            target->m_fValue = value;
            ++target->m_uiWrites;
        }
    }
}

bool TestFloatController::AcceptsInterpTarget(NiObjectNET* target) const
{
    return NiIsKindOf(TestFloatTarget::ms_kRTTI, target);
}

void TestFloatController::ReadTargetValue(float& value) const
{
    const auto* target = NiTypeCastTo<TestFloatTarget>(GetTarget());
    // The output is assigned on both paths, so the caller never sees a stale value.
    value = target ? target->m_fValue : 0.0f;
}

NiObject* TestFloatController::CreateClone(NiCloneContext& context)
{
    auto* copy = new TestFloatController();
    CopyMembers(copy, context);
    return copy;
}

// --- TestExtraDataController ---

void TestExtraDataController::Update(float time)
{
    if (!BeginInterpolatedUpdate(time)) {
        return;
    }
    float value = 0.0f;
    if (m_spInterpolator->UpdateFloat(GetLastScaledTime(), GetTarget(), value)) {
        // The interpolator receives the target, but the result goes to the extra data. Extra data
        // of another class is skipped without a write.
        if (auto* extraData = NiTypeCastTo<NiFloatExtraData>(GetExtraData())) {
            extraData->SetValue(value);
        }
    }
}

NiInterpolator* TestExtraDataController::MakePoseInterpolator(uint16_t)
{
    return nullptr;
}

void TestExtraDataController::MatchPoseToTarget(NiInterpolator*, uint16_t)
{
}

NiBlendInterpolator* TestExtraDataController::MakeBlendInterpolator(uint16_t, bool, bool, float, uint8_t)
{
    return nullptr;
}

bool TestExtraDataController::AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t) const
{
    // Null is refused before the call, and the index plays no part, so the answer is the same for
    // every slot.
    return interpolator && interpolator->SupportsFloat();
}

NiObject* TestExtraDataController::CreateClone(NiCloneContext& context)
{
    auto* copy = new TestExtraDataController();
    CopyMembers(copy, context);
    return copy;
}

// --- TestFloatKeyController ---

void TestFloatKeyController::Update(float time)
{
    // Without a target the short circuit returns before SkipUpdate is called, and m_fLastValue
    // keeps its previous result.
    if (!GetTarget() || SkipUpdate(time)) {
        return;
    }
    uint32_t count = 0;
    AnimKeyType type = AnimKeyType::None;
    uint8_t stride = 0;
    const AnimKey* keys = KeyArrayView(count, type, stride);
    // The stride goes along because the record size depends on the key type. m_uiLastIdx is the
    // search hint that GetLastKeyIndex exposes.
    m_fLastValue = FloatKey::KeyValueAtWithHint(GetLastScaledTime(), keys, type, count, m_uiLastIdx, stride);
}

bool TestFloatKeyController::AcceptsTarget(NiObjectNET* target) const
{
    return target != nullptr;
}

NiObject* TestFloatKeyController::CreateClone(NiCloneContext& context)
{
    auto* copy = new TestFloatKeyController();
    CopyMembers(copy, context);
    return copy;
}

// --- TestTextKeyHolder ---

void TestTextKeyHolder::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    uint32_t count = 0;
    // The count is checked before the resize, so a rejected one leaves m_kKeys as it was.
    if (!stream.ReadCount(count, 8)) {  // time and at least a 4-byte text field each
        return;
    }
    m_kKeys.resize(count);
    for (NiTextKey& key : m_kKeys) {
        key.LoadTextKey(stream);
    }
}

bool TestTextKeyHolder::RegisterForSave(NifStream& stream)
{
    // The key texts are registered only when the base accepts the object; otherwise its answer is
    // passed on unchanged.
    if (!NiObject::RegisterForSave(stream)) {
        return false;
    }
    for (const NiTextKey& key : m_kKeys) {
        key.RegisterTextForSave(stream);
    }
    return true;
}

void TestTextKeyHolder::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    // Written even when there are no keys, since LoadFromStream expects a count in every case.
    stream.Write(static_cast<uint32_t>(m_kKeys.size()));
    for (const NiTextKey& key : m_kKeys) {
        key.SaveTextKey(stream);
    }
}

// --- key records ---

BoolKey MakeBoolKey(float time, bool value)
{
    BoolKey key;
    key.m_fTime = time;
    key.m_bValue = value;
    return key;
}

ColorKey MakeColorKey(float time, const NiColorRGBA& value)
{
    ColorKey key;
    key.m_fTime = time;
    key.m_kColor = value;
    return key;
}

// --- NIF files in memory ---

std::vector<uint8_t> SaveNif(std::initializer_list<NiObject*> tops)
{
    NifStream saver;
    for (NiObject* top : tops) {
        saver.InsertTopObject(top);
    }
    char* buffer = nullptr;
    uint32_t size = 0;
    std::vector<uint8_t> bytes;
    // A failed save leaves bytes empty, which is how callers recognise it.
    if (saver.SaveBuffer(buffer, size)) {
        bytes.assign(buffer, buffer + size);
    }
    // The bytes have been copied by now, so the returned vector does not depend on the stream's
    // buffer.
    NiMemFree(buffer);
    return bytes;
}

bool LoadNif(NifStream& stream, const std::vector<uint8_t>& bytes)
{
    return stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

NiObjectPtr RoundTrip(NiObject* object)
{
    NifStream stream;
    if (!LoadNif(stream, SaveNif({object}))) {
        return nullptr;
    }
    // The smart pointer takes its reference before the local stream is destroyed, which keeps the
    // object alive for the caller.
    return stream.GetTopObjectAt(0);
}

std::vector<std::string> TakeDebugLines(NiDebugStringList& list)
{
    std::vector<std::string> lines;
    for (unsigned int i = 0; i < list.GetSize(); ++i) {
        // A null entry gets a visible placeholder because a std::string must not be built from a
        // null pointer.
        lines.emplace_back(list.GetAt(i) ? list.GetAt(i) : "<null>");
    }
    // Only after the copies are made, since this frees the texts the list points to.
    FreeDebugStrings(list);
    return lines;
}

std::vector<std::string> DebugLines(const NiObject* object)
{
    NiDebugStringList list;
    object->CollectDebugStrings(list);
    return TakeDebugLines(list);
}

} // namespace test
