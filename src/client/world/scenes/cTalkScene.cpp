/*
 * Picks a dialogue scene by map region, builds its actors and gives the world back when it ends.
 * Start looks up the scene record, creates the actors of its lines, then silences and hides the
 * surroundings; the frame and drawing code work from the same record, step counter and actor map.
 * A non-null scene pointer is what counts as playing: Start sets it after the lookup, End clears
 * it, and Start refuses a second scene in between. The actors are handed to the world host for
 * deletion, not deleted here.
 */
#include "client/world/scenes/cTalkScene.h"

#include "client/network/cCliGame.h"
#include "client/object/CsC_AlphaProp.h"
#include "client/object/CsC_EventObject.h"
#include "client/object/CsC_EventTamerObject.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/object/sTCUnit.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cRenderTex.h"
#include "client/ui/cSprite.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CharacterLoad.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"

#include "base/CsLogFile.h"

#include <cmath>

cTalkScene* g_pTalkScene = nullptr;

namespace {

// Models of this id / 10000 are tamer models: their actors are dressed part objects.
constexpr uint32_t kTamerModelGroup = 8;
// Integer division leaves the group: 81234 / 10000 gives 8 and takes the tamer path, 71234 / 10000
// gives 7 and becomes a plain model.
constexpr uint32_t kModelGroupSize = 10000;
constexpr uint32_t kActorPropFlags = CsC_AvObject::PF_ANIMATION | CsC_AvObject::PF_EFFECT;
constexpr uint32_t kTamerActorPropFlags = 0x1111;
constexpr uint32_t kActorLoadOption = 0x1111;

bool IsActorID(int32_t nActorID)
{
    // 0, 1 and 2 mark a portrait slot without an actor.
    return nActorID > 2;
}

void SetInterfaceShown(bool bShown)
{
    if (g_pGameIF != nullptr)
        g_pGameIF->SetInterfaceShown(bShown);
}

// The 12 equipment slots of the player data as the tamer's parts.
CsC_PartObject::PartSet EquipmentParts()
{
    // Value-initialised first, so a slot without an item keeps its initial item values. The index
    // is written before that test, so an empty slot still says which part it is.
    CsC_PartObject::PartSet kParts{};
    for (int32_t i = 0; i < CsC_PartObject::kPartInfoCount; ++i) {
        kParts[static_cast<size_t>(i)].nPartIndex = i;
        const cItemData* pSlot = g_pDataMng != nullptr ? g_pDataMng->GetEquip().GetSlot(i) : nullptr;
        if (pSlot == nullptr)
            continue;
        kParts[static_cast<size_t>(i)].nItemID = pSlot->GetId();
        kParts[static_cast<size_t>(i)].nExtra = pSlot->m_nEndTime;
    }
    return kParts;
}

CsC_PartObject::PartSet EmptyParts()
{
    CsC_PartObject::PartSet kParts{};
    for (int32_t i = 0; i < CsC_PartObject::kPartInfoCount; ++i)
        kParts[static_cast<size_t>(i)].nPartIndex = i;
    return kParts;
}

CsC_AvObject* MakeTamerActor(int32_t nActorID, uint32_t nModelID, const NiPoint3& kPos, const wchar_t* szName,
                             const CsC_PartObject::PartSet& kParts)
{
    // An actor the pool has released is used again before a new one is allocated. Either way the
    // initialisation below gives it this scene's id, model and position.
    CsC_EventTamerObject* pActor = CsC_EventTamerObjectPool().TakeReleased();
    if (pActor == nullptr)
        pActor = new CsC_EventTamerObject;
    const CsC_AvObject::sCREATE_INFO kCreate = CharacterCreateInfo(kTamerActorPropFlags, kActorLoadOption);
    pActor->InitEventTamer(static_cast<uint32_t>(nActorID), nModelID, kPos.x, kPos.y, kPos.z, 0.0f, &kCreate, kParts);
    pActor->SetName(szName);
    pActor->m_eEventState = EVENT_STATE_ACTIVE;
    return pActor;
}

CsC_AvObject* MakeModelActor(int32_t nActorID, uint32_t nModelID, const NiPoint3& kPos, const wchar_t* szName)
{
    CsC_EventObject* pActor = CsC_EventObjectPool().TakeReleased();
    if (pActor == nullptr)
        pActor = new CsC_EventObject;
    const CsC_AvObject::sCREATE_INFO kCreate = CharacterCreateInfo(kActorPropFlags, kActorLoadOption);
    pActor->Init(static_cast<uint32_t>(nActorID), nModelID, kPos.x, kPos.y, kPos.z, 0.0f, &kCreate);
    pActor->SetName(szName);
    pActor->m_eEventState = EVENT_STATE_ACTIVE;
    // The load is queued last, once the actor has its id, position and name. MakeTamerActor queues
    // nothing itself; it passes the part set to its initialisation instead.
    QueueCharacterLoad(pActor, sTCUnit::KIND_KFM, CharacterModelPath(nModelID));
    return pActor;
}

} // namespace

cTalkScene::cTalkScene() = default;

cTalkScene::~cTalkScene()
{
    Release();
}

// Grows faster than the height: 100 gives 100 x sqrt(1.5), about 122.5, while 200 gives 200 x
// sqrt(3), about 346.4. A height of 0 gives distance 0.
float cTalkScene::PartnerPortraitDistance(float fModelHeight)
{
    return fModelHeight * std::sqrt(fModelHeight * 0.3f * 0.05f);
}

// Each sprite and button is tested before its Delete, so this also works when Init has not run or
// when it is called twice; the destructor relies on that.
void cTalkScene::Release()
{
    ReleaseActors();
    for (std::unique_ptr<cRenderTex>& pTarget : m_apTarget)
        pTarget.reset();
    for (std::unique_ptr<cSprite>* pSprite : {&m_pDim, &m_pTopBar, &m_pBottomBar, &m_pTextBox}) {
        if (*pSprite)
            (*pSprite)->Delete();
        pSprite->reset();
    }
    for (std::unique_ptr<cButton>* pButton : {&m_pSkip, &m_pNext}) {
        if (*pButton)
            (*pButton)->Delete();
        pButton->reset();
    }
    m_kTitle.Delete();
    m_kLines.Delete();
    m_kRegionIndex.clear();
    m_pScene = nullptr;
}

void cTalkScene::SetMap(uint32_t nMapID)
{
    m_kRegionIndex.clear();
    if (g_pSceneDataMng == nullptr)
        return;
    for (const auto& [nSceneID, kScene] : g_pSceneDataMng->GetSceneMap()) {
        if (kScene == nullptr || static_cast<uint32_t>(kScene->kInfo.nGroup) != nMapID)
            continue;
        // Map 3 with scene number 7 gives key 307, the same sum TakeRegionScene builds. If two
        // scenes of a map share a number, the one visited later replaces the earlier.
        m_kRegionIndex[static_cast<int32_t>(nMapID) * kRegionKeyPerMap + kScene->kInfo.nNumber] = nSceneID;
    }
}

int32_t cTalkScene::TakeRegionScene(uint32_t nMapID, int32_t nRegion)
{
    const auto it = m_kRegionIndex.find(static_cast<int32_t>(nMapID) * kRegionKeyPerMap + nRegion);
    if (it == m_kRegionIndex.end())
        return 0;
    const int32_t nSceneID = it->second;
    m_kRegionIndex.erase(it);
    return nSceneID;
}

void cTalkScene::Start(int32_t nSceneID)
{
    if (IsPlaying()) {
        // A second scene would pile its actors onto the first one's.
        WriteTextLog(g_pCriticalLog, L"Talk scene %d asked for while scene %d plays", nSceneID, m_nSceneID);
        return;
    }
    m_nSceneID = nSceneID;
    const bool bConnected = net::g_pGame != nullptr;
    if (bConnected && g_pResist != nullptr && g_pResist->IsGameEventDone(nSceneID))
        return;

    StopPlayerCharacters();
    FireChatLine(0, kStartChatCode);
    GetCharacters().StopClickMove();

    // Clears what the last scene left. A ready flag still set would make Update skip the wait for
    // the new actors and the showing of the first step.
    m_bReady = 0;
    for (sPORTRAIT& kPortrait : m_akPortrait)
        kPortrait = sPORTRAIT{};
    const CsSceneDataMng::sSCENE* pScene = g_pSceneDataMng != nullptr ? g_pSceneDataMng->FindScene(nSceneID) : nullptr;
    if (pScene == nullptr)
        return;
    m_pScene = pScene;
    g_nSceneMode = kSceneMode;
    m_nStep = 0;

    // The actors of every line are created up front, so no later step has to wait for a model. An
    // id used in several lines or slots gets one actor, because the map is asked first; an id that
    // could not be created is tried again at its next use.
    for (const CsSceneDataMng::sSCENE_LINE& kLine : pScene->vecLine) {
        for (int nSlot = 0; nSlot < kPortraitCount; ++nSlot) {
            const int32_t nActorID = kLine.GetPortraitID(nSlot);
            if (IsActorID(nActorID) && m_kActors.count(nActorID) == 0)
                CreateActor(nActorID);
        }
    }

    // A scene without a music name leaves the current music playing.
    if (pScene->kInfo.szText[0] != '\0')
        FadeToMusic(pScene->kInfo.szText);

    g_bCharSound = 0;
    if (g_pResist != nullptr) {
        // The setting itself is overwritten, so its value must be kept first for End to write
        // back.
        m_bSavedAmbient = g_pResist->m_Global.bAmbient;
        g_pResist->m_Global.bAmbient = 0;
    }
    if (g_pSoundMgr != nullptr)
        g_pSoundMgr->StopAllSounds();
    SetInterfaceShown(false);

    m_kTitle.SetText(pScene->kInfo.szName);
    // The title starts invisible. Update begins to raise it once the actors have loaded, so the
    // fade is not spent during the wait.
    m_kTitle.SetAlpha(0.0f);
    m_bTitleFadeIn = 1;
    m_fTitleAlpha = 0.0f;

    if (bConnected)
        net::g_pGame->SendMisc_1088();
}

void cTalkScene::CreateActor(int32_t nActorID)
{
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pTamer = kSeam.GetPlayerTamer();
    // The actors all start where the player's tamer stands, or at the origin without one.
    const NiPoint3 kPos = pTamer != nullptr ? pTamer->GetPos() : NiPoint3(0.0f, 0.0f, 0.0f);
    CsC_AvObject* pActor = nullptr;
    if (nActorID == kTamerActor) {
        // Leaving without a map entry is enough to report failure: FindActor then returns null for
        // the id and its portrait slot stays empty.
        if (pTamer == nullptr)
            return;
        pActor = MakeTamerActor(nActorID, pTamer->GetModelID(), kPos, pTamer->GetName(), EquipmentParts());
    } else if (nActorID == kPartnerActor) {
        CsC_AvObject* pPartner = kSeam.GetPlayerPartner();
        if (pPartner == nullptr)
            return;
        pActor = MakeModelActor(nActorID, pPartner->GetModelID(), kPos, pPartner->GetName());
    } else {
        const CsSceneDataMng::sTARGET* pRecord =
            g_pSceneDataMng != nullptr ? FindRecord(g_pSceneDataMng->GetTargetMap(), nActorID) : nullptr;
        if (pRecord == nullptr)
            return;
        const auto nModelID = static_cast<uint32_t>(pRecord->nModelID);
        if (nModelID / kModelGroupSize == kTamerModelGroup)
            pActor = MakeTamerActor(nActorID, nModelID, kPos, pRecord->szName, EmptyParts());
        else
            pActor = MakeModelActor(nActorID, nModelID, kPos, pRecord->szName);
    }
    // Reached with a created actor in each branch, so the map holds no null pointers and the loops
    // over it use the actors unchecked.
    m_kActors[nActorID] = pActor;
    if (CsC_AlphaProp* pAlpha = pActor->GetAlphaProp())
        pAlpha->SetAlpha(CsC_AlphaProp::FADE_NONE, 1.0f);
}

CsC_AvObject* cTalkScene::FindActor(int32_t nActorID) const
{
    const auto it = m_kActors.find(nActorID);
    return it != m_kActors.end() ? it->second : nullptr;
}

void cTalkScene::ReleaseActors()
{
    // The map must be cleared after the hand-over, or later lookups would return actors already
    // given up for deletion.
    for (const auto& [nActorID, pActor] : m_kActors)
        GetWorldHost().DeleteObject(pActor);
    m_kActors.clear();
}

void cTalkScene::End()
{
    if (!IsPlaying())
        return;
    ReleaseActors();

    SetInterfaceShown(true);
    if (g_pResist != nullptr) {
        g_pResist->m_Global.bAmbient = m_bSavedAmbient;
        // Character sound follows the voice setting again, not its value before the scene.
        // Ambience needs the saved copy because Start changed the setting itself.
        g_bCharSound = g_pResist->m_Global.bVoice;
    }
    ICharacters& kSeam = GetCharacters();
    FadeToMusic(kSeam.GetRegionMusic());
    FadeToMusic(kSeam.GetPositionMusic());

    m_kLines.Delete();
    m_nDialogueFade = FADE_NONE;
    g_nSceneMode = 0;
    // From here IsPlaying is false, so a second End returns at once and does not record the scene
    // again.
    m_pScene = nullptr;
    m_bReady = 0;

    if (g_pResist != nullptr) {
        // The id is kept apart from the scene pointer, so it is still valid after the pointer was
        // cleared. A scene that is skipped is marked as done too, since Skip also ends here.
        g_pResist->MarkGameEventDone(m_nSceneID);
        g_pResist->SaveGameEvents();
    }
}
