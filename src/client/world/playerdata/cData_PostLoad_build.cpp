// Building the player's tamer and partner from the start data once the map has loaded, in the order
// the steps below take.
#include "client/network/port/WindowTypes.h"
#include "client/world/playerdata/cData_PostLoad.h"

#include "client/network/GameRules.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_EffectProp.h"
#include "client/object/CsC_PartObject.h"
#include "client/object/CsC_World.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsMapPortalMng.h"
#include "client/table/CsNpcMng.h"
#include "client/table/CsNpcMng_records.h"
#include "client/ui/ICameraView.h"
#include "client/ui/cGameInterface.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/cCharLabel.h"

#include <cstring>

namespace {

constexpr int kEventAchieveTitle = 309; // the handler leaves the title the tamer's label shows
constexpr int kEventWorldBuilt = 132;
constexpr int32_t kPartnerHolder = 1;   // the main partner's quick-slot holder (partner index 0 + 1)
constexpr uint32_t kItemEntry = 1;      // a quick-slot entry holding an item
// Selects the low 17 bits of an entry's nID; RestoreQuickSlots compares and replaces these and
// keeps the bits above them.
constexpr uint32_t kEntryIDMask = 0x1FFFF;
constexpr uint8_t kPcRoomOn = 1;
constexpr int kPcRoomWindowSub = 3;
constexpr int kPcRoomWindowValue = 3;
// The fixed camera directions of map 3: toward its entry gate after a portal move, and without one.
constexpr float kGateX = 19970.0f;
constexpr float kGateY = 16500.0f;
constexpr float kTurnedMapPitch = -400.0f;
const NiPoint3 kTurnedMapView(419.0f, 1598.0f, -400.0f);

void AddEffect(CsC_AvObject& kCharacter, const char* szFile)
{
    if (CsC_EffectProp* pEffects = kCharacter.GetEffectProp())
        pEffects->AddTableEffect(szFile);
}

// The record's name, closed within its 33 units (the record is packed, so it is copied unit by unit).
void CopyName(const sCHAR_INFO& kRecord, wchar_t (&szName)[sCHAR_INFO::kNameUnits])
{
    for (int i = 0; i < sCHAR_INFO::kNameUnits; ++i)
        szName[i] = kRecord.szName[i];
    // Overwrites the last unit, so a name that fills all 33 units is cut to 32 and still ends
    // properly.
    szName[sCHAR_INFO::kNameUnits - 1] = L'\0';
}

// The tamer's looks: the item, slot and use period of each of the twelve equipment slots.
CsC_PartObject::PartSet EquipmentParts()
{
    // Without a data manager or a slot the part keeps its own index with id 0 and period 0, so the
    // set has an entry for every position.
    CsC_PartObject::PartSet kParts{};
    for (int32_t i = 0; i < CsC_PartObject::kPartInfoCount; ++i) {
        const cItemData* pSlot = g_pDataMng != nullptr ? g_pDataMng->GetEquip().GetSlot(i) : nullptr;
        kParts[static_cast<size_t>(i)] = { pSlot != nullptr ? pSlot->GetId() : 0u, i,
                                           pSlot != nullptr ? pSlot->m_nUsePeriod : 0 };
    }
    return kParts;
}

// A null pUser is passed on to the holder, which BuildTamer uses for the extra one. A holder that
// does not exist is skipped.
void AssignQuickSlots(int32_t nHolder, CsC_AvObject* pUser)
{
    if (cQuickSlotHolder* pHolder = g_pDataMng != nullptr ? g_pDataMng->GetQuickSlotHolder(nHolder) : nullptr)
        pHolder->Assign(pUser);
}

void TurnToward(CsC_AvObject& kCharacter, const NiPoint3& kPoint)
{
    kCharacter.SetRotationToward(kPoint.x, kPoint.y, kPoint.z, true);
}

} // namespace

// The steps depend on their order. The partner needs the finished tamer as its owner, the tutorial
// check reads the quests rebuilt just before it, and it also needs g_bFirstBuild, which
// PlaceCamera clears. If the partner cannot be made, the tamer stays, but the later steps are
// skipped and the buff lists keep their entries.
void cData_PostLoad::BuildCharacters()
{
    // Cleared before anything can fail, so IsLoaded reads false after an attempt that built
    // nothing.
    m_nLoaded = 0;
    if (g_pCharMng == nullptr)
        return;
    // The manager logs an index beyond its tables; nothing more can be built then.
    CTamerUser* pTamer = BuildTamer();
    if (pTamer == nullptr)
        return;
    RestoreTimedSkills(*pTamer);
    RestoreQuickSlots();
    RestoreCooldowns(*pTamer);
    CPelkoUser* pPartner = BuildPartner(*pTamer);
    if (pPartner == nullptr)
        return;
    const uint32_t nMapID = CsC_GetWorld().GetMapID();
    // Marks the map in the current set only, so a first visit still passes the achievement test in
    // OpenRegion, which reads the previous set.
    if (g_pDataMng != nullptr)
        g_pDataMng->GetMapOpen().OpenMap(static_cast<int32_t>(nMapID));
    RefreshQuestsAndMaps(nMapID);
    StartTutorial(*pTamer, nMapID);
    PlaceCamera(*pTamer, *pPartner, nMapID);
    // Opens the notice window only while g_bPcRoomNotice is set; the flag is dropped at the end of
    // a completed build, so the next build does not show it again.
    if (g_bPcRoomNotice && g_pDataMng != nullptr && g_pDataMng->GetPcRoom().nFlag == kPcRoomOn &&
        g_pGameIF != nullptr)
        g_pGameIF->OpenWindow(WT_BG_SPRITE, kPcRoomWindowSub, kPcRoomWindowValue);
    BindMoveControl(*pTamer, *pPartner);
    PutOnBuffs(*pTamer, *pPartner);
    g_bPcRoomNotice = false;
}

CTamerUser* cData_PostLoad::BuildTamer()
{
    wchar_t szName[sCHAR_INFO::kNameUnits];
    CopyName(m_kTamer, szName);
    CTamerUser* pTamer =
        g_pCharMng->CreateTamerUser(m_kTamer.kType.GetIDX(), m_kTamer.kType.GetTypeID(), m_nX, m_nY, 0.0f, szName,
                                    EquipmentParts(), static_cast<uint32_t>(m_nSpawnValue));
    if (pTamer == nullptr)
        return nullptr;
    m_kTamer.ApplyTo(pTamer, true);
    pTamer->SetStartWord(static_cast<uint32_t>(m_nSecondSpawnValue));
    pTamer->SetExpireTime(static_cast<uint32_t>(m_nExpireTime));
    // The event passes the address of this variable and the value is read straight after, so the
    // handler must write it during the call. It stays 0 if no handler does.
    int32_t nTitle = 0;
    FireGameEvent(kEventAchieveTitle, &nTitle);
    pTamer->GetLabel()->SetAchievement(nTitle);
    // Taken from the partner's record, because the partner itself is only built later, in
    // BuildPartner.
    pTamer->SetPartnerIndex(static_cast<int32_t>(m_kPartner.kType.GetIDX()));
    AddEffect(*pTamer, kCreateEffect);
    if (const CTamerUser::sUSER_STAT* pStat = pTamer->GetUserStat())
        pTamer->SetCommentValue(pStat->GetValue3());
    pTamer->SetTamerFlag(m_kTamer.nTamerFlag);
    // The bars take the tamer's sets before the saved entries come back into them.
    AssignQuickSlots(CDataMng::kTamerHolder, pTamer);
    AssignQuickSlots(CDataMng::kExtraHolder, nullptr);
    return pTamer;
}

// Moves the timed skills from the record into the tamer's skill list. An entry counts only when
// both its key and its value are nonzero.
void cData_PostLoad::RestoreTimedSkills(CTamerUser& kTamer)
{
    for (int i = 0; i < sCHAR_INFO::kTimedEntries; ++i) {
        const int32_t nKey = m_kTamer.anTimedKey[i];
        const int32_t nValue = m_kTamer.anTimedValue[i];
        if (nKey != 0 && nValue != 0)
            kTamer.GetSkillList()->AddTamerSkill(nKey, static_cast<uint32_t>(m_kTamer.anTimedEnd[i]), nValue);
    }
    // The entries are used up here, so a later build does not add the same skills again unless the
    // record is filled anew.
    for (int i = 0; i < sCHAR_INFO::kTimedEntries; ++i) {
        m_kTamer.anTimedKey[i] = 0;
        m_kTamer.anTimedValue[i] = 0;
        m_kTamer.anTimedEnd[i] = 0;
    }
}

// Copies the saved entries into the current page of the tamer's holder, which BuildTamer has
// assigned by then. Nothing happens unless the data manager asks for a restore.
void cData_PostLoad::RestoreQuickSlots()
{
    if (g_pDataMng == nullptr || !g_pDataMng->IsQuickSlotRestore())
        return;
    sQUICKSLOT* pPage = g_pDataMng->GetQuickSlotHolder(CDataMng::kTamerHolder)->GetCurrentPage();
    if (pPage == nullptr)
        return;
    const sQUICKSLOT::sENTRY(&aSaved)[sQUICKSLOT::kSlotCount] = g_pDataMng->GetSavedTamerSlots();
    for (int i = 0; i < sQUICKSLOT::kSlotCount; ++i) {
        sQUICKSLOT::sENTRY& kEntry = pPage->aSlot[i];
        const sQUICKSLOT::sENTRY& kSaved = aSaved[i];
        // An entry whose low 17 bits already agree is left as it is, its kind included. Saved item
        // entries are not brought back.
        if ((kEntry.nID & kEntryIDMask) == (kSaved.nID & kEntryIDMask) || kSaved.nKind == kItemEntry)
            continue;
        kEntry.nKind = kSaved.nKind;
        // Joins the upper bits of the present entry to the low 17 bits of the saved one: 0x60005
        // with a saved 0x20009 becomes 0x60009.
        kEntry.nID = (kEntry.nID & ~kEntryIDMask) | (kSaved.nID & kEntryIDMask);
    }
}

// Runs after RestoreTimedSkills, so the skills added there are already in the list when their
// codes are looked up.
void cData_PostLoad::RestoreCooldowns(CTamerUser& kTamer)
{
    cSkillList& kSkills = *kTamer.GetSkillList();
    for (int i = 0; i < sCHAR_INFO::kTimedEntries; ++i) {
        const int32_t nSkillID = m_kTamer.anCooldownSkill[i];
        if (nSkillID == 0)
            continue;
        const int32_t nIndex = kSkills.FindSkillCode(nSkillID);
        // A cooldown whose skill the tamer does not have is dropped, as the loop below empties the
        // record in either case.
        if (kSkills.IsValidIndex(nIndex))
            kSkills.RestoreCooldown(nIndex, static_cast<uint32_t>(m_kTamer.anCooldownEnd[i]));
    }
    for (int i = 0; i < sCHAR_INFO::kTimedEntries; ++i) {
        m_kTamer.anCooldownSkill[i] = 0;
        m_kTamer.anCooldownEnd[i] = 0;
    }
}

// Builds the partner at the same start position as the tamer. A null result makes BuildCharacters
// stop.
CPelkoUser* cData_PostLoad::BuildPartner(CTamerUser& kTamer)
{
    wchar_t szName[sCHAR_INFO::kNameUnits];
    CopyName(m_kPartner, szName);
    CPelkoUser* pPartner =
        g_pCharMng->CreatePelkoUser(0, m_kPartner.kType.GetIDX(), m_kPartner.kType.GetTypeID(), m_nX, m_nY, 0.0f,
                                    szName, m_kPartner.nBaseEvoUnit);
    if (pPartner == nullptr)
        return nullptr;
    if (const CsEvolutionMng::sEVO_SLOT* pEntry = pPartner->GetCurEvolEntry()) {
        // The slot number is the entry's low 16 bits: the enabled word lies above it.
        const uint16_t nSlot = static_cast<uint16_t>(pEntry->nSlotNumber);
        // Looks for the saved skills of the partner's current evolution: an entry number of
        // 0x00010003 gives slot 3, and records with that key add both of their skills. There is no
        // early exit, so a second record with the same key would be added as well.
        for (int i = 0; i < sEVOLUTION_SKILL_SLOT::kCount; ++i) {
            const sEVOLUTION_SKILL_SLOT& kSkills = m_kPartner.aEvoSkill[i];
            if (kSkills.nKey != nSlot)
                continue;
            pPartner->GetSkillList()->AddSkill(static_cast<int32_t>(kSkills.anSkill[0]), kSkills.anExtra[0]);
            pPartner->GetSkillList()->AddSkill(static_cast<int32_t>(kSkills.anSkill[1]), kSkills.anExtra[1]);
        }
    }
    m_kPartner.ApplyTo(pPartner, true);
    pPartner->SetOwnerTamerIDX(static_cast<int32_t>(kTamer.m_nIDX));
    AddEffect(*pPartner, kCreateEffect);
    // The stop is sent for the position the partner really has after creation, read back from it
    // and not taken from the start data.
    const NiPoint3 kPos = pPartner->GetPos();
    pPartner->GetMoveControl().SendStopAt(kPos.x, kPos.y);
    AssignQuickSlots(kPartnerHolder, pPartner);
    return pPartner;
}

void cData_PostLoad::RefreshQuestsAndMaps(uint32_t /*nMapID*/)
{
    // The quests are rebuilt before the windows are refreshed, so that the windows are drawn from
    // the new quest state.
    if (g_pDataMng != nullptr)
        g_pDataMng->GetQuest().RebuildAfterLogin();
    IWorldHost& kHooks = GetWorldHost();
    kHooks.RefreshQuestWindows(false);
    kHooks.RefreshMapWindows();
}

void cData_PostLoad::StartTutorial(CTamerUser& kTamer, uint32_t nMapID)
{
    IWorldHost& kHooks = GetWorldHost();
    // A tutorial already running is continued whatever the map, level or quest state; the
    // conditions below apply only to starting one.
    if (kHooks.IsTutorialRunning()) {
        kHooks.ContinueTutorial();
        return;
    }
    const CTamerUser::sUSER_STAT* pStat = kTamer.GetUserStat();
    // Starts only for a fresh character: the first build, level 1, no experience and the
    // tutorial's own map. A tamer without a stat record does not qualify.
    if (!g_bFirstBuild || pStat == nullptr || pStat->m_nLevel != 1 || pStat->GetExp() != 0 || nMapID != kTutorialMap)
        return;
    if (g_pDataMng == nullptr || g_pDataMng->GetQuest().GetInfo().Check(kTutorialQuest) != nQuest::STATE_AVAILABLE)
        return;
    // Without its guide's record the tutorial cannot show who speaks.
    const CsNpcMng::sNPC* pGuide = g_pNpcMng != nullptr ? FindRecord(g_pNpcMng->GetNpcMap(), kTutorialNpc) : nullptr;
    if (pGuide == nullptr)
        return;
    kHooks.StartTutorial(kTutorialNpc, pGuide->szTitle);
}

// Chooses the view by how the player arrived: toward the nearest door in battle, toward the
// portal's target after a portal move, or along a fixed direction on map 3. When no door or portal
// is found, camera direction and characters are left as they are, but the closing steps still run.
void cData_PostLoad::PlaceCamera(CTamerUser& kTamer, CPelkoUser& kPartner, uint32_t nMapID)
{
    CsC_World& kWorld = CsC_GetWorld();
    UI::ICameraView& kCamera = UI::GetCameraView();
    if (g_nPlayMode == kPlayModeBattle) {
        NiPoint3 kDoor;
        const NiPoint3 kPos = kPartner.GetPos();
        if (kWorld.FindDoorNear(kPos.x, kPos.y, kDoor)) {
            // The direction runs from a point 500 above the partner to the door, so it tilts down:
            // a door 300 away along y at the same height gives (0, 300, -500).
            kCamera.TurnCameraAlong(NiPoint3(kDoor.x - kPos.x, kDoor.y - kPos.y, kDoor.z - kPos.z - kCameraHeight));
            TurnToward(kTamer, kDoor);
            TurnToward(kPartner, kDoor);
        }
    } else if (g_bPortalMove != 0 && g_nPortalValue != 0) {
        // The portal is sought in the loaded map's group by the portal value and the previous
        // position, so SetPosition must have kept that position for a match.
        const CsMapPortalMng::sPORTAL_ENTRY* pPortal =
            g_pMapPortalMng != nullptr
                ? CsMapPortalMng::FindPortalAt(g_pMapPortalMng->GetGroup(static_cast<int32_t>(nMapID)), g_nPortalValue,
                                               m_nPrevX, m_nPrevY)
                : nullptr;
        if (pPortal != nullptr) {
            const float fPrevX = static_cast<float>(m_nPrevX);
            const float fPrevY = static_cast<float>(m_nPrevY);
            const NiPoint3 kTo(static_cast<float>(pPortal->kInfo.nPosX), static_cast<float>(pPortal->kInfo.nPosY), 0.0f);
            // Only the camera uses the fixed gate on map 3; both characters still turn to the
            // portal's own target below.
            if (nMapID == kTurnedMap) {
                kCamera.TurnCameraAlong(NiPoint3(kGateX - fPrevX, kGateY - fPrevY, kTurnedMapPitch));
            } else {
                // The view starts 500 above the ground at the previous position and ends on the
                // ground at the target. On level ground, from (0, 0) to (1000, 0), the direction
                // is (1000, 0, -500).
                const NiPoint3 kFrom(fPrevX, fPrevY, kWorld.GetHeight(fPrevX, fPrevY) + kCameraHeight);
                kCamera.TurnCameraAlong(NiPoint3(kTo.x, kTo.y, kWorld.GetHeight(kTo.x, kTo.y)) - kFrom);
            }
            TurnToward(kTamer, kTo);
            TurnToward(kPartner, kTo);
        }
    } else if (nMapID == kTurnedMap) {
        kCamera.TurnCameraAlong(kTurnedMapView);
    }
    kCamera.UpdateCameraNode();
    // Cleared only after StartTutorial has read it, so later builds cannot start the tutorial.
    g_bFirstBuild = false;
    FireGameEvent(kEventWorldBuilt, nullptr);
}

// Decides which character the click-to-move control drives. In battle it is the partner; otherwise
// the nMoveTarget setting chooses, and without g_pResist it is the tamer.
void cData_PostLoad::BindMoveControl(CTamerUser& kTamer, CPelkoUser& kPartner)
{
    CsC_AvObject* pControlled = &kPartner;
    if (g_nPlayMode == kPlayModeBattle) {
        g_pMoveControl = &kPartner.GetMoveControl();
        if (CsC_EffectProp* pEffects = kPartner.GetEffectProp())
            pEffects->SetSlotEffect(kBattleMarkSlot, kBattleMarkEffect);
    } else {
        const bool bPartner = g_pResist != nullptr && g_pResist->m_Global.nMoveTarget != 0;
        g_pMoveControl = bPartner ? &kPartner.GetMoveControl() : &kTamer.GetMoveControl();
        if (!bPartner)
            pControlled = &kTamer;
        // Without a portal move the camera target is put 500 above the ground at the controlled
        // character; after a portal move this step leaves the target alone.
        if (g_bPortalMove == 0) {
            const NiPoint3 kPos = pControlled->GetPos();
            UI::GetCameraView().SetCameraTarget(NiPoint3(kPos.x, kPos.y, CsC_GetWorld().GetHeight(kPos.x, kPos.y) + kCameraHeight));
        }
    }
    // Both branches above have set g_pMoveControl by now. The camera axes are copied after
    // PlaceCamera has turned the camera, and the key vectors are updated after that.
    g_pMoveControl->CopyCameraAxes();
    g_pMoveControl->UpdateKeyVectors();
}

// Puts the collected buffs on both characters and empties the lists, so a second build does not
// add them twice. It needs both characters, which is why the buffs wait in lists until the build
// reaches its end.
void cData_PostLoad::PutOnBuffs(CTamerUser& kTamer, CPelkoUser& kPartner)
{
    for (const sBUFF& kBuff : m_kTamerBuffs)
        kTamer.GetBuffList()->AddBuff(kBuff.nBuffID, 0, static_cast<uint32_t>(kBuff.nEndTime), kBuff.nLevel, 0);
    m_kTamerBuffs.clear();
    for (const sBUFF& kBuff : m_kPartnerBuffs)
        kPartner.GetBuffList()->AddBuff(kBuff.nBuffID, 0, static_cast<uint32_t>(kBuff.nEndTime), kBuff.nLevel, 0);
    m_kPartnerBuffs.clear();
}
