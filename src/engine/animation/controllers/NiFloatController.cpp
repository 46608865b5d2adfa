/*
 * Gives controllers that own a float key block, not an interpolator, their storage, streaming,
 * comparison and copying. The block is streamed as a single link: loading notes the link,
 * resolving checks its type and stores the pointer, and saving registers the block before writing
 * the link. A missing block is a valid state that the methods here allow for.
 */
#include "engine/animation/controllers/NiFloatController.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiFloatController, NiTimeController);

NiFloatController::~NiFloatController() = default;

void NiFloatController::SetFloatData(NiFloatData* data)
{
    m_spFloatData = data;
    // The index points into the previous key array and may lie past the end of a shorter new one,
    // so the search hint starts over.
    m_uiLastIdx = 0;
}

AnimKey* NiFloatController::KeyArrayView(uint32_t& count, AnimKeyType& type, uint8_t& stride) const
{
    // The three outputs are filled here as well, so a caller that loops over the count sees an
    // empty track and need not test for data first.
    if (!m_spFloatData) {
        count = 0;
        type = AnimKeyType::None;
        stride = 0;
        return nullptr;
    }
    return m_spFloatData->KeyArrayView(count, type, stride);
}

void NiFloatController::LoadFromStream(NifStream& stream)
{
    NiTimeController::LoadFromStream(stream);
    stream.ReadLinkId();
}

void NiFloatController::ResolveLinks(NifStream& stream)
{
    NiTimeController::ResolveLinks(stream);
    NiObject* data = stream.GetNextLinkedObject();
    // Null passes and leaves the controller without data. An object of another type stops the load
    // with an error before the static_cast can misread it.
    if (data && !NiIsKindOf(NiFloatData::ms_kRTTI, data)) {
        stream.SetReadError("a float controller's data link names an object that is not float data.");
        return;
    }
    m_spFloatData = static_cast<NiFloatData*>(data);
}

bool NiFloatController::RegisterForSave(NifStream& stream)
{
    if (!NiTimeController::RegisterForSave(stream)) {
        return false;
    }
    if (m_spFloatData) {
        m_spFloatData->RegisterForSave(stream);
    }
    return true;
}

void NiFloatController::SaveToStream(NifStream& stream)
{
    NiTimeController::SaveToStream(stream);
    stream.WriteLinkId(m_spFloatData);
}

bool NiFloatController::IsEqualTo(const NiObject* other) const
{
    if (!NiTimeController::IsEqualTo(other)) {
        return false;
    }
    const auto* controller = NiTypeCastTo<NiFloatController>(const_cast<NiObject*>(other));
    if (!controller) {
        return false;
    }
    if (!m_spFloatData || !controller->m_spFloatData) {
        // Reached when at least one side has no data, so the result is true only if both lack it.
        return !m_spFloatData && !controller->m_spFloatData;
    }
    return m_spFloatData->IsEqualTo(controller->m_spFloatData);
}

void NiFloatController::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiTimeController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}

void NiFloatController::CopyMembers(NiFloatController* copy, NiCloneContext& context)
{
    NiTimeController::CopyMembers(copy, context);
    if (m_spFloatData) {
        // The block's own CreateClone supplies the copy's pointer. A controller without data
        // leaves the copy's pointer null, and the copy's search index stays at its initial 0.
        copy->m_spFloatData = static_cast<NiFloatData*>(m_spFloatData->CreateClone(context));
    }
}
