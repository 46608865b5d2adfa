// The defaults and the small operations of the per-account and per-character settings records.
#include "client/shell/cResist_records.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>

void sACCOUNT_G::SetDefaults()
{
    std::memset(this, 0, sizeof(*this));
    // The header must follow the memset, which clears it along with the data.
    header = {kVersion, kDataSize};
}

// Header and slot fill the whole record, so no memset is needed.
void sACCOUNT_S::SetDefaults()
{
    header = {kVersion, kDataSize};
    nLastSlot = -1;
}

void sACCOUNT_C::SetDefaults()
{
    std::memset(this, 0, sizeof(*this));
    header = {kVersion, kDataSize};
    std::fill(std::begin(aQuestShown), std::end(aQuestShown), uint8_t{1});
    nCameraFixed = 0;
    nCameraDistance = 4;
    fCameraRotationSpeed = 1.3f;
}

void sCENTER_BAR::SetDefaults()
{
    std::memset(this, 0, sizeof(*this));
    header = {kVersion, kDataSize};
    // Zeroed memory is not yet an empty slot, because kEmptyID is not 0.
    for (sQUICKSLOT::sENTRY& kSlot : aSlot)
        kSlot = {0, sQUICKSLOT::kEmptyID};
    fAlpha = 0.5f;
}

void sGAME_EVENT::SetDefaults()
{
    std::memset(this, 0, sizeof(*this));
    header = {kVersion, kDataSize};
}

void sGAME_EVENT::MarkDone(int nEventID)
{
    // The limit also keeps the word index inside aDone: id 1000 gives bit 999, which is bit 7 of
    // word 31, the last word.
    if (nEventID < 1 || nEventID > kLastEventID)
        return;
    // Ids start at 1 and bits at 0: id 32 is bit 31 of word 0, and id 33 is bit 0 of word 1.
    const int nBit = nEventID - 1;
    aDone[nBit / 32] |= 1u << (nBit % 32);
}

bool sGAME_EVENT::IsDone(int nEventID) const
{
    if (nEventID < 1 || nEventID > kLastEventID)
        return false;
    const int nBit = nEventID - 1;
    return (aDone[nBit / 32] & (1u << (nBit % 32))) != 0;
}

void sPELKO_TALK::SetDefaults()
{
    std::memset(this, 0, sizeof(*this));
    header = {kVersion, kDataSize};
    for (sENTRY& kEntry : aEntry)
        kEntry.nChance = kDefaultChance;
}

bool sPELKO_TALK::SetEntry(int32_t nTalkID, const wchar_t* szText, int32_t nChance)
{
    const auto withID = [this](int32_t nID) {
        return std::find_if(std::begin(aEntry), std::end(aEntry),
                            [nID](const sENTRY& kEntry) { return kEntry.nTalkID == nID; });
    };
    // The id itself is searched first, so a known id is replaced and not entered twice. Only then
    // does the search for 0, the mark of a free entry, find a place.
    sENTRY* pEntry = withID(nTalkID);
    if (pEntry == std::end(aEntry))
        pEntry = withID(0);
    if (pEntry == std::end(aEntry))
        return false;
    pEntry->nTalkID = nTalkID;
    // Clearing the whole field removes the tail of a longer old text and leaves the ending 0 that
    // wcsncpy omits when it cuts.
    std::fill(std::begin(pEntry->szText), std::end(pEntry->szText), L'\0');
    if (szText != nullptr)
        std::wcsncpy(pEntry->szText, szText, kTextLength - 1);
    pEntry->nChance = nChance;
    return true;
}

const sPELKO_TALK::sENTRY* sPELKO_TALK::FindEntry(int32_t nTalkID) const
{
    const auto it = std::find_if(std::begin(aEntry), std::end(aEntry),
                                 [nTalkID](const sENTRY& kEntry) { return kEntry.nTalkID == nTalkID; });
    return it != std::end(aEntry) ? it : nullptr;
}
