/*
 * Feeds one float per update into a single component of a texture map's transform. The map is
 * remembered by its place in the target property, and the pointer found from that place is cached,
 * so a change of target or a load must drop the cache. The name that identifies the controller is
 * built on first request from the shader flag, index and operation, and kept until a load replaces
 * those three. The transform is created on the map only once a value has arrived.
 */
#include "engine/animation/controllers/NiTextureTransformController.h"

#include "engine/main/image/NiTextureTransform.h"
#include "engine/main/object/NifStream.h"

#include <cstdio>
#include <iterator>

NI_IMPLEMENT_RTTI(NiTextureTransformController, NiFloatInterpController);

namespace {

// Room for the longest name: one flag digit, two dashes, at most 11 characters of index and the 14
// of TT_TRANSLATE_U make 28, plus the terminator.
constexpr uint32_t CONTROLLER_KEY_SIZE = 50;

// Indexed by the Operation value, so the order here must stay that of the enum.
const char* const KEY_FORMATS[] = {
    "%d-%d-TT_TRANSLATE_U", "%d-%d-TT_TRANSLATE_V", "%d-%d-TT_ROTATE", "%d-%d-TT_SCALE_U", "%d-%d-TT_SCALE_V",
};

// Base map slots that files before 20.1.0.5 number from 6 on: two slots came in below them.
constexpr uint32_t LAST_UNSHIFTED_SLOT = 5;
// A stored index of 5 stays 5, while 6 becomes 8 and 7 becomes 9.
constexpr uint32_t SLOTS_ADDED_BELOW = 2;

} // namespace

NiTextureTransformController::NiTextureTransformController(NiTexturingProperty* target,
                                                           NiTexturingProperty::Map* map, Operation operation)
    : m_eOperation(operation)
{
    // Must come before the search: ResolveMap looks the map up through GetTarget, not through the
    // parameter.
    SetTarget(target);
    if (!map || !target) {
        return;
    }
    for (unsigned int slot = 0; slot < target->GetMapCount(); ++slot) {
        if (target->GetMap(slot) == map) {
            m_bShaderMap = false;
            m_uiMapIndex = slot;
            m_pkMapCache = ResolveMap();
            return;
        }
    }
    for (unsigned int index = 0; index < target->GetShaderMapCount(); ++index) {
        if (target->GetShaderMap(index) == map) {
            m_bShaderMap = true;
            m_uiMapIndex = index;
            m_pkMapCache = ResolveMap();
            return;
        }
    }
}

NiTextureTransformController::~NiTextureTransformController() = default;

NiTexturingProperty::Map* NiTextureTransformController::ResolveMap() const
{
    // A missing target and one of another type both end here as null, so callers need only one
    // test.
    const auto* property = NiTypeCastTo<NiTexturingProperty>(GetTarget());
    if (!property) {
        return nullptr;
    }
    if (m_bShaderMap) {
        return property->GetShaderMap(m_uiMapIndex);
    }
    return property->GetMap(m_uiMapIndex);  // null at or past the slots
}

NiTexturingProperty::Map* NiTextureTransformController::GetAffectedMap()
{
    // Null doubles as "not resolved yet", so a failed lookup is not remembered and the next call
    // tries again.
    if (!m_pkMapCache) {
        m_pkMapCache = ResolveMap();
    }
    return m_pkMapCache;
}

void NiTextureTransformController::Update(float time)
{
    if (!BeginInterpolatedUpdate(time)) {
        return;
    }
    float value = 0.0f;
    // Without a value the method leaves before touching the map, so an idle interpolator never
    // causes a transform to be created.
    if (!m_spInterpolator->UpdateFloat(GetLastScaledTime(), GetTarget(), value)) {
        return;
    }
    NiTexturingProperty::Map* map = GetAffectedMap();
    if (!map) {
        return;
    }
    NiTextureTransform* transform = map->GetTextureTransform();
    if (!transform) {
        transform = new NiTextureTransform(NiPoint2(0.0f, 0.0f), 0.0f, NiPoint2(1.0f, 1.0f), NiPoint2(0.5f, 0.5f),
                                           NiTextureTransform::METHOD_FLIPPED_V);
        map->SetTextureTransform(transform);
    }
    // The setters take both components at once; the current pair is read so that the one not
    // driven is written back unchanged.
    const NiPoint2 translate = transform->GetTranslate();
    const NiPoint2 scale = transform->GetScale();
    switch (m_eOperation) {
    case TT_TRANSLATE_U:
        transform->SetTranslate(NiPoint2(value, translate.y));
        break;
    case TT_TRANSLATE_V:
        transform->SetTranslate(NiPoint2(translate.x, value));
        break;
    case TT_ROTATE:
        transform->SetRotate(value);
        break;
    case TT_SCALE_U:
        transform->SetScale(NiPoint2(value, scale.y));
        break;
    case TT_SCALE_V:
        transform->SetScale(NiPoint2(scale.x, value));
        break;
    // The operation comes unchecked from the stream, so a value above 4 can get here; it sets no
    // component.
    default:
        break;
    }
}

void NiTextureTransformController::SetTarget(NiObjectNET* target)
{
    // The cached map belongs to the old target and must not be used with the new one. Setting the
    // same target again keeps the cache.
    if (target != GetTarget()) {
        m_pkMapCache = nullptr;
    }
    NiFloatInterpController::SetTarget(target);
}

const char* NiTextureTransformController::GetControllerKey() const
{
    // The member is mutable so that this const getter can fill it on first use.
    if (m_kControllerKey.IsNull()) {
        // Zero-filled first: an operation without a format gives the empty text.
        char key[CONTROLLER_KEY_SIZE] = {};
        // Keeps an operation read from a file from indexing past the table of formats.
        if (m_eOperation < std::size(KEY_FORMATS)) {
            std::snprintf(key, sizeof(key), KEY_FORMATS[m_eOperation], m_bShaderMap ? 1 : 0,
                          static_cast<int>(m_uiMapIndex));
        }
        m_kControllerKey = key;
    }
    return m_kControllerKey;
}

bool NiTextureTransformController::AcceptsInterpTarget(NiObjectNET* target) const
{
    return NiIsKindOf(NiTexturingProperty::ms_kRTTI, target);
}

void NiTextureTransformController::ReadTargetValue(float& value) const
{
    value = 0.0f;
    // Being const, this uses the cached map if there is one and otherwise looks it up without
    // storing the result.
    const NiTexturingProperty::Map* map = m_pkMapCache ? m_pkMapCache : ResolveMap();
    const NiTextureTransform* transform = map ? map->GetTextureTransform() : nullptr;
    if (!transform) {
        return;
    }
    switch (m_eOperation) {
    case TT_TRANSLATE_U:
        value = transform->GetTranslate().x;
        break;
    case TT_TRANSLATE_V:
        value = transform->GetTranslate().y;
        break;
    case TT_ROTATE:
        value = transform->GetRotate();
        break;
    case TT_SCALE_U:
        value = transform->GetScale().x;
        break;
    case TT_SCALE_V:
        value = transform->GetScale().y;
        break;
    default:
        break;
    }
}

NiObject* NiTextureTransformController::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiTextureTransformController();
    CopyMembers(copy, context);
    // The linked object is shared with the copy, not cloned. The map cache is left null on
    // purpose, so the copy finds the map through its own target.
    copy->m_pkLinkedObject = m_pkLinkedObject;
    copy->m_bShaderMap = m_bShaderMap;
    copy->m_uiMapIndex = m_uiMapIndex;
    copy->m_eOperation = m_eOperation;
    return copy;
}

void NiTextureTransformController::LoadFromStream(NifStream& stream)
{
    NiFloatInterpController::LoadFromStream(stream);
    uint8_t shaderMap = 0;
    stream.Read(shaderMap);
    m_bShaderMap = shaderMap != 0;
    stream.Read(m_uiMapIndex);
    stream.Read(m_eOperation);
    // Shifts an old index to the present numbering, so the rest of the class knows only one
    // scheme.
    if (stream.GetFileVersion() < NifPackVersion(20, 1, 0, 5) && m_uiMapIndex > LAST_UNSHIFTED_SLOT) {
        m_uiMapIndex += SLOTS_ADDED_BELOW;
    }
    ReadOldDataLink(stream);
    // Both were derived from the values just overwritten: the pointer from the flag and index, the
    // name from those and the operation.
    m_pkMapCache = nullptr;
    ForgetControllerKey();
}

void NiTextureTransformController::ResolveLinks(NifStream& stream)
{
    NiFloatInterpController::ResolveLinks(stream);
    // Runs after the base class because the old data link was also read after the base block.
    ResolveOldFloatData(stream);
}

void NiTextureTransformController::SaveToStream(NifStream& stream)
{
    NiFloatInterpController::SaveToStream(stream);
    // Written as one byte, the width LoadFromStream reads; the order of the three fields must
    // match there too.
    stream.Write(static_cast<uint8_t>(m_bShaderMap ? 1 : 0));
    stream.Write(m_uiMapIndex);
    stream.Write(m_eOperation);
}

bool NiTextureTransformController::IsEqualTo(const NiObject* other) const
{
    if (!NiFloatInterpController::IsEqualTo(other)) {
        return false;
    }
    // The cast depends on the base comparison having turned away objects of another type.
    const auto* controller = static_cast<const NiTextureTransformController*>(other);
    return controller->m_pkLinkedObject == m_pkLinkedObject && controller->m_bShaderMap == m_bShaderMap &&
           controller->m_uiMapIndex == m_uiMapIndex && controller->m_eOperation == m_eOperation;
}

void NiTextureTransformController::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiFloatInterpController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
