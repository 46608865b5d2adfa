// The character seam's one implementation: what the world's records ask of the characters, answered
// from the manager's tables.
#include "client/world/characters/CCharMng.h"

#include "client/object/CsC_AniProp.h"
#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_PathProp.h"
#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CMonster.h"
#include "client/world/characters/CMoveControl.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/characters/CharacterLoad.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/cCharLabel.h"
#include "client/world/ICharacters.h"

namespace {

// Most methods follow one pattern: narrow the general object to the class that has the feature,
// forward the call, and otherwise do nothing or return a neutral value such as null, 0 or false.
// Callers can therefore pass any kind of character, but often cannot tell a neutral answer from a
// real 0.
class CharactersCharMng : public ICharacters
{
public:
    explicit CharactersCharMng(CCharMng& kManager) : m_kManager(kManager) {}
    CsC_AvObject* FindCharacter(uint32_t uClass, uint32_t uIDX) override { return m_kManager.FindByClass(uClass, uIDX); }
    bool GetMyTamerPos(NiPoint3& kPos) override
    {
        const CsC_AvObject* pTamer = m_kManager.GetMyTamer();
        // On false kPos is left untouched, so the caller must not read it without checking the
        // result.
        if (pTamer == nullptr)
            return false;
        kPos = pTamer->GetPos();
        return true;
    }
    // Places are appended to what the vector already holds. The player's own tamer is not left out
    // if its shop flags are set.
    void CollectShopNeighbours(std::vector<NiPoint3>& kPlaces) override
    {
        m_kManager.Tamers().ForEachObject([&](CsC_AvObject* pObject) {
            // The cast is unchecked and relies on the tamer table holding nothing but CTamer
            // objects.
            const uint32_t nFlags = static_cast<CTamer*>(pObject)->GetStateFlags()->GetFlags();
            // Either flag is enough, so a shop still being prepared already takes up its place,
            // unlike in the display code, which looks for open shops only.
            if ((nFlags & (cStateFlags::SHOP_OPEN | cStateFlags::SHOP_PREPARE)) != 0)
                kPlaces.push_back(pObject->GetPos());
        });
        m_kManager.Employments().ForEachObject([&](CsC_AvObject* pObject) { kPlaces.push_back(pObject->GetPos()); });
    }
    // --- the start data's records ---
    sCHAR_INFO* GetStartPartnerRecord() override
    {
        // The caller gets the address of the player data's record, not a copy, so a write through
        // it changes that record.
        return g_pDataMng != nullptr ? &g_pDataMng->GetPostLoad().GetPartnerRecord() : nullptr;
    }
    sEVOLUTION_SKILL_SLOT* GetEvolutionSkillSlots() override
    {
        // This points at the first element of the record's array. The length does not travel with
        // it.
        return g_pDataMng != nullptr ? g_pDataMng->GetPostLoad().GetPartnerRecord().aEvoSkill : nullptr;
    }
    // The quest checks the NPCs' display rules ask, from the player data.
    bool IsQuestCompleted(int32_t nQuestID) override { return ::IsQuestCompleted(nQuestID); }
    bool IsQuestGoalsReached(int32_t nQuestID) override
    {
        // The sign is tested before the cast, since -1 would otherwise turn into quest 4294967295.
        return g_pDataMng != nullptr && nQuestID > 0 && g_pDataMng->GetQuest().IsProcessDone(static_cast<uint32_t>(nQuestID));
    }
    uint32_t GetMyTamerTypeID() override
    {
        const CsC_AvObject* pTamer = m_kManager.GetMyTamer();
        // 0 means that the player has no tamer yet.
        return pTamer != nullptr ? pTamer->m_nModelID : 0;
    }
    // --- the rider pair: a tamer's partner by its partner index, a partner's tamer by its owner index ---
    CsC_AvObject* GetPartnerOfTamer(CsC_AvObject* pTamer) override
    {
        const CTamer* pOwner = AsTamer(pTamer);
        return pOwner != nullptr ? pOwner->FindPartner() : nullptr;
    }
    CsC_AvObject* GetTamerOfPartner(CsC_AvObject* pPartner) override
    {
        const CPelko* pPelko = AsPelko(pPartner);
        // The partner stores only its owner's index, so the tamer is looked up anew on each call.
        // Null is a normal answer when that tamer is not in the table.
        return pPelko != nullptr ? m_kManager.GetTamer(static_cast<uint32_t>(pPelko->GetOwnerTamerIDX())) : nullptr;
    }
    // An object is tried as a partner first and as a tamer second, and only that one side starts
    // riding. The other half of the pair needs its own call.
    void StartRide(CsC_AvObject* pObject) override
    {
        if (CPelko* pPelko = AsPelko(pObject))
            pPelko->StartRide();
        else if (CTamer* pTamer = AsTamer(pObject))
            pTamer->StartRide();
    }
    // Like StartRide, this ends the ride for the given object alone.
    void EndRide(CsC_AvObject* pObject) override
    {
        if (CPelko* pPelko = AsPelko(pObject))
            pPelko->EndRide();
        else if (CTamer* pTamer = AsTamer(pObject))
            pTamer->EndRide();
    }
    bool IsRiding(CsC_AvObject* pObject) override
    {
        if (const CPelko* pPelko = AsPelko(pObject))
            return pPelko->IsRide();
        const CTamer* pTamer = AsTamer(pObject);
        return pTamer != nullptr && pTamer->IsRide();
    }

    // --- a tamer's costume ---
    void ChangeCostumePart(CsC_AvObject* pTamer, uint32_t nValue, int32_t nPartIndex, int32_t nFlag) override
    {
        // The record's third field is the remaining time or count that ChangeEquipPart fills in. A
        // costume part has none and passes 0, but hands on its flag.
        if (CTamer* pOwner = AsTamer(pTamer))
            pOwner->ChangePart(CTamer::sPART_RECORD{ nValue, nPartIndex, 0 }, nFlag != 0);
    }
    void RemoveCostumePart(CsC_AvObject* pTamer, int32_t nPartIndex) override
    {
        if (CTamer* pOwner = AsTamer(pTamer))
            pOwner->RemovePart(nPartIndex);
    }
    void ChangeEquipPart(CsC_AvObject* pTamer, uint32_t nItemID, int32_t nSlot, int32_t nRemaining) override
    {
        // Same call as for a costume part, but with the remaining value set and the flag fixed to
        // false.
        if (CTamer* pOwner = AsTamer(pTamer))
            pOwner->ChangePart(CTamer::sPART_RECORD{ nItemID, nSlot, nRemaining }, false);
    }
    void RefreshEquipEffects(CsC_AvObject* pTamer) override
    {
        if (CTamer* pOwner = AsTamer(pTamer))
            pOwner->UpdateCostumeEffects();
    }

    // --- the player's own characters ---
    CsC_AvObject* GetPlayerTamer() override { return m_kManager.GetMyTamer(); }
    // Slot 0 of the player's partners is the one the seam treats as the partner in play.
    // GetPlayerPartnerAt reaches the others.
    CsC_AvObject* GetPlayerPartner() override { return m_kManager.GetMyPelko(0); }
    int32_t GetBattleState(CsC_AvObject* pPartner) override
    {
        const CPelko* pPelko = AsPelko(pPartner);
        return pPelko != nullptr ? pPelko->GetBattleState() : 0;
    }
    // What the player's partner keeps of its mercenary record: level, experience, base scale, the four
    // enchant levels (enchant words 1 to 4), its record value and the evolution slots.
    bool GetPartnerValues(CsC_AvObject* pPartner, sPARTNER_VALUES& kValues) override
    {
        const CPelkoUser* pPelko = AsPelkoUser(pPartner);
        // Both the class and the user stat are checked before the first write, so on false kValues
        // is unchanged.
        if (pPelko == nullptr || pPelko->GetUserStat() == nullptr)
            return false;
        // The level is narrowed to 16 bits to fit the record.
        kValues.nLevel = static_cast<int16_t>(pPelko->GetUserStat()->m_nLevel);
        kValues.nExp = static_cast<uint64_t>(pPelko->GetUserStat()->GetExp());
        kValues.fScale = pPelko->m_fOrgScale;
        // Without an enchant record the four levels keep what the caller had in them, so kValues
        // should be initialised beforehand. Index 0 takes word 1 and index 3 takes word 4.
        if (const CPelko::sENCHANT_STAT* pEnchant = pPelko->GetEnchantStat())
            for (int i = 0; i < 4; ++i)
                kValues.anEnchantLevel[i] = static_cast<uint16_t>(pEnchant->anWord[i + 1]);
        kValues.nPartnerValue = pPelko->GetRecordValue();
        // Slots the partner does not have are skipped and keep their old content in kValues. Those
        // it has are copied by value, so later changes to the partner do not show.
        for (int i = 0; i < sCHAR_INFO::kEvolutionSlots; ++i)
            if (const sEVOLUTION_SLOT* pSlot = pPelko->GetEvolSlot(i))
                kValues.aEvoSlot[i] = *pSlot;
        return true;
    }
    int32_t GetCurrentAnimation(CsC_AvObject* pObject) override
    {
        const CsC_AniProp* pAni = pObject != nullptr ? pObject->GetAniProp() : nullptr;
        // 0 is returned both for a missing object and for one without an animation property.
        return pAni != nullptr ? pAni->GetAniID() : 0;
    }

    // --- what the classes carry ---
    cCharLabel* GetLabel(CsC_AvObject* pObject) override
    {
        if (CPelko* pPelko = AsPelko(pObject))
            return pPelko->GetLabel();
        if (CTamer* pTamer = AsTamer(pObject))
            return pTamer->GetLabel();
        if (CNpc* pNpc = AsNpc(pObject))
            return pNpc->GetLabel();
        CMonster* pMonster = AsMonster(pObject);
        return pMonster != nullptr ? pMonster->GetLabel() : nullptr;
    }
    // The away mark and the name line live on the label, whichever class carries it.
    void SetLabelAway(CsC_AvObject* pTamer, bool bAway) override
    {
        if (cCharLabel* pLabel = GetLabel(pTamer))
            pLabel->SetAway(bAway);
    }
    void RefreshLabelName(CsC_AvObject* pTamer) override
    {
        if (cCharLabel* pLabel = GetLabel(pTamer))
            pLabel->RefreshNameIcon();
    }
    // NPCs are not asked here although they carry a label, so the chain is one step shorter than
    // in GetLabel.
    cBuffList* GetBuffList(CsC_AvObject* pObject) override
    {
        if (CPelko* pPelko = AsPelko(pObject))
            return pPelko->GetBuffList();
        if (CTamer* pTamer = AsTamer(pObject))
            return pTamer->GetBuffList();
        CMonster* pMonster = AsMonster(pObject);
        return pMonster != nullptr ? pMonster->GetBuffList() : nullptr;
    }
    cSkillList* GetSkillList(CsC_AvObject* pObject) override
    {
        // Other players' partners are answered with null even though the class has a skill list.
        // Only the player's own characters give theirs out, and the tamer branch below follows the
        // same rule.
        if (CPelko* pPelko = AsPelko(pObject))
            return pPelko->GetClassID() == CHAR_CLASS_PELKO_USER ? pPelko->GetSkillList() : nullptr;
        CTamer* pTamer = AsTamer(pObject);
        return pTamer != nullptr && pTamer->GetClassID() == CHAR_CLASS_TAMER_USER ? pTamer->GetSkillList() : nullptr;
    }

    // The result is a snapshot, so the caller may change the partner table while going through it.
    // The pointers are not owned and go stale once a partner is deleted.
    std::vector<CsC_AvObject*> GetPartners() override
    {
        std::vector<CsC_AvObject*> kPartners;
        m_kManager.Pelkos().ForEachObject([&kPartners](CsC_AvObject* pObject) { kPartners.push_back(pObject); });
        return kPartners;
    }

    // --- the player's tamer, as its click-to-move control steers it (other objects: the absent answers) ---
    CMoveControl* GetMoveControl(CsC_AvObject* pObject) override
    {
        // The partner and the tamer each have a control of their own. The pointer leads into the
        // object and is valid only as long as that object lives.
        if (CPelkoUser* pPartner = AsPelkoUser(pObject))
            return &pPartner->GetMoveControl();
        CTamerUser* pTamer = AsTamerUser(pObject);
        return pTamer != nullptr ? &pTamer->GetMoveControl() : nullptr;
    }
    void PelkoMoveTo(CsC_AvObject* pPartner, const NiPoint3& kTo, float fRange, int32_t nMark) override
    {
        if (CPelkoUser* pOwn = AsPelkoUser(pPartner))
            pOwn->MoveTo(kTo.x, kTo.y, kTo.z, fRange, nMark);
    }
    int32_t GetBehaviourState(CsC_AvObject* pPartner) override
    {
        const CPelkoUser* pOwn = AsPelkoUser(pPartner);
        // The absent answer is -1 because 0 is a real state, standing.
        return pOwn != nullptr ? pOwn->GetBehaviourState() : -1;
    }
    void SetBehaviourByMode(CsC_AvObject* pPartner, int32_t nState, CsC_AvObject* pTarget) override
    {
        if (CPelkoUser* pOwn = AsPelkoUser(pPartner))
            pOwn->SetBehaviourByMode(nState, pTarget);
    }
    void StandStep(CsC_AvObject* pPartner) override
    {
        if (CPelkoUser* pOwn = AsPelkoUser(pPartner))
            pOwn->StandStep();
    }

    // --- the player's partners' evolution slots ---
    int32_t GetEvolutionSlot(CsC_AvObject* pPartner) override
    {
        const CPelkoUser* pOwn = AsPelkoUser(pPartner);
        const CsEvolutionMng::sEVO_SLOT* pEntry = pOwn != nullptr ? pOwn->GetCurEvolEntry() : nullptr;
        // The number passes through an unsigned 16-bit type, so a real slot comes out between 0
        // and 65535 and cannot be mistaken for the -1 that means no slot.
        return pEntry != nullptr ? static_cast<uint16_t>(pEntry->nSlotNumber) : -1;
    }
    // The key of the current form is the low byte of its slot number, as the partner's own requests send it.
    uint8_t GetFormKey(CsC_AvObject* pPartner) override
    {
        const CPelkoUser* pOwn = AsPelkoUser(pPartner);
        const CsEvolutionMng::sEVO_SLOT* pEntry = pOwn != nullptr ? pOwn->GetCurEvolEntry() : nullptr;
        // Only the low byte survives: slot number 258 gives key 2. A key of 0 may also mean that
        // there is no current form.
        return pEntry != nullptr ? static_cast<uint8_t>(pEntry->nSlotNumber) : 0;
    }
    // The caller can change the flags directly through this pointer. Nothing is recomputed by
    // that, which is what RefreshEvolutionSlot is for.
    uint32_t* GetEvolutionSlotFlags(CsC_AvObject* pPartner, int32_t nSlot) override
    {
        CPelkoUser* pOwn = AsPelkoUser(pPartner);
        sEVOLUTION_SLOT* pSlot = pOwn != nullptr ? pOwn->GetEvolSlot(nSlot) : nullptr;
        return pSlot != nullptr ? &pSlot->nFlags : nullptr;
    }
    // The bounds handed on cover a single slot: for slot 3 they are 3 and 4.
    void RefreshEvolutionSlot(CsC_AvObject* pPartner, int32_t nSlot) override
    {
        if (CPelkoUser* pOwn = AsPelkoUser(pPartner))
            pOwn->ComputeSlotStates(true, nSlot, nSlot + 1);
    }
    uint32_t GetEvolutionSlotModel(CsC_AvObject* pPartner, int32_t nSlot) override
    {
        const CPelkoUser* pOwn = AsPelkoUser(pPartner);
        const CsEvolutionMng::sEVO_INFO* pTree = pOwn != nullptr ? pOwn->GetEvolTree() : nullptr;
        // nSlot is matched by the tree's own search and is not used as an array index, so a number
        // the tree does not know gives null and the answer 0.
        const CsEvolutionMng::sEVO_SLOT* pEntry = pTree != nullptr ? pTree->FindSlotByTarget(nSlot) : nullptr;
        return pEntry != nullptr ? static_cast<uint32_t>(pEntry->nCreatureID) : 0;
    }
    bool TamerMoveTo(CsC_AvObject* pTamer, const NiPoint3& kTo, float fRange, bool bOnGround, bool bKeepAction) override
    {
        CTamerUser* pOwn = AsTamerUser(pTamer);
        // False also covers an object that is not the player's tamer, in which case no move is
        // tried.
        return pOwn != nullptr && pOwn->MoveTo(kTo.x, kTo.y, kTo.z, fRange, bOnGround, bKeepAction);
    }
    int32_t GetPendingAction(CsC_AvObject* pTamer) override
    {
        const CTamerUser* pOwn = AsTamerUser(pTamer);
        return pOwn != nullptr ? pOwn->GetAction() : 0;
    }
    // This form sets the action with a null target. StartTamerAction is the variant that brings a
    // target along.
    void SetPendingAction(CsC_AvObject* pTamer, int32_t nAction) override
    {
        if (CTamerUser* pOwn = AsTamerUser(pTamer))
            pOwn->SetPendingAction(nAction, nullptr);
    }
    // This writes the same target that SetMoveTarget writes and GetMoveTarget reads, so setting
    // one replaces the other.
    void SetActionTarget(CsC_AvObject* pTamer, CsC_AvObject* pTarget) override
    {
        if (CTamerUser* pOwn = AsTamerUser(pTamer))
            pOwn->SetActionTarget(pTarget);
    }
    void CommandPartnerAttack(CsC_AvObject* pTamer, CsC_AvObject* pTarget) override
    {
        if (CTamerUser* pOwn = AsTamerUser(pTamer))
            pOwn->CommandPartnerAttack(pTarget);
    }

    // --- skill use ---
    CsC_AvObject* GetPlayerPartnerAt(int32_t nSlot) override
    {
        // The bounds are tested here, before the manager is asked, so an invalid slot gives null.
        return nSlot >= 0 && nSlot < CCharMng::kMyPelkoSlots ? m_kManager.GetMyPelko(nSlot) : nullptr;
    }
    int32_t GetTeam(CsC_AvObject* pPartner) override
    {
        const CPelko* pPelko = AsPelko(pPartner);
        return pPelko != nullptr ? pPelko->GetTeam() : 0;
    }
    // Only tamers have these flags. For partners, monsters and the rest the answer is null.
    cStateFlags* GetStateFlags(CsC_AvObject* pObject) override
    {
        CTamer* pTamer = AsTamer(pObject);
        return pTamer != nullptr ? pTamer->GetStateFlags() : nullptr;
    }
    uint8_t GetTamerFlag(CsC_AvObject* pTamer) override
    {
        const CTamerUser* pOwn = AsTamerUser(pTamer);
        // 0 is also the answer for other players' tamers, so it does not prove that the player's
        // flag is clear.
        return pOwn != nullptr ? pOwn->GetTamerFlag() : 0;
    }
    void SetTamerFlag(CsC_AvObject* pTamer, uint8_t nFlag) override
    {
        if (CTamerUser* pOwn = AsTamerUser(pTamer))
            pOwn->SetTamerFlag(nFlag);
    }
    void ApproachAndUseItem(CsC_AvObject* pTamer, CsC_AvObject* pTarget, float fRange, int32_t nItemPos) override
    {
        if (CTamerUser* pOwn = AsTamerUser(pTamer))
            pOwn->ApproachAndUseItem(pTarget, fRange, nItemPos);
    }
    // Partners and tamers are asked directly. For anything else, monsters included, the answer is
    // false.
    bool IsInBattle(CsC_AvObject* pObject) override
    {
        if (const CPelko* pPelko = AsPelko(pObject))
            return pPelko->IsBattle();
        const CTamer* pTamer = AsTamer(pObject);
        return pTamer != nullptr && pTamer->IsBattle();
    }
    // An object without an animation property has no action to interrupt.
    bool CanStartAction(CsC_AvObject* pObject) override
    {
        const CsC_AniProp* pAni = pObject != nullptr ? pObject->GetAniProp() : nullptr;
        // A null object takes the same way and gives true, so a caller that needs an existing
        // character has to test for it separately.
        return pAni == nullptr || pAni->CanBreakAni();
    }
    bool IsAttacking(CsC_AvObject* pObject) override
    {
        const CsC_AttackProp* pAttack = CsC_GetAttackProp(pObject);
        return pAttack != nullptr && pAttack->m_bAttacking != 0;
    }
    // Sets target, range and skill together. SetAttackTarget below is for changing the target
    // while keeping the other two.
    void SetSkillAttack(CsC_AvObject* pObject, CsC_AvObject* pTarget, float fRange, int32_t nSkillIndex,
                        bool bAbsolute) override
    {
        if (CsC_AttackProp* pAttack = CsC_GetAttackProp(pObject))
            pAttack->SetTarget(pTarget, fRange, nSkillIndex, bAbsolute ? 1 : 0);
    }
    void SetAttackTarget(CsC_AvObject* pObject, CsC_AvObject* pTarget) override
    {
        // The range and attack index are read back from the property and passed in again, because
        // SetTarget takes them all at once and would otherwise overwrite them.
        if (CsC_AttackProp* pAttack = CsC_GetAttackProp(pObject))
            pAttack->SetTarget(pTarget, pAttack->GetRange(), pAttack->GetAttackIndex(), pAttack->IsInRange() ? 1 : 0);
    }
    void TamerWalkToward(CsC_AvObject* pTamer, CsC_AvObject* pTarget, float fRange) override
    {
        CTamerUser* pOwn = AsTamerUser(pTamer);
        if (pOwn != nullptr && pTarget != nullptr) {
            // The tamer walks to where the target stands now. MoveTo is given coordinates and not
            // the object, so a target that moves on needs a new call.
            const NiPoint3& kTo = pTarget->GetPos();
            pOwn->MoveTo(kTo.x, kTo.y, kTo.z, fRange, false, false);
        }
    }
    // A partner's orders are its behaviour states (0 stand, 1 follow, 2 attack, 3 approach through the
    // attack property), set as the play mode sets them; the order timer is its follow timer.
    void SetPartnerOrder(CsC_AvObject* pPartner, int32_t nOrder, CsC_AvObject* pTarget) override
    {
        // This is the same call as SetBehaviourByMode, so an order replaces whatever behaviour was
        // set that way before.
        if (CPelkoUser* pOwn = AsPelkoUser(pPartner))
            pOwn->SetBehaviourByMode(nOrder, pTarget);
    }
    void SetOrderTimer(CsC_AvObject* pPartner, double dTime) override
    {
        if (CPelkoUser* pOwn = AsPelkoUser(pPartner))
            pOwn->SetLastFollowTime(dTime);
    }
    int32_t GetEvolutionType(CsC_AvObject* pPartner) override
    {
        const CPelko* pPelko = AsPelko(pPartner);
        const CsPelkoMng::sINFO* pInfo = pPelko != nullptr ? pPelko->GetTableInfo() : nullptr;
        // 0 stands both for an object that is not a partner and for a partner without a table
        // record.
        return pInfo != nullptr ? pInfo->GetCreatureType() : 0;
    }
    // A partner's unspent skill points are kept in its current form's evolution slot record.
    int32_t GetSkillPoints(CsC_AvObject* pObject) override
    {
        const CPelkoUser* pOwn = AsPelkoUser(pObject);
        // The points belong to the form, so the answer can change when the partner evolves. Other
        // players' partners give 0.
        const sEVOLUTION_SLOT* pSlot = pOwn != nullptr ? pOwn->GetCurEvolSlot() : nullptr;
        return pSlot != nullptr ? pSlot->GetSkillPoints() : 0;
    }
    bool IsWalkingPath(CsC_AvObject* pObject) override { return pObject != nullptr && CsC_HasPath(pObject); }
    // The riding tamer's attacks wait for the dismount: the partner takes them over then.
    void QueueSkillAttack(CsC_AvObject* pTamer, CsC_AvObject* pTarget, int32_t nSkillIndex, float fRange,
                          bool bAbsolute) override
    {
        // The order is range, skill index, absolute flag. The range loses its fraction, so 2.75 is
        // queued as 2. The array exists only during this call, so SetRideEndAction must take the
        // values before it returns.
        const int32_t aData[3] = { static_cast<int32_t>(fRange), nSkillIndex, bAbsolute ? 1 : 0 };
        if (CTamerUser* pOwn = AsTamerUser(pTamer))
            pOwn->SetRideEndAction(kRideEndSkillAttack, pTarget, aData);
    }
    void QueueMountedAttack(CsC_AvObject* pTamer, CsC_AvObject* pTarget) override
    {
        // An ordinary attack needs no further values, so the data pointer is null.
        if (CTamerUser* pOwn = AsTamerUser(pTamer))
            pOwn->SetRideEndAction(kRideEndAttack, pTarget, nullptr);
    }
    CsC_AvObject* GetMoveTarget(CsC_AvObject* pTamer) override
    {
        const CTamerUser* pOwn = AsTamerUser(pTamer);
        return pOwn != nullptr ? pOwn->GetActionTarget() : nullptr;
    }
    void SetMoveTarget(CsC_AvObject* pTamer, CsC_AvObject* pTarget) override
    {
        if (CTamerUser* pOwn = AsTamerUser(pTamer))
            pOwn->SetActionTarget(pTarget);
    }
    // Action 1 uses the current tamer skill once the approach reaches its target.
    void SetCurrentTamerSkill(CsC_AvObject* pTamer, int32_t nTamerSkillIndex) override
    {
        // This only stores the skill. StartTamerAction has to be called with action 1 to put it to
        // use.
        if (CTamerUser* pOwn = AsTamerUser(pTamer))
            pOwn->SetAttackSkill(nTamerSkillIndex);
    }
    // The action's target is the one in the tamer's attack property, so that target must be set
    // before this call. Without an attack property the action starts with a null target.
    void StartTamerAction(CsC_AvObject* pTamer, int32_t nAction) override
    {
        CTamerUser* pOwn = AsTamerUser(pTamer);
        const CsC_AttackProp* pAttack = CsC_GetAttackProp(pTamer);
        if (pOwn != nullptr)
            pOwn->SetPendingAction(nAction, pAttack != nullptr ? pAttack->GetAttackTarget() : nullptr);
    }
    // The partner's id in the partner table is the creature id its quest checks use.
    uint32_t GetTableID(CsC_AvObject* pPartner) override
    {
        // The player's partner is tried first because it would also pass as a CPelko and then
        // report the ID of its table record instead of the quest one.
        if (const CPelkoUser* pOwn = AsPelkoUser(pPartner))
            return pOwn->GetQuestCreatureId();
        const CPelko* pPelko = AsPelko(pPartner);
        return pPelko != nullptr && pPelko->GetTableInfo() != nullptr ? static_cast<uint32_t>(pPelko->GetTableInfo()->nId) : 0;
    }

    // --- the full-screen scenes ---
    void ClearTamerAttackTarget() override
    {
        // The range and attack index are kept, so clearing the target does not disturb the rest of
        // the attack settings.
        if (CsC_AttackProp* pAttack = CsC_GetAttackProp(m_kManager.GetMyTamer()))
            pAttack->SetTarget(nullptr, pAttack->GetRange(), pAttack->GetAttackIndex(), 0);
    }
    void StopCharacter(CsC_AvObject* pObject) override
    {
        // Dropping the path is all that happens: an attack or a pending action is not cancelled
        // here.
        if (pObject != nullptr)
            pObject->DeletePath();
    }
    void StopClickMove() override
    {
        // This resets the keys of the global move control, while StopCharacter deals with one
        // object's path.
        if (g_pMoveControl != nullptr)
            g_pMoveControl->ResetKeys();
    }
    // The region's music is the one the tamer's region look-up kept; its position has no other.
    const char* GetRegionMusic() override
    {
        const CTamerUser* pTamer = AsTamerUser(m_kManager.GetMyTamer());
        return pTamer != nullptr ? pTamer->GetRegionMusic() : nullptr;
    }
    const char* GetPositionMusic() override { return GetRegionMusic(); }
    // --- the enchant card scene's pedestal partners ---
    CsC_AvObject* AddTempPartner(const NiPoint3& kPos) override
    {
        // The pedestal shows a copy of the partner in slot 0, made from its table ID. Null comes
        // back when that partner or its table record is missing, and also when the manager refuses
        // another temporary character.
        const CPelko* pPartner = AsPelko(m_kManager.GetMyPelko(0));
        if (pPartner == nullptr || pPartner->GetTableInfo() == nullptr)
            return nullptr;
        const CsC_AvObject::sCREATE_INFO kCreate = CharacterCreateInfo(kTempPartnerLoadFlags, kTempPartnerLoadFlags);
        return m_kManager.AddTempPelko(kCreate, kPos.x, kPos.y, kPos.z, 0.0f,
                                       static_cast<uint32_t>(pPartner->GetTableInfo()->nId));
    }
    CsC_AvObject* AddTempPelko(uint32_t nCreatureID, const NiPoint3& kPos, float fHeading, uint32_t dwPropFlags,
                               uint32_t dwLoadOption, uint32_t dwNodeOption) override
    {
        // The caller decides all three create values here, whereas AddTempPartner uses the fixed
        // partner flags. The braces fill the fields in order, so the argument order matters.
        const CsC_AvObject::sCREATE_INFO kCreate{dwPropFlags, dwLoadOption, dwNodeOption};
        return m_kManager.AddTempPelko(kCreate, kPos.x, kPos.y, kPos.z, fHeading, nCreatureID);
    }
    void DeleteTempCharacter(CsC_AvObject* pObject) override { m_kManager.DeleteTempChar(pObject); }
    int32_t GetPartnerEnchantLevel(int32_t nStatKind) override
    {
        const CPelko* pPartner = AsPelko(m_kManager.GetMyPelko(0));
        const CPelko::sENCHANT_STAT* pEnchant = pPartner != nullptr ? pPartner->GetEnchantStat() : nullptr;
        // The kind is checked against the range before it is used as an index, and a value outside
        // gives 0, like a partner without enchants.
        if (pEnchant == nullptr || nStatKind < 0 || nStatKind >= CPelko::kEnchantKinds)
            return 0;
        // Kinds count from 0 but the levels start at word 1, so kind 0 reads word 1 and kind 2
        // reads word 3, the same layout GetPartnerValues copies.
        return pEnchant->anWord[1 + nStatKind];
    }
    void ShowPartnerLevelEffect() override
    {
        // Both effects are shown on the partner in slot 0, and nothing happens when that slot is
        // empty.
        if (CPelko* pPartner = AsPelko(m_kManager.GetMyPelko(0))) {
            pPartner->ShowLevelEffect();
            pPartner->ShowEnchantEffect();
        }
    }

private:
    static constexpr uint32_t kTempPartnerLoadFlags = 0x1111; // as the manager's other partners
    // These two numbers are handed to SetRideEndAction, so they must stay equal to the values the
    // tamer acts on when the ride ends.
    static constexpr int32_t kRideEndAttack = 2;      // the partner attacks the target
    static constexpr int32_t kRideEndSkillAttack = 3; // the partner's attack property takes the queued skill

    // Held by reference and not owned, so the manager must outlive this object.
    CCharMng& m_kManager;
};

} // namespace

// The caller owns the result and has to release it before the manager goes, since the object keeps
// a reference to kManager.
std::unique_ptr<ICharacters> MakeCharacters(CCharMng& kManager)
{
    return std::make_unique<CharactersCharMng>(kManager);
}
