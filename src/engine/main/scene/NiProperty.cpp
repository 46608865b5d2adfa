#include "engine/main/scene/NiProperty.h"

NI_IMPLEMENT_RTTI(NiProperty, NiObjectNET);

namespace {

// Raw counted references: the slots must be empty before the allocator goes, which the shutdown's
// ReleaseDefault calls guarantee; no static destructor may release into a stopped engine.
NiProperty* g_apkDefaults[NiProperty::TYPE_COUNT] = {};

} // namespace

void NiProperty::Update(float time)
{
    for (NiTimeController* controller = GetControllers(); controller; controller = controller->GetNext()) {
        controller->Update(time);
    }
}

NiProperty* NiProperty::GetDefaultOfType(int type)
{
    return (type >= 0 && type < TYPE_COUNT) ? g_apkDefaults[type] : nullptr;
}

void NiProperty::SetDefaultOfType(int type, NiProperty* property)
{
    if (type < 0 || type >= TYPE_COUNT || g_apkDefaults[type] == property) {
        return;
    }
    NiProperty* old = g_apkDefaults[type];
    g_apkDefaults[type] = property;
    if (property) {
        property->IncRefCount();
    }
    if (old) {
        old->DecRefCount();
    }
}

void NiProperty::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObjectNET::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}

char* NiProperty::DebugStringEnum(const char* label, unsigned int value, const char* const* names, unsigned int count)
{
    return DebugStringText(label, value < count ? names[value] : "UNKNOWN!!!");
}
