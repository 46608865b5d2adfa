/*
 * Turns a float track into a choice of texture. Update samples the interpolator, converts the
 * number to an index inside the list, records it as the current image and lets ApplyImage put that
 * texture into the map named by the slot. ReadTargetValue reports the recorded image, so a pose is
 * taken from the last one chosen. Old files carry timing instead of an interpolator, and the
 * loader builds step keys from it; the texture list is filled later, when links are resolved.
 */
#include "engine/animation/controllers/NiFlipController.h"

#include "engine/animation/keys/AnimKeyOps.h"
#include "engine/animation/keys/FloatKey.h"
#include "engine/animation/interpolators/NiBlendFloatInterpolator.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

#include <cstdio>

NI_IMPLEMENT_RTTI(NiFlipController, NiFloatInterpController);

NiFlipController::NiFlipController() : m_kTextures(1, 1)
{
}

NiFlipController::~NiFlipController() = default;

void NiFlipController::SetTextureSlot(uint32_t slot)
{
    m_uiTextureSlot = slot;
    // The cached key is the text of the old slot; releasing it makes GetControllerKey build a new
    // one on the next request.
    m_kControllerKey.Release();
}

NiTexture* NiFlipController::GetTextureAt(uint32_t index) const
{
    return index < m_kTextures.GetSize() ? m_kTextures.Get(index) : nullptr;
}

bool NiFlipController::PutTexture(NiTexture* texture, uint32_t index)
{
    // The last index let through is 65534, so the size index + 1 asked for below is at most 65535
    // and still fits the list's 16-bit count.
    if (index >= MAX_TEXTURES) {
        return false;
    }
    // The allocated size is compared, not the used size: storage already there is reused, and the
    // list is resized only when the index lies beyond it.
    if (index >= m_kTextures.GetAllocatedSize()) {
        m_kTextures.SetSize(index + 1);
    }
    m_kTextures.SetAt(index, texture);
    return true;
}

void NiFlipController::Update(float time)
{
    if (!BeginInterpolatedUpdate(time)) {
        return;
    }
    float value = 0.0f;
    if (!m_spInterpolator->UpdateFloat(GetLastScaledTime(), GetTarget(), value)) {
        return;
    }
    const uint32_t count = m_kTextures.GetSize();
    // Leaves before the clamp below, where count - 1 would wrap around for an empty list.
    if (count == 0) {
        return;
    }
    // Truncated toward zero, then read as unsigned: a negative image past -1 lands above the list.
    uint32_t image = static_cast<uint32_t>(static_cast<int64_t>(value + 0.01f));
    // The added 0.01 keeps a sample just under a whole number from showing the previous image.
    // With 4 textures, 1.995 becomes 2.005 and picks image 2, 1.5 picks image 1, and 7.0 is held
    // to image 3.
    if (image >= count) {
        image = count - 1;
    }
    // Recorded before the target is looked at, so the number advances even when there is no
    // texturing property to change.
    m_uiCurrentImage = image;
    if (auto* property = NiTypeCastTo<NiTexturingProperty>(GetTarget())) {
        ApplyImage(*property, image);
    }
}

void NiFlipController::ApplyImage(NiTexturingProperty& property, uint32_t image) const
{
    // Needs an image below the list size, which the caller's clamp ensures. An empty list entry
    // gives null, and that null is still set on the map.
    NiTexture* texture = m_kTextures.Get(image);
    if (m_uiTextureSlot < property.GetMapCount()) {
        if (NiTexturingProperty::Map* map = property.GetMap(m_uiTextureSlot)) {
            map->SetTexture(texture);
            return;
        }
    }
    // Slot 1026 gives shader map 2. Slot 3 without a base map arrives here too: 3 - 1024 wraps to
    // 4294966275, which fails the count test, so nothing changes.
    const uint32_t shaderIndex = m_uiTextureSlot - SHADER_MAP_SLOT_BASE;  // wraps past the range below 1024
    if (shaderIndex < property.GetShaderMapCount()) {
        if (NiTexturingProperty::ShaderMap* map = property.GetShaderMap(shaderIndex)) {
            map->SetTexture(texture);
        }
    }
}

const char* NiFlipController::GetControllerKey() const
{
    if (m_kControllerKey.IsNull()) {
        // A signed 32-bit number takes at most 11 characters with its sign, so 15 bytes hold it
        // and the terminator.
        char text[15];
        std::snprintf(text, sizeof(text), "%d", static_cast<int>(m_uiTextureSlot));
        m_kControllerKey = text;
    }
    return m_kControllerKey.CStr();
}

NiBlendInterpolator* NiFlipController::MakeBlendInterpolator(uint16_t, bool managerControlled, bool,
                                                             float weightThreshold, uint8_t arraySize)
{
    auto* blend = new NiBlendFloatInterpolator(managerControlled, weightThreshold, arraySize);
    // Averaging inputs that ask for images 1 and 5 would show image 3, which neither of them
    // wants.
    blend->SetOnlyUseHighestWeight(true);
    return blend;
}

bool NiFlipController::AcceptsInterpTarget(NiObjectNET* target) const
{
    return NiIsKindOf(NiTexturingProperty::ms_kRTTI, target);
}

void NiFlipController::ReadTargetValue(float& value) const
{
    // This is the index after clamping, not the raw sample, and it is 0 until an update has chosen
    // an image.
    value = static_cast<float>(m_uiCurrentImage);
}

NiObject* NiFlipController::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiFlipController();
    CopyMembers(copy, context);
    copy->m_uiTextureSlot = m_uiTextureSlot;
    const uint32_t count = m_kTextures.GetSize();
    for (uint32_t i = 0; i < count; ++i) {
        // Storing by index keeps empty entries in their places, so image numbers mean the same in
        // the copy. The current image is not carried over and starts at 0.
        copy->PutTexture(m_kTextures.Get(i), i);
    }
    return copy;
}

// With a first time of 2.0, 0.5 per image and 3 images, the keys are 2.0, 2.5 and 3.0 for images
// 0, 1 and 2, then 3.5 for image 2 again. The key range becomes 2.0 to 3.5, so the last image also
// gets its full half second. With no images the data stays without keys, but an interpolator is
// still made.
void NiFlipController::SynthesizeOldKeys(float firstKeyTime, float timePerImage, uint32_t count)
{
    NiPointer<NiFloatData> data(new NiFloatData());
    if (count > 0) {
        const uint32_t keyCount = count + 1;
        AnimKey* keys = AnimKeyOps::CreateKeys(AnimKeyContent::Float, AnimKeyType::Step, keyCount);
        const uint8_t stride = AnimKeyOps::KeySize(AnimKeyContent::Float, AnimKeyType::Step);
        for (uint32_t i = 0; i < keyCount; ++i) {
            // The array is typed as the base AnimKey, so entries are reached by their byte stride;
            // plain indexing would step by the wrong size.
            auto* key = static_cast<FloatKey*>(GetKeyAt(keys, i, stride));
            key->m_fTime = firstKeyTime + static_cast<float>(i) * timePerImage;
            key->SetValue(static_cast<float>(i < count ? i : count - 1));
        }
        SetKeyTimes(firstKeyTime, firstKeyTime + static_cast<float>(count) * timePerImage);
        data->ReplaceKeys(keys, keyCount, AnimKeyType::Step);
    }
    NiPointer<NiFloatInterpolator> interpolator(new NiFloatInterpolator(data));
    interpolator->CollapseConstant();
    m_spInterpolator = interpolator;
}

void NiFlipController::LoadFromStream(NifStream& stream)
{
    NiFloatInterpController::LoadFromStream(stream);
    stream.Read(m_uiTextureSlot);
    const bool old = stream.GetFileVersion() < NIF_VERSION_10_1_0_104;
    float firstKeyTime = 0.0f;
    float timePerImage = 0.0f;
    if (old) {
        stream.Read(firstKeyTime);
        stream.Read(timePerImage);
    }
    uint32_t count = 0;
    if (!stream.ReadCount(count, 4)) {
        return;
    }
    if (count > MAX_TEXTURES) {
        stream.SetReadError("a flip controller names more textures than its list can hold.");
        return;
    }
    // The textures cannot be stored until their links are resolved, so the count is queued with
    // the links and ResolveLinks takes it back first.
    stream.PushLinkCount(count);
    for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
        stream.ReadLinkId();
    }
    // Waits until here because the number of keys depends on the texture count, which the file
    // stores after the two times.
    if (old && !stream.HasReadError()) {
        SynthesizeOldKeys(firstKeyTime, timePerImage, count);
    }
}

void NiFlipController::ResolveLinks(NifStream& stream)
{
    NiFloatInterpController::ResolveLinks(stream);
    // Taken after the base class has consumed its own links and before the texture links,
    // mirroring the order of LoadFromStream.
    const uint32_t count = stream.GetNextLinkId();
    m_kTextures.RemoveAll();
    if (count > 0 && count <= MAX_TEXTURES) {
        m_kTextures.SetSize(count);
    }
    for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
        NiObject* linked = stream.GetNextLinkedObject();
        // A null link is allowed and leaves an empty entry. The check also makes the static_cast
        // below valid.
        if (linked && !NiIsKindOf(NiTexture::ms_kRTTI, linked)) {
            stream.SetReadError("a flip controller's texture link names an object that is not a texture.");
            return;
        }
        PutTexture(static_cast<NiTexture*>(linked), i);
    }
}

bool NiFlipController::RegisterForSave(NifStream& stream)
{
    if (!NiFloatInterpController::RegisterForSave(stream)) {
        return false;
    }
    const uint32_t count = m_kTextures.GetSize();
    for (uint32_t i = 0; i < count; ++i) {
        if (NiTexture* texture = m_kTextures.Get(i)) {
            texture->RegisterForSave(stream);
        }
    }
    return true;
}

void NiFlipController::SaveToStream(NifStream& stream)
{
    NiFloatInterpController::SaveToStream(stream);
    // Slot, count and links follow the layout that LoadFromStream expects of newer files; the two
    // old time values are not written, since the keys now live in the interpolator.
    stream.Write(m_uiTextureSlot);
    const uint32_t count = m_kTextures.GetSize();
    stream.Write(count);
    for (uint32_t i = 0; i < count; ++i) {
        stream.WriteLinkId(m_kTextures.Get(i));
    }
}

bool NiFlipController::IsEqualTo(const NiObject* other) const
{
    if (!NiFloatInterpController::IsEqualTo(other)) {
        return false;
    }
    const auto* controller = NiTypeCastTo<NiFlipController>(const_cast<NiObject*>(other));
    return controller && controller->m_uiTextureSlot == m_uiTextureSlot;
}

