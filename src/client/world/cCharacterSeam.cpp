#include "client/world/cCharacterSeam.h"

namespace {

cCharacterSeam s_kNoCharacters;
cCharacterSeam* s_pSeam = nullptr;

} // namespace

CsC_AvObject* cCharacterSeam::FindCharacter(uint32_t, uint32_t) { return nullptr; }
void cCharacterSeam::ClearPartnerPendingActions() {}

cCharacterSeam& GetCharacterSeam()
{
    return s_pSeam != nullptr ? *s_pSeam : s_kNoCharacters;
}

cCharacterSeam* SetCharacterSeam(cCharacterSeam* pSeam)
{
    cCharacterSeam* pPrevious = s_pSeam;
    s_pSeam = pSeam;
    return pPrevious;
}
