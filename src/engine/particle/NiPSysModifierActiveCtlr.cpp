/*
 * Gives the bool controller its field, the active flag of the resolved modifier: the inherited
 * Update ends in SetTargetValue, and the inherited pose methods read through GetTargetValue.
 */
#include "engine/particle/NiPSysModifierActiveCtlr.h"

NI_IMPLEMENT_RTTI(NiPSysModifierActiveCtlr, NiPSysModifierBoolCtlr);

bool NiPSysModifierActiveCtlr::GetTargetValue(bool& value) const
{
    if (!m_pkModifier) {
        return false;
    }
    value = m_pkModifier->GetActive();
    return true;
}

void NiPSysModifierActiveCtlr::SetTargetValue(bool value)
{
    if (m_pkModifier && m_pkModifier->GetActive() != value) {
        m_pkModifier->SetActive(value);
    }
}

NiObject* NiPSysModifierActiveCtlr::CreateClone(NiCloneContext& context)
{
    // There is no data to copy beyond the base's; the copy's modifier pointer is left to
    // CloneFixup.
    auto* copy = new NiPSysModifierActiveCtlr();
    CopyMembers(copy, context);
    return copy;
}

void NiPSysModifierActiveCtlr::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysModifierBoolCtlr::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
