/*
 * Ties the description's in-use flag to the device's lifetime and keeps the list of actions mapped
 * onto it. The base UpdateActions queues nothing and the base IsControlMapped finds no collision,
 * so reporting is left to derived kinds. These can filter an action with ActionApplies and queue
 * its value with Report.
 */
#include "engine/input/NiInputDevice.h"

#include "engine/input/NiInputSystem.h"

NI_IMPLEMENT_ROOT_RTTI(NiInputDevice);

NiInputDevice::NiInputDevice(NiInputDeviceInfo* info) : m_spInfo(info)
{
    if (m_spInfo) {
        m_spInfo->SetInUse(true);
    }
}

NiInputDevice::~NiInputDevice()
{
    if (m_spInfo) {
        m_spInfo->SetInUse(false);
    }
}

uint32_t NiInputDevice::UpdateActions(NiInputSystem*)
{
    return NiInputStatus::OK;
}

bool NiInputDevice::IsControlMapped(int32_t, uint32_t, bool, uint32_t, bool, int32_t, int32_t)
{
    return false;
}

uint32_t NiInputDevice::AddAction(NiInputAction* action)
{
    // The list is made by the first action, which lets HasActionList tell a device never mapped
    // from one whose list was cleared.
    if (!m_kActions) {
        m_kActions.emplace();
    }
    m_kActions->push_back(action);
    return NiInputStatus::OK;
}

bool NiInputDevice::ClearActions()
{
    if (!m_kActions) {
        return false;
    }
    m_kActions->clear();
    return true;
}

bool NiInputDevice::ActionApplies(const NiInputAction& action, uint32_t required) const
{
    if (action.HasFlag(NiInputAction::USE_DEVICE_ID) && GetDeviceID() != action.GetDeviceID()) {
        return false;
    }
    if (action.HasFlag(NiInputAction::USE_MODIFIERS)) {
        // The control number modulo 32 picks the bit, keeping the shift in range. With control 34
        // the bit is 4, so a required mask of 1 accepts 1 and 5 but not 3.
        const uint32_t ownBit = 1u << (static_cast<uint32_t>(action.GetControl()) & 31);
        return m_uiModifiers == required || m_uiModifiers == (required | ownBit);
    }
    return true;
}

bool NiInputDevice::IsControlMappedExact(int32_t control, uint32_t semantic, bool useModifiers, uint32_t modifiers,
                                         uint32_t (NiInputAction::*modifiersOf)() const) const
{
    if (!m_kActions) {
        return false;
    }
    for (const NiInputAction* action : *m_kActions) {
        if (!NiInputAction::SameSemanticClass(action->GetSemantic(), semantic) || action->GetControl() != control) {
            continue;
        }
        const bool needsModifiers = action->HasFlag(NiInputAction::USE_MODIFIERS);
        // Two actions on one control collide when neither uses modifiers, or when both do with
        // equal masks. Masks 1 and 2 can share a control, as can an action with modifiers and one
        // without.
        if (needsModifiers ? (useModifiers && (action->*modifiersOf)() == modifiers) : !useModifiers) {
            return true;
        }
    }
    return false;
}

bool NiInputDevice::Report(NiInputSystem* system, const NiInputAction& action, int32_t value)
{
    return system->QueueActionData(this, action.GetAppData(), 0, value, action.GetContext()) == NiInputStatus::OK;
}
