// The walks over the characters' overhead labels.
#include "client/world/characters/CCharMng.h"

#include "client/object/CsC_AvObject.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/cCharLabel.h"
#include "client/world/ICharacters.h"

#include <cwchar>

namespace {

// The label sits in the concrete class, so it is fetched through the seam's GetLabel, and a
// character without one is passed over.
void RefreshLabelOf(CsC_AvObject* pObject)
{
    if (cCharLabel* pLabel = GetCharacters().GetLabel(pObject))
        pLabel->Refresh();
}

// The comparison is exact and case-sensitive, so a name differing in one letter's case keeps its
// label.
void ClearGuildIfNamed(CsC_AvObject* pTamer, const wchar_t* pGuildName)
{
    cCharLabel* pLabel = pTamer != nullptr ? GetCharacters().GetLabel(pTamer) : nullptr;
    if (pLabel != nullptr && std::wcscmp(pLabel->GetGuildName(), pGuildName) == 0)
        pLabel->ClearGuildName();
}

} // namespace

void CCharMng::RefreshTamerLabels()
{
    m_kTamers.ForEachObject(RefreshLabelOf);
}

void CCharMng::RefreshPelkoLabels()
{
    m_kPelkos.ForEachObject(RefreshLabelOf);
}

void CCharMng::ClearGuildNameOf(const wchar_t* pGuildName)
{
    // wcscmp must not be given a null pointer, so the walk stops here.
    if (pGuildName == nullptr)
        return;
    m_kTamers.ForEachObject([pGuildName](CsC_AvObject* pTamer) {
        // The player's tamer is left out of the walk and handled once below through m_pMyTamer,
        // which may be null.
        if (pTamer->GetClassID() != CHAR_CLASS_TAMER_USER)
            ClearGuildIfNamed(pTamer, pGuildName);
    });
    ClearGuildIfNamed(m_pMyTamer, pGuildName);
}
