/*
 * Appends controls to a device description and keeps the counts per kind in step with the list.
 */
#include "engine/input/NiInputDeviceInfo.h"

bool NiInputDeviceInfo::AddControl(const std::string& name, NiInputControlInfo::Kind kind, uint32_t objectType)
{
    const uint32_t flags = kind == NiInputControlInfo::AXIS ? NiInputControlInfo::AXIS_FLAGS
                                                            : NiInputControlInfo::BUTTON_FLAGS;
    // The index is the list size before the append, so the first control gets 0 and GetControl(0)
    // finds it. A rejected duplicate uses up no index.
    NiInputControlInfo control(static_cast<uint32_t>(m_kControls.size()), name, kind, flags, objectType);
    for (const NiInputControlInfo& listed : m_kControls) {
        if (listed.IsSameControl(control)) {
            return false;
        }
    }
    m_kControls.push_back(std::move(control));
    switch (kind) {
    case NiInputControlInfo::BUTTON: ++m_uiButtonCount; break;
    case NiInputControlInfo::AXIS: ++m_uiAxisCount; break;
    case NiInputControlInfo::POINT_OF_VIEW: ++m_uiPointOfViewCount; break;
    }
    return true;
}
