#pragma once
// The skills a controllable character can use, addressed by their index in the list: the player's
// tamer has its basic actions (call partners, attack, pick up, change partner, rest) followed by the
// tamer skills it learned; each partner has the four skills of its current form. Quick slots, the skill
// windows and the cursor's skill icons hold these indexes, so removing a skill repairs the owner's
// quick slots.
//
// Cooldowns run on the client clock (g_dGameTime, seconds); skills added from the server carry the
// server time (net::GetGameServerTime) at which their cooldown ends. Main thread only.
//
// Files: cSkillList.cpp (look-ups, building, adding), cSkillList_remove.cpp (removal, the quick-slot
// repair and the partner's per-form skill slots), cSkillList_owners.cpp (the player's own lists and the
// drawing of an entry), cSkillList_use.cpp (using a skill: refusals, checks, dispatch by kind),
// cSkillList_attack.cpp (attack and party skills), cSkillList_tamer.cpp (self skills and the tamer-skill
// path), cSkillList_actions.cpp (the tamer's basic actions); SkillUse.h holds the free helpers.

#include "client/table/CsPelkoMng.h"
#include "client/table/CsSkillMng.h"
#include "client/ui/cPtrArray.h"

#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <map>

class CsC_AvObject;
struct sQUICKSLOT;

class cSkillList
{
public:
    static constexpr double kNeverUsed = -100000000.0;
    static constexpr double kCooldownMargin = 0.15; // seconds added to a skill's table cooldown
    static constexpr int32_t kBasicAni = -1;
    static constexpr int32_t kSlotAniBase = 901311;   // + position for learned and form skills
    static constexpr int32_t kCodeSkillAni = 901101;  // skills added by code from the server
    static constexpr int kLearnedSlots = 5;
    static constexpr int32_t kAbsent = 0xFFFF;        // low 16 bits of FindSkillCode's answer when absent
    static constexpr int32_t kRangePassive = 4;

    // The basic actions' slots; the skill-use code performs the action of the slot instead of the
    // skill kind's handler.
    enum eACTION : int32_t {
        ACTION_NONE = 0,
        ACTION_CALL_PARTNER,     // partner order 0 or 1 by distance
        ACTION_PARTNER_STAY,     // partner order 1
        ACTION_ATTACK,           // attack the current target
        ACTION_PICK_UP,          // pick up the nearest item
        ACTION_MERCENARY_1,      // change partner to mercenary slot 1
        ACTION_MERCENARY_2,
        ACTION_MERCENARY_3,
        ACTION_REST,             // stop and send the rest request
    };

    struct sSKILL : public NiMemObject
    {
        const CsSkillMng::sINFO* pSkill = nullptr;
        int32_t nAniID = kBasicAni;
        double dCoolStart = kNeverUsed; // g_dGameTime seconds
        double dCoolLength = 0.0;       // seconds; 0 until known
        uint8_t bFlag = 0;
        int32_t nExtra = 0;             // given with a tamer skill from the server
        int32_t nAction = ACTION_NONE;
        // The quick slots flash a highlighted skill for a second from its start (g_dGameTime seconds).
        uint8_t bHighlight = 0;
        double dHighlightStart = 0.0;

        bool IsCooling(double dNow) const { return dNow - dCoolStart < dCoolLength; }
        void StartHighlight(double dNow)
        {
            bHighlight = 1;
            dHighlightStart = dNow;
        }
    };

    cSkillList() = default;
    ~cSkillList() { Clear(); }
    cSkillList(const cSkillList&) = delete;
    cSkillList& operator=(const cSkillList&) = delete;

    // --- look-ups (an index outside the list gives null, false or -1) ---
    sSKILL* GetSkill(int32_t nIndex) const;
    const CsSkillMng::sINFO* GetSkillData(int32_t nIndex) const;
    bool IsValidIndex(int32_t nIndex) const;
    // The index of the code; absent: the count with the low 16 bits all ones.
    int32_t FindSkillCode(int32_t nCode) const;
    // The n-th (from 0) active skill (range kind neither 0 nor 4) and passive skill (range kind 4).
    sSKILL* FindActive(int32_t n) const;
    int32_t FindActiveIndex(int32_t n) const;
    sSKILL* FindPassive(int32_t n) const;
    int32_t FindPassiveIndex(int32_t n) const;
    // The entry of a tamer skill's code, or -1.
    int32_t FindTamerSkillIndex(int32_t nTamerSkillIndex) const;
    // Entries with a non-zero extra value.
    int32_t CountValued() const;
    int32_t GetCount() const { return m_kSkills.GetSize(); }

    // --- building ---
    // The basic actions (1000008 only with exactly three open mercenary slots), then the learned tamer
    // skills of the five indexes (0 skipped; the array may be null).
    void BuildTamerList(CsC_AvObject* pTamer, const int32_t* pLearned);
    void BuildTamerList(CsC_AvObject* pTamer, const int32_t* pLearned, int32_t nOpenMercenarySlots);
    // The skills of the form's four slots that the skill table has.
    void BuildPartnerList(CsC_AvObject* pPartner, const CsPelkoMng::sINFO* pCreature);
    // From the server, with the server time at which the cooldown ends.
    void AddTamerSkill(int32_t nTamerSkillIndex, uint32_t nCoolEnd, int32_t nExtra);
    void AddSkill(int32_t nCode, uint32_t nCoolEnd);
    // A third mercenary slot opened after the list was built: the third partner-change action goes where
    // the basic actions put it (before the rest action) and the quick slots keep naming their skills.
    // Nothing when it is listed already or the skill table lacks it.
    void AddThirdMercenaryAction();
    // A skill already in the list whose cooldown the server says ends at nCoolEnd: when that is at least
    // one second ahead of the server's time the entry gets its table cooldown and ends one second after
    // the server's end on g_dGameTime. An index outside the list changes nothing.
    void RestoreCooldown(int32_t nIndex, uint32_t nCoolEnd);

    // --- use (cSkillList_use.cpp) ---
    // The player uses the skill of the index (quick slot, centre bar, hot key): the common refusals,
    // then the entry's basic action or the handler of the skill's kind. Every refusal is silent or one
    // message and changes nothing. The answer is not used by the callers.
    uint8_t UseSkill(int32_t nIndex);

    // --- removal ---
    void RemoveTamerSkill(int32_t nTamerSkillIndex);
    // Also takes the code out of the current form's evolution skill records.
    void RemovePartnerSkill(int32_t nCode);
    // Every entry freed; count, capacity and grow step 0.
    void Clear();

    // --- the keyed skills: a kind number to a tamer skill code, kept beside the entries (the teleport
    // list reads and clears kind 2 when it closes) ---
    void SetKeyedSkill(int32_t nKey, int32_t nSkillCode) { m_mapKeyed[nKey] = nSkillCode; }
    // False, and nSkillCode untouched, when the kind holds nothing.
    bool FindKeyedSkill(int32_t nKey, int32_t& nSkillCode) const;
    void RemoveKeyedSkill(int32_t nKey) { m_mapKeyed.erase(nKey); }

    CsC_AvObject* GetOwner() const { return m_pOwner; }
    int32_t GetLastOpened() const { return m_nLastOpened; }
    void SetLastOpened(int32_t nValue) { m_nLastOpened = nValue; }

    // A table skill's cooldown in seconds with the margin.
    static double CooldownOf(const CsSkillMng::sINFO& kSkill);

private:
    sSKILL* Append(const CsSkillMng::sINFO* pSkill, int32_t nAniID, double dCoolLength);
    // Starts the cooldown so that it ends one second after the server's end, on g_dGameTime.
    static void StartCooldownUntil(sSKILL& kEntry, uint32_t nCoolEnd, uint32_t nNow);
    int32_t FindNth(int32_t n, bool bPassive) const;
    // Frees the entry and repairs the owner's quick slots.
    void RemoveAt(int32_t nIndex);
    void RepairQuickSlots(int32_t nRemoved);
    void ShiftQuickSlots(int32_t nInserted);
    // The quick-slot page of the owner (a tamer's first page, a partner's evolution slot); null without.
    sQUICKSLOT* OwnQuickSlotPage() const;

    cPtrArray m_kSkills;
    CsC_AvObject* m_pOwner = nullptr;
    int32_t m_nLastOpened = -1;
    std::map<int32_t, int32_t> m_mapKeyed;
};

// The skill in a slot (0-3) of a creature's form, when the skill table has it; else null.
const CsSkillMng::sINFO* GetCreatureSkill(uint32_t nCreatureID, int32_t nSlot);
// Files the code into the evolution skill records of the player's partner's current form.
void AssignEvolutionSkill(uint32_t nCode);
// The skill list of one of the player's characters: -1 the tamer, 0-2 the partner of that slot; null
// when the character or its list is not there.
cSkillList* GetOwnSkillList(int32_t nOwner);
// Every cooldown of the list still running ends at once.
void EndRunningCooldowns(cSkillList& kList);
// The same, and the chat hears of it (an item effect).
void ResetRunningCooldowns(cSkillList& kList);
// An entry's icon at 32 x 32 with the cooldown pie over it while the skill cools down.
void RenderSkillEntry(const cSkillList::sSKILL& kEntry, int x, int y);
