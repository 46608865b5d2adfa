/*
 * Builds and searches the ordered skill list of a tamer or partner, and sets its cooldowns from
 * the server's clock. The builders turn learned indexes or creature slots into skill records and
 * pass them to Append, which allocates each entry; Clear frees them. An entry's position is its
 * identity for callers, so inserting in the middle also has to move the quick slots. Lookups by
 * code, by tamer-skill index or by active and passive rank all lead to such a position.
 */
#include "client/world/skills/cSkillList.h"

#include "client/network/GameRules.h"
#include "client/shell/ShellGlobals.h"
#include "client/world/playerdata/CDataMng.h"

#include <algorithm>
#include <iterator>

namespace {

// The tamer's basic actions, in list order; the third mercenary slot only with three open slots.
struct sBASIC_ACTION
{
    int32_t nCode;
    double dCooldown; // seconds
    int32_t nAction;
};
constexpr int32_t kThirdMercenaryCode = 1000008;
// The order here is the list order, not the order of the codes: 1000008 stands before 1000007.
// AddThirdMercenaryAction relies on it to find its place.
constexpr sBASIC_ACTION kBasicActions[] = {
    { 1000001, 0.2, cSkillList::ACTION_CALL_PARTNER },
    { 1000002, 0.2, cSkillList::ACTION_PARTNER_STAY },
    { 1000003, 0.2, cSkillList::ACTION_ATTACK },
    { 1000004, 1.0, cSkillList::ACTION_PICK_UP },
    { 1000005, 1.0, cSkillList::ACTION_MERCENARY_1 },
    { 1000006, 1.0, cSkillList::ACTION_MERCENARY_2 },
    { kThirdMercenaryCode, 1.0, cSkillList::ACTION_MERCENARY_3 },
    { 1000007, 10.0, cSkillList::ACTION_REST },
};
static_assert(std::size(kBasicActions) == 8);
constexpr int32_t kMercenarySlotsForThird = 3;

const CsSkillMng::sINFO* FindSkill(int32_t nCode)
{
    if (g_pSkillMng == nullptr)
        return nullptr;
    return FindRecord(g_pSkillMng->GetSkillMap(), static_cast<uint32_t>(nCode));
}

const CsSkillMng::sTAMER_SKILL* FindTamerSkill(int32_t nIndex)
{
    return g_pSkillMng != nullptr ? g_pSkillMng->FindTamerSkill(nIndex, -1) : nullptr;
}

// The mercenary slots the player opened; none before the player data exists.
int32_t OpenMercenarySlotCount()
{
    return g_pDataMng != nullptr ? g_pDataMng->GetTactics().GetOpenSlotCount() : 0;
}

} // namespace

double cSkillList::CooldownOf(const CsSkillMng::sINFO& kSkill)
{
    // Computed in double because long cooldowns exceed 32-bit milliseconds: 25 days are
    // 2,160,000,000 ms. One day plus 500 ms gives 86400.5 seconds before the margin.
    const double dMs = static_cast<double>(kSkill.nCooldownDays) * 86400000.0 + static_cast<double>(kSkill.fCooldownMs);
    return dMs / 1000.0 + kCooldownMargin;
}

cSkillList::sSKILL* cSkillList::GetSkill(int32_t nIndex) const
{
    return IsValidIndex(nIndex) ? m_kSkills.GetAt<sSKILL>(nIndex) : nullptr;
}

const CsSkillMng::sINFO* cSkillList::GetSkillData(int32_t nIndex) const
{
    const sSKILL* pEntry = GetSkill(nIndex);
    return pEntry != nullptr ? pEntry->pSkill : nullptr;
}

bool cSkillList::IsValidIndex(int32_t nIndex) const
{
    // Quick-slot records and server answers can carry negative indexes.
    return nIndex >= 0 && nIndex < m_kSkills.GetSize();
}

int32_t cSkillList::FindSkillCode(int32_t nCode) const
{
    for (int32_t i = 0; i < m_kSkills.GetSize(); ++i) {
        const sSKILL* pEntry = m_kSkills.GetAt<sSKILL>(i);
        if (pEntry->pSkill != nullptr && pEntry->pSkill->nCode == nCode)
            return i;
    }
    // Setting bits in the size yields either a value not below it or a negative one, so
    // IsValidIndex rejects the result. Callers must test with IsValidIndex and not compare with
    // -1.
    return m_kSkills.GetSize() | kAbsent;
}

// Entries with range mode 0 count as neither active nor passive.
int32_t cSkillList::FindNth(int32_t n, bool bPassive) const
{
    for (int32_t i = 0; i < m_kSkills.GetSize(); ++i) {
        const CsSkillMng::sINFO* pSkill = m_kSkills.GetAt<sSKILL>(i)->pSkill;
        if (pSkill == nullptr)
            continue;
        const bool bIsPassive = pSkill->nRangeMode == kRangePassive;
        const bool bIsActive = pSkill->nRangeMode != 0 && !bIsPassive;
        // The && lets n count down only on entries of the wanted sort. For active, passive, active
        // and n = 1, index 0 lowers n to 0, index 1 is passed over and index 2 is returned.
        if ((bPassive ? bIsPassive : bIsActive) && n-- == 0)
            return i;
    }
    return -1;
}

// A miss gives -1, which GetSkill turns into null.
cSkillList::sSKILL* cSkillList::FindActive(int32_t n) const { return GetSkill(FindNth(n, false)); }
int32_t cSkillList::FindActiveIndex(int32_t n) const { return FindNth(n, false); }
cSkillList::sSKILL* cSkillList::FindPassive(int32_t n) const { return GetSkill(FindNth(n, true)); }
int32_t cSkillList::FindPassiveIndex(int32_t n) const { return FindNth(n, true); }

int32_t cSkillList::FindTamerSkillIndex(int32_t nTamerSkillIndex) const
{
    const CsSkillMng::sTAMER_SKILL* pTamerSkill = FindTamerSkill(nTamerSkillIndex);
    if (pTamerSkill == nullptr)
        return -1;
    // Goes through the skill code, since entries do not store the tamer-skill index, and turns
    // FindSkillCode's miss value into a plain -1.
    const int32_t nIndex = FindSkillCode(pTamerSkill->nSkillCode);
    return IsValidIndex(nIndex) ? nIndex : -1;
}

// On a miss nSkillCode keeps the caller's value.
bool cSkillList::FindKeyedSkill(int32_t nKey, int32_t& nSkillCode) const
{
    const auto it = m_mapKeyed.find(nKey);
    if (it == m_mapKeyed.end())
        return false;
    nSkillCode = it->second;
    return true;
}

int32_t cSkillList::CountValued() const
{
    int32_t nCount = 0;
    for (int32_t i = 0; i < m_kSkills.GetSize(); ++i)
        if (m_kSkills.GetAt<sSKILL>(i)->nExtra != 0)
            ++nCount;
    return nCount;
}

// The list holds a bare pointer to the new entry, which lives until Clear; if the list refuses it,
// it is deleted here.
cSkillList::sSKILL* cSkillList::Append(const CsSkillMng::sINFO* pSkill, int32_t nAniID, double dCoolLength)
{
    if (pSkill == nullptr) // a code the skill table lacks is never listed
        return nullptr;
    sSKILL* pEntry = new sSKILL;
    pEntry->pSkill = pSkill;
    pEntry->nAniID = nAniID;
    pEntry->dCoolLength = dCoolLength;
    if (!m_kSkills.Add(pEntry)) {
        delete pEntry;
        return nullptr;
    }
    return pEntry;
}

void cSkillList::AddThirdMercenaryAction()
{
    // A second call changes nothing, so the action cannot be listed twice.
    if (IsValidIndex(FindSkillCode(kThirdMercenaryCode)))
        return;
    // The code is a row of the table, so the search cannot fail and the result is used without a
    // check.
    const sBASIC_ACTION* pAction = std::find_if(std::begin(kBasicActions), std::end(kBasicActions),
                                                [](const sBASIC_ACTION& k) { return k.nCode == kThirdMercenaryCode; });
    sSKILL* pEntry = Append(FindSkill(kThirdMercenaryCode), kBasicAni, pAction->dCooldown);
    if (pEntry == nullptr)
        return;
    pEntry->nAction = pAction->nAction;
    // The actions after it in the basic list that are listed come after it.
    int32_t nAt = m_kSkills.GetSize() - 1;
    // With six basic actions at 0 to 5, rest at 6 and a learned skill at 7, the new entry is
    // appended at 8 and nAt becomes 6. If no later action is listed, it stays at the end.
    for (const sBASIC_ACTION* pNext = pAction + 1; pNext != std::end(kBasicActions); ++pNext) {
        const int32_t nIndex = FindSkillCode(pNext->nCode);
        if (IsValidIndex(nIndex) && nIndex < nAt)
            nAt = nIndex;
    }
    // Runs from the back so that no pointer is overwritten before it is copied; the last slot may
    // be, because pEntry still holds the new entry.
    for (int32_t i = m_kSkills.GetSize() - 1; i > nAt; --i)
        m_kSkills[i] = m_kSkills[i - 1];
    m_kSkills[nAt] = pEntry;
    // Entries from nAt on have moved up by one index, and the quick slots have to follow.
    ShiftQuickSlots(nAt);
}

void cSkillList::BuildTamerList(CsC_AvObject* pTamer, const int32_t* pLearned)
{
    BuildTamerList(pTamer, pLearned, OpenMercenarySlotCount());
}

// Appends without emptying the list first, so building again needs a Clear before it, or the
// entries double.
void cSkillList::BuildTamerList(CsC_AvObject* pTamer, const int32_t* pLearned, int32_t nOpenMercenarySlots)
{
    m_pOwner = pTamer;
    for (const sBASIC_ACTION& kAction : kBasicActions) {
        if (kAction.nCode == kThirdMercenaryCode && nOpenMercenarySlots != kMercenarySlotsForThird)
            continue;
        if (sSKILL* pEntry = Append(FindSkill(kAction.nCode), kBasicAni, kAction.dCooldown))
            pEntry->nAction = kAction.nAction;
    }
    for (int i = 0; pLearned != nullptr && i < kLearnedSlots; ++i) {
        if (pLearned[i] == 0)
            continue;
        const CsSkillMng::sTAMER_SKILL* pTamerSkill = FindTamerSkill(pLearned[i]);
        const CsSkillMng::sINFO* pSkill = pTamerSkill != nullptr ? FindSkill(pTamerSkill->nSkillCode) : nullptr;
        // The animation follows the learned slot, not the list position: a skill in slot 3 gets
        // kSlotAniBase + 3 even when slot 2 is empty.
        if (pSkill != nullptr)
            Append(pSkill, kSlotAniBase + i, CooldownOf(*pSkill));
    }
    m_nLastOpened = -1;
}

void cSkillList::BuildPartnerList(CsC_AvObject* pPartner, const CsPelkoMng::sINFO* pCreature)
{
    m_pOwner = pPartner;
    for (int nSlot = 0; pCreature != nullptr && nSlot < CsPelkoMng::sINFO::kSkillSlots; ++nSlot) {
        const CsSkillMng::sINFO* pSkill = FindSkill(static_cast<int32_t>(pCreature->GetSkillCode(nSlot)));
        // As with learned skills, a slot without a known skill leaves a gap in the animation
        // numbers, not in the list.
        if (pSkill != nullptr)
            Append(pSkill, kSlotAniBase + nSlot, CooldownOf(*pSkill));
    }
}

// Needs an entry with a skill and an end not before nNow, as the unsigned difference would wrap to
// a huge value; the callers check both.
void cSkillList::StartCooldownUntil(sSKILL& kEntry, uint32_t nCoolEnd, uint32_t nNow)
{
    kEntry.dCoolLength = CooldownOf(*kEntry.pSkill);
    // Backdates the start so that the remainder fits the server's, plus one second. With length
    // 10, 4 seconds left and game time 100, the start is 95 and the cooldown ends at 105.
    kEntry.dCoolStart = g_dGameTime - (kEntry.dCoolLength - static_cast<double>(nCoolEnd - nNow) - 1.0);
}

void cSkillList::AddTamerSkill(int32_t nTamerSkillIndex, uint32_t nCoolEnd, int32_t nExtra)
{
    const CsSkillMng::sTAMER_SKILL* pTamerSkill = FindTamerSkill(nTamerSkillIndex);
    const CsSkillMng::sINFO* pSkill =
        pTamerSkill != nullptr && pTamerSkill->nSkillCode != 0 ? FindSkill(pTamerSkill->nSkillCode) : nullptr;
    // The length stays 0 unless a cooldown is still running on the server.
    sSKILL* pEntry = pSkill != nullptr ? Append(pSkill, kSlotAniBase, 0.0) : nullptr;
    if (pEntry == nullptr)
        return;
    pEntry->nExtra = nExtra;
    const uint32_t nNow = static_cast<uint32_t>(net::GetGameServerTime());
    if (nCoolEnd >= nNow + 1)
        StartCooldownUntil(*pEntry, nCoolEnd, nNow);
}

void cSkillList::AddSkill(int32_t nCode, uint32_t nCoolEnd)
{
    const CsSkillMng::sINFO* pSkill = FindSkill(nCode);
    if (pSkill == nullptr)
        return;
    sSKILL* pEntry = Append(pSkill, kCodeSkillAni, 0.0);
    const uint32_t nNow = static_cast<uint32_t>(net::GetGameServerTime());
    // Starts only with at least two whole seconds left: at server time 100, an end of 101 starts
    // nothing.
    if (pEntry != nullptr && nCoolEnd > nNow + 1)
        StartCooldownUntil(*pEntry, nCoolEnd, nNow);
}

void cSkillList::RestoreCooldown(int32_t nIndex, uint32_t nCoolEnd)
{
    sSKILL* pEntry = GetSkill(nIndex);
    if (pEntry == nullptr || pEntry->pSkill == nullptr)
        return;
    const uint32_t nNow = static_cast<uint32_t>(net::GetGameServerTime());
    // An end already reached leaves the entry's cooldown as it was; it does not reset it.
    if (nCoolEnd >= nNow + 1)
        StartCooldownUntil(*pEntry, nCoolEnd, nNow);
}

// The entries are deleted before the array is emptied, since it holds only pointers. Pointers
// obtained from GetSkill are invalid afterwards; the owner and the keyed skills remain.
void cSkillList::Clear()
{
    for (int32_t i = 0; i < m_kSkills.GetSize(); ++i)
        delete m_kSkills.GetAt<sSKILL>(i);
    m_kSkills.RemoveAll();
}
