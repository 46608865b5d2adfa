#pragma once
// The one fake of ICharacters: installed for its lifetime (the seam it replaced is put back when it
// goes). Until the test sets otherwise it answers as the base does, as if no character existed.
//
// Answers: the player's characters and the character table are plain fields; what a character is, has
// or does is a ByObject (one answer per object the test names, one for every other object); where an
// answer must come from a real object, a std::function member answers instead.
//
// Records: every operation that acts on a character is written to kCalls as a line, the operation's
// name and then its arguments in order ("StartRide Partner", "SetPartnerOrder Partner 1 none",
// "TamerMoveTo Tamer 450 150 0 0 0 0"): an object by its name in kNames, else by its own GetName, "none"
// for null and "object" for one without a name; numbers rounded to whole ones, flags as 1 or 0, a point as
// x y z. Each line is also handed to kOnCall when set (a test mixes the lines into its characters' own
// log). Setters among them also change what the matching question answers (SetPendingAction,
// SetBehaviourByMode, SetMoveTarget, SetTamerFlag). Recorded apart as well: the look-ups and label
// questions (they are questions), the walks with their exact places, and the partner change starts,
// whose data live only during the call.

#include "client/object/CsC_AvObject.h"
#include "client/world/ICharacters.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace test {

// An answer per object: the objects the test names, and the answer of every other one.
template <class T>
struct ByObject
{
    ByObject() = default;
    explicit ByObject(T kOtherAnswer) : kOther(std::move(kOtherAnswer)) {}

    T operator()(const CsC_AvObject* pObject) const
    {
        const auto it = kOf.find(pObject);
        return it != kOf.end() ? it->second : kOther;
    }
    T& operator[](const CsC_AvObject* pObject) { return kOf[pObject]; }

    std::map<const CsC_AvObject*, T> kOf;
    T kOther{};
};

class FakeCharacters final : public ICharacters
{
public:
    // A partner change start as the seam was given it, with the way (1 the first, 2 the second operation).
    struct sCHANGE_START
    {
        CsC_AvObject* pPartner;
        sPARTNER_CHANGE_START kStart; // its pData lives only as long as the caller keeps it
        int32_t nWay;
    };

    // A walk a tamer or a partner was sent on (mark: PelkoMoveTo's; TamerMoveTo's is 0).
    struct sWALK
    {
        CsC_AvObject* pObject;
        NiPoint3 kTo;
        float fRange;
        int32_t nMark;
    };

    FakeCharacters() : m_pReplaced(SetCharacters(this)) {}
    ~FakeCharacters() override { SetCharacters(m_pReplaced); }
    FakeCharacters(const FakeCharacters&) = delete;
    FakeCharacters& operator=(const FakeCharacters&) = delete;

    // The seam this one replaced (the character manager's, when one is made), for a test that passes
    // questions on to it.
    ICharacters* Replaced() const { return m_pReplaced; }
    // Puts an object into the character table under a key class, at its own index.
    void Place(uint32_t uClass, CsC_AvObject& kObject) { kTable[{uClass, kObject.m_nIDX}] = &kObject; }
    // A tamer and a partner become each other's counterpart.
    void Pair(CsC_AvObject& kTamer, CsC_AvObject& kPartner)
    {
        kCounterpart[&kTamer] = &kPartner;
        kCounterpart[&kPartner] = &kTamer;
    }
    // The lines of kCalls that begin with the prefix, in order.
    std::vector<std::string> Calls(const std::string& kPrefix) const
    {
        std::vector<std::string> kOut;
        for (const std::string& kLine : kCalls) {
            if (kLine.compare(0, kPrefix.size(), kPrefix) == 0)
                kOut.push_back(kLine);
        }
        return kOut;
    }
    // The line an operation with these arguments is recorded as (a test writes what it expects with it).
    template <class... A>
    std::string Line(const char* szOperation, const A&... kArgs) const
    {
        std::string kLine = szOperation;
        ((kLine += " " + Word(kArgs)), ...);
        return kLine;
    }
    // The name the lines give an object.
    std::string NameOf(CsC_AvObject* pObject) const
    {
        if (pObject == nullptr)
            return "none";
        const auto it = kNames.find(pObject);
        if (it != kNames.end())
            return it->second;
        const wchar_t* szName = pObject->GetName();
        if (szName == nullptr || *szName == L'\0')
            return "object";
        std::string kName;
        for (; *szName != L'\0'; ++szName)
            kName += static_cast<char>(*szName);
        return kName;
    }

    // --- the character table ---
    CsC_AvObject* FindCharacter(uint32_t uClass, uint32_t uIDX) override
    {
        kLookups.emplace_back(uClass, uIDX);
        if (kFindCharacter)
            return kFindCharacter(uClass, uIDX);
        const auto it = kTable.find({uClass, uIDX});
        return it != kTable.end() ? it->second : nullptr;
    }
    void ClearPartnerPendingActions() override { Note("ClearPartnerPendingActions"); }

    // --- the rider pair ---
    CsC_AvObject* GetPartnerOfTamer(CsC_AvObject* pTamer) override { return kCounterpart(pTamer); }
    CsC_AvObject* GetTamerOfPartner(CsC_AvObject* pPartner) override { return kCounterpart(pPartner); }
    void StartRide(CsC_AvObject* pObject) override { Note("StartRide", pObject); }
    void EndRide(CsC_AvObject* pObject) override { Note("EndRide", pObject); }
    bool IsRiding(CsC_AvObject* pObject) override { return kRiding(pObject); }

    // --- a tamer's label and costume ---
    void SetLabelAway(CsC_AvObject* pTamer, bool bAway) override { Note("SetLabelAway", pTamer, bAway); }
    void RefreshLabelName(CsC_AvObject* pTamer) override { Note("RefreshLabelName", pTamer); }
    void ChangeCostumePart(CsC_AvObject* pTamer, uint32_t nValue, int32_t nPartIndex, int32_t nFlag) override
    {
        Note("ChangeCostumePart", pTamer, nValue, nPartIndex, nFlag);
    }
    void RemoveCostumePart(CsC_AvObject* pTamer, int32_t nPartIndex) override
    {
        Note("RemoveCostumePart", pTamer, nPartIndex);
    }
    cCharLabel* GetLabel(CsC_AvObject* pObject) override
    {
        kLabelsAsked.push_back(pObject);
        return kLabel(pObject);
    }

    // --- lists and partners ---
    cBuffList* GetBuffList(CsC_AvObject* pObject) override { return kBuffList(pObject); }
    cSkillList* GetSkillList(CsC_AvObject* pObject) override { return kSkillList(pObject); }
    std::vector<CsC_AvObject*> GetPartners() override { return kPartners; }
    int32_t GetEvolutionSlot(CsC_AvObject* pPartner) override { return kEvolutionSlot(pPartner); }
    uint8_t GetFormKey(CsC_AvObject* pPartner) override { return kFormKey(pPartner); }
    sEVOLUTION_SKILL_SLOT* GetEvolutionSkillSlots() override { return pEvolutionSkills; }

    // --- the click-to-move controls ---
    CMoveControl* GetMoveControl(CsC_AvObject* pObject) override { return kMoveControl(pObject); }
    bool TamerMoveTo(CsC_AvObject* pTamer, const NiPoint3& kTo, float fRange, bool bOnGround,
                     bool bKeepAction) override
    {
        kTamerWalks.push_back({pTamer, kTo, fRange, 0});
        Note("TamerMoveTo", pTamer, kTo, fRange, bOnGround, bKeepAction);
        return bTamerWalks;
    }
    int32_t GetPendingAction(CsC_AvObject* pTamer) override { return kPendingAction(pTamer); }
    void SetPendingAction(CsC_AvObject* pTamer, int32_t nAction) override
    {
        kPendingAction[pTamer] = nAction;
        Note("SetPendingAction", pTamer, nAction);
    }
    void SetActionTarget(CsC_AvObject* pTamer, CsC_AvObject* pTarget) override
    {
        Note("SetActionTarget", pTamer, pTarget);
    }
    void CommandPartnerAttack(CsC_AvObject* pTamer, CsC_AvObject* pTarget) override
    {
        Note("CommandPartnerAttack", pTamer, pTarget);
    }
    void PelkoMoveTo(CsC_AvObject* pPartner, const NiPoint3& kTo, float fRange, int32_t nMark) override
    {
        kPartnerWalks.push_back({pPartner, kTo, fRange, nMark});
        Note("PelkoMoveTo", pPartner, kTo, fRange, nMark);
    }
    int32_t GetBehaviourState(CsC_AvObject* pPartner) override { return kBehaviour(pPartner); }
    void SetBehaviourByMode(CsC_AvObject* pPartner, int32_t nState, CsC_AvObject* pTarget) override
    {
        kBehaviour[pPartner] = nState;
        Note("SetBehaviourByMode", pPartner, nState, pTarget);
    }
    void StandStep(CsC_AvObject* pPartner) override { Note("StandStep", pPartner); }

    // --- the player's own characters ---
    CsC_AvObject* GetPlayerTamer() override { return pTamer; }
    CsC_AvObject* GetPlayerPartner() override { return pPartner; }
    void ChangeEquipPart(CsC_AvObject* pObject, uint32_t nItemID, int32_t nSlot, int32_t nRemaining) override
    {
        Note("ChangeEquipPart", pObject, nItemID, nSlot, nRemaining);
    }
    void RefreshEquipEffects(CsC_AvObject* pObject) override { Note("RefreshEquipEffects", pObject); }

    // --- the player's partner and the mercenaries ---
    int32_t GetBattleState(CsC_AvObject* pObject) override { return kBattleState(pObject); }
    int32_t GetCurrentAnimation(CsC_AvObject* pObject) override { return kAnimation(pObject); }
    bool GetPartnerValues(CsC_AvObject* pObject, sPARTNER_VALUES& kValues) override
    {
        const std::optional<sPARTNER_VALUES> kKnown = kPartnerValues(pObject);
        if (!kKnown)
            return false;
        kValues = *kKnown;
        return true;
    }
    sCHAR_INFO* GetStartPartnerRecord() override { return pStartPartnerRecord; }
    void RefreshTacticsRecord(CsC_AvObject* pObject, int32_t nIndex, sCHAR_INFO&) override
    {
        Note("RefreshTacticsRecord", pObject, nIndex);
    }

    // --- the player's pending requests ---
    bool HasActionInState(CsC_AvObject* pObject, int32_t nState) override
    {
        return kActionStates.count({pObject, nState}) != 0;
    }
    void EvolvePartner(CsC_AvObject* pObject, uint32_t nModelID, CsC_AvObject* pTamerLink) override
    {
        Note("EvolvePartner", pObject, nModelID, pTamerLink);
    }
    void EvolvePartnerSecond(CsC_AvObject* pObject, uint32_t nModelID) override
    {
        Note("EvolvePartnerSecond", pObject, nModelID);
    }
    bool HasFusionTarget(CsC_AvObject* pObject) override { return kFusionTarget(pObject); }
    void StartPartnerChange(CsC_AvObject* pObject, const sPARTNER_CHANGE_START& kStart) override
    {
        ChangeStart("StartPartnerChange", pObject, kStart, 1);
    }
    void StartPartnerChangeSecond(CsC_AvObject* pObject, const sPARTNER_CHANGE_START& kStart) override
    {
        ChangeStart("StartPartnerChangeSecond", pObject, kStart, 2);
    }
    void LinkTamerPartner(CsC_AvObject* pObject, uint32_t nModelID) override
    {
        Note("LinkTamerPartner", pObject, nModelID);
    }
    uint32_t* GetEvolutionSlotFlags(CsC_AvObject* pObject, int32_t nSlot) override
    {
        uint32_t* pFlags = kEvolutionSlotFlags(pObject);
        return pFlags != nullptr && nSlot >= 0 && nSlot < sCHAR_INFO::kEvolutionSlots ? pFlags + nSlot : nullptr;
    }
    void RefreshEvolutionSlot(CsC_AvObject* pObject, int32_t nSlot) override
    {
        Note("RefreshEvolutionSlot", pObject, nSlot);
    }
    uint32_t GetEvolutionSlotModel(CsC_AvObject* pObject, int32_t) override { return kEvolutionSlotModel(pObject); }
    uint32_t GetTableID(CsC_AvObject* pObject) override { return kTableID(pObject); }

    // --- the player's own tamer and quests ---
    bool GetMyTamerPos(NiPoint3& kPos) override
    {
        if (!kMyTamerPos)
            return false;
        kPos = *kMyTamerPos;
        return true;
    }
    void CollectShopNeighbours(std::vector<NiPoint3>& kPlaces) override { kPlaces = kShopNeighbours; }
    uint32_t GetMyTamerTypeID() override { return nMyTamerTypeID; }
    bool IsQuestCompleted(int32_t nQuestID) override { return kCompletedQuests.count(nQuestID) != 0; }
    bool IsQuestGoalsReached(int32_t nQuestID) override { return kReachedQuests.count(nQuestID) != 0; }
    bool GetTamerRequirementValues(uint16_t& nSmall, uint32_t& nLarge) override
    {
        if (!kTamerRequirements)
            return false;
        nSmall = kTamerRequirements->first;
        nLarge = kTamerRequirements->second;
        return true;
    }

    // --- skill use ---
    CsC_AvObject* GetPlayerPartnerAt(int32_t nSlot) override
    {
        if (nSlot == 0)
            return pPartner;
        return nSlot >= 1 && nSlot <= 2 ? apMorePartners[nSlot - 1] : nullptr;
    }
    void SetPartnerOrder(CsC_AvObject* pObject, int32_t nOrder, CsC_AvObject* pTarget) override
    {
        Note("SetPartnerOrder", pObject, nOrder, pTarget);
    }
    void SetOrderTimer(CsC_AvObject* pObject, double dTime) override { Note("SetOrderTimer", pObject, dTime); }
    int32_t GetTeam(CsC_AvObject* pObject) override { return kTeam(pObject); }
    bool IsChangingForm(CsC_AvObject* pObject) override { return kChangingForm(pObject); }
    bool IsCurrentFormFlagged(CsC_AvObject* pObject) override { return kFormFlagged(pObject); }
    int32_t GetEvolutionType(CsC_AvObject* pObject) override { return kEvolutionType(pObject); }
    int32_t GetSkillPoints(CsC_AvObject* pObject) override { return kSkillPoints(pObject); }
    cStateFlags* GetStateFlags(CsC_AvObject* pObject) override { return kStateFlags(pObject); }
    uint8_t GetRestState(CsC_AvObject* pObject) override { return kRestState(pObject); }
    bool IsInBattle(CsC_AvObject* pObject) override { return kInBattle(pObject); }
    bool IsWalkingPath(CsC_AvObject* pObject) override { return kWalkingPath(pObject); }
    bool CanStartAction(CsC_AvObject* pObject) override { return kCanStartAction(pObject); }
    bool IsAttacking(CsC_AvObject* pObject) override { return kAttacking(pObject); }
    void SetSkillAttack(CsC_AvObject* pObject, CsC_AvObject* pTarget, float fRange, int32_t nSkillIndex,
                        bool bAbsolute) override
    {
        Note("SetSkillAttack", pObject, pTarget, fRange, nSkillIndex, bAbsolute);
    }
    void SetAttackTarget(CsC_AvObject* pObject, CsC_AvObject* pTarget) override
    {
        Note("SetAttackTarget", pObject, pTarget);
    }
    void QueueSkillAttack(CsC_AvObject* pObject, CsC_AvObject* pTarget, int32_t nSkillIndex, float fRange,
                          bool bAbsolute) override
    {
        Note("QueueSkillAttack", pObject, pTarget, nSkillIndex, fRange, bAbsolute);
    }
    void QueueMountedAttack(CsC_AvObject* pObject, CsC_AvObject* pTarget) override
    {
        Note("QueueMountedAttack", pObject, pTarget);
    }
    void TamerWalkToward(CsC_AvObject* pObject, CsC_AvObject* pTarget, float fRange) override
    {
        Note("TamerWalkToward", pObject, pTarget, fRange);
    }
    CsC_AvObject* GetMoveTarget(CsC_AvObject* pObject) override { return kMoveTarget(pObject); }
    void SetMoveTarget(CsC_AvObject* pObject, CsC_AvObject* pTarget) override
    {
        kMoveTarget[pObject] = pTarget;
        Note("SetMoveTarget", pObject, pTarget);
    }
    void SetCurrentTamerSkill(CsC_AvObject* pObject, int32_t nTamerSkillIndex) override
    {
        Note("SetCurrentTamerSkill", pObject, nTamerSkillIndex);
    }
    void StartTamerAction(CsC_AvObject* pObject, int32_t nAction) override
    {
        Note("StartTamerAction", pObject, nAction);
    }

    // --- item use ---
    uint8_t GetTamerFlag(CsC_AvObject* pObject) override { return kTamerFlag(pObject); }
    void SetTamerFlag(CsC_AvObject* pObject, uint8_t nFlag) override
    {
        kTamerFlag[pObject] = nFlag;
        Note("SetTamerFlag", pObject, nFlag);
    }
    void ApproachAndUseItem(CsC_AvObject* pObject, CsC_AvObject* pTarget, float fRange, int32_t nItemPos) override
    {
        Note("ApproachAndUseItem", pObject, pTarget, fRange, nItemPos);
    }

    // --- the full-screen scenes ---
    void ClearTamerAttackTarget() override { Note("ClearTamerAttackTarget"); }
    void StopCharacter(CsC_AvObject* pObject) override { Note("StopCharacter", pObject); }
    void StopClickMove() override { Note("StopClickMove"); }
    const char* GetRegionMusic() override { return szRegionMusic; }
    const char* GetPositionMusic() override { return szPositionMusic; }
    CsC_AvObject* AddTempPartner(const NiPoint3& kPos) override
    {
        return kAddTempPartner ? kAddTempPartner(kPos) : nullptr;
    }
    CsC_AvObject* AddTempPelko(uint32_t nCreatureID, const NiPoint3& kPos, float fHeading, uint32_t dwPropFlags,
                               uint32_t dwLoadOption, uint32_t dwNodeOption) override
    {
        Note("AddTempPelko", nCreatureID, kPos, fHeading, dwPropFlags, dwLoadOption, dwNodeOption);
        return kAddTempPelko ? kAddTempPelko(nCreatureID, kPos) : nullptr;
    }
    void DeleteTempCharacter(CsC_AvObject* pObject) override { Note("DeleteTempCharacter", pObject); }
    int32_t GetPartnerEnchantLevel(int32_t nStatKind) override
    {
        const auto it = kPartnerEnchantLevels.find(nStatKind);
        return it != kPartnerEnchantLevels.end() ? it->second : 0;
    }
    void ShowPartnerLevelEffect() override { Note("ShowPartnerLevelEffect"); }

    // --- answers: the player's characters and the character table ---
    CsC_AvObject* pTamer = nullptr;            // GetPlayerTamer
    CsC_AvObject* pPartner = nullptr;          // GetPlayerPartner, GetPlayerPartnerAt(0)
    CsC_AvObject* apMorePartners[2] = {};      // GetPlayerPartnerAt(1), (2)
    std::map<std::pair<uint32_t, uint32_t>, CsC_AvObject*> kTable; // FindCharacter by (key class, index)
    std::function<CsC_AvObject*(uint32_t uClass, uint32_t uIDX)> kFindCharacter; // answers instead when set
    ByObject<CsC_AvObject*> kCounterpart;      // a tamer's partner and a partner's tamer
    std::vector<CsC_AvObject*> kPartners;      // the partner table, in order
    std::optional<NiPoint3> kMyTamerPos;       // none: the player has no tamer
    uint32_t nMyTamerTypeID = 0;
    std::set<int32_t> kCompletedQuests;
    std::set<int32_t> kReachedQuests;          // quests whose goals are all reached
    std::optional<std::pair<uint16_t, uint32_t>> kTamerRequirements; // the two stat values
    std::vector<NiPoint3> kShopNeighbours;
    sEVOLUTION_SKILL_SLOT* pEvolutionSkills = nullptr;
    sCHAR_INFO* pStartPartnerRecord = nullptr;
    const char* szRegionMusic = nullptr;
    const char* szPositionMusic = nullptr;
    std::map<int32_t, int32_t> kPartnerEnchantLevels; // by stat kind
    std::function<CsC_AvObject*(const NiPoint3& kPos)> kAddTempPartner; // unset: no copy is made
    std::function<CsC_AvObject*(uint32_t nCreatureID, const NiPoint3& kPos)> kAddTempPelko; // unset: none made
    bool bTamerWalks = false;                  // TamerMoveTo accepts a path

    // --- answers: what each character is and has ---
    ByObject<cCharLabel*> kLabel;
    ByObject<cBuffList*> kBuffList;
    ByObject<cSkillList*> kSkillList;
    ByObject<CMoveControl*> kMoveControl;
    ByObject<cStateFlags*> kStateFlags;
    ByObject<bool> kRiding;
    ByObject<bool> kInBattle;
    ByObject<bool> kWalkingPath;
    ByObject<bool> kChangingForm;
    ByObject<bool> kFormFlagged;
    ByObject<bool> kCanStartAction;
    ByObject<bool> kAttacking;
    ByObject<bool> kFusionTarget;
    ByObject<int32_t> kEvolutionSlot{-1};
    ByObject<int32_t> kBehaviour{-1};
    ByObject<int32_t> kPendingAction;
    ByObject<int32_t> kBattleState;
    ByObject<int32_t> kAnimation;
    ByObject<int32_t> kTeam;
    ByObject<int32_t> kEvolutionType;
    ByObject<int32_t> kSkillPoints;
    ByObject<uint8_t> kFormKey;
    ByObject<uint8_t> kRestState;
    ByObject<uint8_t> kTamerFlag;
    ByObject<uint32_t> kTableID;
    ByObject<uint32_t> kEvolutionSlotModel;
    ByObject<uint32_t*> kEvolutionSlotFlags;   // a partner's 17 slot flag words
    ByObject<CsC_AvObject*> kMoveTarget;
    ByObject<std::optional<sPARTNER_VALUES>> kPartnerValues; // none: unknown
    std::set<std::pair<const CsC_AvObject*, int32_t>> kActionStates; // (object, state) HasActionInState holds

    // --- records ---
    std::map<const CsC_AvObject*, std::string> kNames; // the names the lines give objects
    std::vector<std::string> kCalls;
    std::function<void(const std::string& kCall)> kOnCall;
    std::vector<std::pair<uint32_t, uint32_t>> kLookups; // FindCharacter's (class, index), in order
    std::vector<CsC_AvObject*> kLabelsAsked;              // GetLabel's objects, in order
    std::vector<sWALK> kTamerWalks;                       // TamerMoveTo's, with exact places
    std::vector<sWALK> kPartnerWalks;                     // PelkoMoveTo's
    std::vector<sCHANGE_START> kChangeStarts;
    std::function<void(const sCHANGE_START& kChange)> kOnChangeStart; // runs while the start's data live

private:
    static std::string Word(const std::string& kText) { return kText; }
    static std::string Word(const char* szText) { return szText; }
    std::string Word(CsC_AvObject* pObject) const { return NameOf(pObject); }
    static std::string Word(std::nullptr_t) { return "none"; }
    static std::string Word(const NiPoint3& kPoint)
    {
        return Word(kPoint.x) + " " + Word(kPoint.y) + " " + Word(kPoint.z);
    }
    static std::string Word(bool bFlag) { return bFlag ? "1" : "0"; }
    template <class N, std::enable_if_t<std::is_arithmetic_v<N>, int> = 0>
    static std::string Word(N nValue)
    {
        if constexpr (std::is_floating_point_v<N>)
            return std::to_string(std::llround(nValue));
        else
            return std::to_string(static_cast<long long>(nValue));
    }

    template <class... A>
    void Note(const char* szOperation, const A&... kArgs)
    {
        kCalls.push_back(Line(szOperation, kArgs...));
        if (kOnCall)
            kOnCall(kCalls.back());
    }
    void ChangeStart(const char* szOperation, CsC_AvObject* pObject, const sPARTNER_CHANGE_START& kStart,
                     int32_t nWay)
    {
        kChangeStarts.push_back({pObject, kStart, nWay});
        if (kOnChangeStart)
            kOnChangeStart(kChangeStarts.back());
        Note(szOperation, pObject, kStart.nModelID, kStart.nStage, kStart.fSeconds, kStart.nValue);
    }

    ICharacters* m_pReplaced;
};

} // namespace test
