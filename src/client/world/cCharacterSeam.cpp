#include "client/world/cCharacterSeam.h"

#include "base/InstalledSeam.h"

CsC_AvObject* cCharacterSeam::FindCharacter(uint32_t, uint32_t) { return nullptr; }
void cCharacterSeam::ClearPartnerPendingActions() {}

namespace {
InstalledSeam<cCharacterSeam> s_kCharacterSeam;
}

cCharacterSeam& GetCharacterSeam()
{
    return s_kCharacterSeam.Get();
}

cCharacterSeam* SetCharacterSeam(cCharacterSeam* pSeam)
{
    return s_kCharacterSeam.Set(pSeam);
}
