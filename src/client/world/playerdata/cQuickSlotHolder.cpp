// Binding a character to its quick-slot record and the default sets of a first use.
#include "client/world/playerdata/cQuickSlotHolder.h"

#include "client/object/CsC_AvObject.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/playerdata/QuickSlot.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"
#include "client/world/skills/cSkillList.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// The tamer's first four entries, in entry order: skill list indexes.
constexpr uint32_t kTamerSkills[] = { 2, 1, 0, 3 };
// The tamer's further list entries that may take entries 4 and 5.
constexpr int32_t kTamerExtraSkills[] = { 4, 5 };
// Item i of kTamerItems or kPartnerItems goes to entry kItemEntries[i], so these arrays must keep
// the same length and order.
constexpr int32_t kItemEntries[] = { 6, 7 };

std::unique_ptr<cResist::sCHAR_QUICKSLOT> NewRecord()
{
    auto pRecord = std::make_unique<cResist::sCHAR_QUICKSLOT>();
    cResist::SetQuickSlotDefaults(*pRecord);
    return pRecord;
}

// Guards the index into aPage: a slot of -1 or 17 is refused, which also keeps partners off the
// extra bar's page.
bool IsPartnerPage(int32_t nPage) { return nPage >= 0 && nPage < cQuickSlotHolder::kPartnerPageCount; }

// The extra bar's record name: the player's tamer's name + "_A"; empty without a named tamer.
std::wstring ExtraName()
{
    CsC_AvObject* pTamer = GetCharacters().GetPlayerTamer();
    const wchar_t* szName = pTamer != nullptr ? pTamer->GetName() : nullptr;
    return szName != nullptr ? std::wstring(szName) + cQuickSlotHolder::kExtraSuffix : std::wstring();
}

} // namespace

void cQuickSlotHolder::Assign(CsC_AvObject* pUser)
{
    // This return, like the ones for a missing name or another class, comes before any field
    // changes, so the previous binding stands.
    if (g_pResist == nullptr)
        return;
    if (pUser == nullptr) {
        const std::wstring strName = ExtraName();
        if (strName.empty())
            return;
        m_eOwner = OWNER_EXTRA;
        m_pUser = nullptr;
        m_pRecord = g_pResist->GetQuickSlots(strName.c_str());
        if (m_pRecord == nullptr)
            CreateExtraDefaults();
        // Handed over after the defaults: CreateExtraDefaults sets m_pRecord through Keep, so a
        // first use passes the new record and not the null of the failed lookup.
        GetWorldHost().SetExtraSlotData(m_pRecord);
        return;
    }
    const wchar_t* szName = pUser->GetName();
    if (szName == nullptr)
        return;
    switch (pUser->GetClassID()) {
    case CHAR_CLASS_TAMER_USER:
        m_eOwner = OWNER_TAMER;
        m_pUser = pUser;
        m_pRecord = g_pResist->GetQuickSlots(szName);
        if (m_pRecord == nullptr)
            CreateTamerDefaults(pUser);
        return;
    case CHAR_CLASS_PELKO_USER: {
        // Owner and user are set before GetCurrentPage below, which picks the page from both.
        m_eOwner = OWNER_PARTNER;
        m_pUser = pUser;
        // A record can still wait here from an earlier bind whose evolution slot was out of range.
        // Left in place, it would later be kept under this partner's name.
        m_pUnlisted.reset();
        m_pRecord = g_pResist->GetQuickSlots(szName);
        if (m_pRecord == nullptr) {
            // The holder owns the new record until its defaults are written; m_pRecord only points
            // into it.
            m_pUnlisted = NewRecord();
            m_pRecord = m_pUnlisted.get();
        }
        const sQUICKSLOT* pPage = GetCurrentPage();
        // The page is null for an evolution slot outside 0-16. CreatePartnerDefaults then refuses
        // as well, so a new record stays in m_pUnlisted and out of the settings map.
        if (pPage == nullptr || pPage->bInUse == 0)
            CreatePartnerDefaults(pUser);
        return;
    }
    default:
        return;
    }
}

void cQuickSlotHolder::CreateTamerDefaults(CsC_AvObject* pTamer)
{
    const wchar_t* szName = pTamer != nullptr ? pTamer->GetName() : nullptr;
    if (g_pResist == nullptr || szName == nullptr)
        return;
    // The record is built completely in a local and reaches the settings object only through Keep
    // at the end.
    std::unique_ptr<cResist::sCHAR_QUICKSLOT> pRecord = NewRecord();
    sQUICKSLOT& kPage = pRecord->aPage[kTamerPage];
    kPage.bInUse = 1;
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kTamerSkills)); ++i)
        QuickSlot::WriteEntry(kPage.aSlot[i], QuickSlot::KIND_SKILL, kTamerSkills[i]);
    // Starts at 4 and advances only when a skill is taken, so no gap is left: if list entry 4 is
    // passive and 5 is not, skill 5 goes into entry 4.
    int32_t nEntry = static_cast<int32_t>(std::size(kTamerSkills));
    const cSkillList* pList = GetCharacters().GetSkillList(pTamer);
    for (const int32_t nSkill : kTamerExtraSkills) {
        const CsSkillMng::sINFO* pSkill = pList != nullptr ? pList->GetSkillData(nSkill) : nullptr;
        if (pSkill != nullptr && pSkill->nRangeMode != cSkillList::kRangePassive)
            QuickSlot::WriteEntry(kPage.aSlot[nEntry++], QuickSlot::KIND_SKILL, static_cast<uint32_t>(nSkill));
    }
    for (size_t i = 0; i < std::size(kItemEntries); ++i)
        QuickSlot::WriteEntry(kPage.aSlot[kItemEntries[i]], QuickSlot::KIND_ITEM, kTamerItems[i]);
    Keep(szName, std::move(pRecord));
}

void cQuickSlotHolder::CreatePartnerDefaults(CsC_AvObject* pPartner)
{
    const wchar_t* szName = pPartner != nullptr ? pPartner->GetName() : nullptr;
    ICharacters& kSeam = GetCharacters();
    const int32_t nPage = pPartner != nullptr ? kSeam.GetEvolutionSlot(pPartner) : -1;
    // Unlike the tamer's defaults, this writes into the record already bound, so Assign must have
    // set m_pRecord first.
    if (g_pResist == nullptr || szName == nullptr || m_pRecord == nullptr || !IsPartnerPage(nPage))
        return;
    sQUICKSLOT& kPage = m_pRecord->aPage[nPage];
    kPage.bInUse = 1;
    const cSkillList* pList = kSeam.GetSkillList(pPartner);
    // Capped at the page's entry count, so a longer skill list cannot write past aSlot; without a
    // list only the items are set.
    const int32_t nSkills = std::min(pList != nullptr ? pList->GetCount() : 0, sQUICKSLOT::kSlotCount);
    for (int32_t i = 0; i < nSkills; ++i)
        QuickSlot::WriteEntry(kPage.aSlot[i], QuickSlot::KIND_SKILL, static_cast<uint32_t>(i));
    // Written after the skills, so the items win: a partner with eight skills gets skills 0-5 and
    // the two items.
    for (size_t i = 0; i < std::size(kItemEntries); ++i)
        QuickSlot::WriteEntry(kPage.aSlot[kItemEntries[i]], QuickSlot::KIND_ITEM, kPartnerItems[i]);
    // A record found by the name is kept there already.
    if (m_pUnlisted != nullptr)
        Keep(szName, std::move(m_pUnlisted));
}

void cQuickSlotHolder::CreateExtraDefaults()
{
    const std::wstring strName = ExtraName();
    if (g_pResist == nullptr || strName.empty())
        return;
    std::unique_ptr<cResist::sCHAR_QUICKSLOT> pRecord = NewRecord();
    sQUICKSLOT& kPage = pRecord->aPage[kExtraPage];
    kPage.bInUse = 1;
    for (sQUICKSLOT::sENTRY& kEntry : kPage.aSlot)
        kEntry = { QuickSlot::KIND_EMPTY, sQUICKSLOT::kEmptyID };
    Keep(strName.c_str(), std::move(pRecord));
}

// A partner's evolution slot is read anew on each call, so the page follows an evolution without
// another Assign. The result is null if the slot is out of range, and m_pUser must still be alive.
sQUICKSLOT* cQuickSlotHolder::GetCurrentPage() const
{
    if (m_pRecord == nullptr)
        return nullptr;
    switch (m_eOwner) {
    case OWNER_TAMER:
        return &m_pRecord->aPage[kTamerPage];
    case OWNER_EXTRA:
        return &m_pRecord->aPage[kExtraPage];
    case OWNER_PARTNER: {
        const int32_t nPage = GetCharacters().GetEvolutionSlot(m_pUser);
        return IsPartnerPage(nPage) ? &m_pRecord->aPage[nPage] : nullptr;
    }
    default:
        return nullptr;
    }
}

// Ownership passes to the settings object, and m_pRecord takes the pointer it returns. The callers
// have already checked g_pResist, which is used here without a test.
void cQuickSlotHolder::Keep(const wchar_t* szName, std::unique_ptr<cResist::sCHAR_QUICKSLOT> pRecord)
{
    m_pRecord = g_pResist->SetQuickSlots(szName, std::move(pRecord));
}
