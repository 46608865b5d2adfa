#include "client/ui/WorldViewHooks.h"

#include "base/InstalledSeam.h"

namespace UI {

void WorldViewHooks::ShowDamageNumber(int32_t /*nMotion*/, int32_t /*nSet*/, int32_t /*nValue*/, float /*fX*/,
                                      float /*fY*/, float /*fZ*/, float /*fAngle*/)
{
}

namespace {
InstalledSeam<WorldViewHooks> s_kWorldViewHooks;
}

WorldViewHooks& GetWorldViewHooks()
{
    return s_kWorldViewHooks.Get();
}

WorldViewHooks* SetWorldViewHooks(WorldViewHooks* pHooks)
{
    return s_kWorldViewHooks.Set(pHooks);
}

} // namespace UI
