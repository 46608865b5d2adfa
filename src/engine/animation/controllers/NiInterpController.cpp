/*
 * Supplies what interpolator-driven controllers share: the manager-control bit in the flags word,
 * the decision whether an update is due, and the reading of that bit from older files. Derived
 * classes provide the interpolators through CountInterpolators and InterpolatorAt, which
 * UpdateIsDue walks.
 */
#include "engine/animation/controllers/NiInterpController.h"

#include "engine/animation/interpolators/NiInterpolator.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

NI_IMPLEMENT_RTTI(NiInterpController, NiTimeController);

NiInterpController::NiInterpController()
{
    SetManagerControlled(false);
}

void NiInterpController::SetManagerControlled(bool controlled)
{
    // Only the manager-control bit changes; the other bits of the flags word are kept.
    m_usFlags = static_cast<uint16_t>(controlled ? (m_usFlags | MANAGER_CONTROLLED_MASK)
                                                 : (m_usFlags & ~MANAGER_CONTROLLED_MASK));
}

void NiInterpController::RefreshKeyTimeBounds()
{
    if (!IsManagerControlled()) {
        SetKeyTimes(0.0f, 0.0f);
    }
}

bool NiInterpController::UpdateIsDue(float time)
{
    if (IsManagerControlled()) {
        // SkipUpdate is not reached on this path, so the time marker has to be stored here;
        // otherwise the caller would read a stale value from GetLastScaledTime.
        m_fLastScaledTime = NiInterpolator::NO_TIME;
        return true;
    }
    if (!SkipUpdate(time)) {
        return true;
    }
    const uint16_t count = CountInterpolators();
    for (uint16_t i = 0; i < count; ++i) {
        // A slot may be null and is passed over; one interpolator that needs every frame is enough
        // to make the update due.
        const NiInterpolator* interpolator = InterpolatorAt(i);
        if (interpolator && interpolator->NeedsUpdateEveryFrame()) {
            return true;
        }
    }
    return false;
}

const char* NiInterpController::GetControllerKey() const
{
    return nullptr;
}

void NiInterpController::LoadFromStream(NifStream& stream)
{
    NiTimeController::LoadFromStream(stream);
    const uint32_t version = stream.GetFileVersion();
    // Both ends of the version range are included. Outside it the byte is not in the file, and
    // reading it would shift everything that follows.
    if (version >= NIF_VERSION_10_1_0_104 && version <= NIF_VERSION_10_1_0_108) {
        bool managerControlled = false;
        stream.Read(managerControlled);
        // A false byte leaves alone a flag that the base block has already set.
        if (managerControlled) {
            SetManagerControlled(true);
        }
    }
}

void NiInterpController::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiTimeController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringBool("IsManagerControlled", IsManagerControlled()));
}
