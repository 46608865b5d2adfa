#include "client/app/services/WorldViewApp.h"

#include "client/app/engine/CEngine.h"
#include "client/app/game/CInGameMng.h"
#include "client/app/game/cWorldMarks.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/object/CEventSceneMng.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/ui/CCursor.h"
#include "client/ui/CDamageNumberMng.h"
#include "client/ui/IWorldView.h"
#include "client/object/CsC_PathProp.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CMoveControl.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/characters/FindObjectByUID16.h"
#include "client/world/characters/cCharLabel.h"
#include "client/world/scenes/cTacticsAni.h"
#include "client/world/scenes/cTalkScene.h"
#include "client/world/characters/cType.h"
#include "client/windows/quest/map/MapWindows.h"

namespace {

// The entry masks of the preview modes that draw "all but" the flagged entries.
constexpr uint32_t kPreviewExceptFive = 5;
constexpr uint32_t kPreviewExceptNone = 0;

// Clamping is the HP bars' business: the ratios are handed on as the stat blocks give them.
void ReadRatios(CsC_AvObject* pObject, UI::sWORLD_OBJECT& kOut)
{
    if (const CsC_AvObject::sBASE_STAT* pStat = pObject->GetBaseStat())
        kOut.fHpRatio = pStat->GetHPRate();
    if (CTamerUser* pTamer = AsTamerUser(pObject)) {
        if (const CTamerUser::sUSER_STAT* pStat = pTamer->GetUserStat()) {
            kOut.fDsRatio = pStat->GetKVRate();
            kOut.fThirdRatio = pStat->GetValue3Rate();
        }
    } else if (CPelkoUser* pPartner = AsPelkoUser(pObject)) {
        if (const CPelkoUser::sUSER_STAT* pStat = pPartner->GetUserStat())
            kOut.fDsRatio = pStat->GetKVRate();
    }
}

// What an overlay reads of a character object.
bool Snapshot(CsC_AvObject* pObject, UI::sWORLD_OBJECT& kOut)
{
    if (pObject == nullptr)
        return false;
    kOut.nClassID = pObject->GetClassID();
    kOut.kPos = pObject->GetPos();
    kOut.fHeight = pObject->GetToolHeight();
    // The loader threads change the state: it counts only when two readings agree.
    kOut.bLoaded = pObject->GetLoadState() == CsC_AvObject::kLoadedState &&
                   pObject->GetLoadState() == CsC_AvObject::kLoadedState;
    kOut.bRender = pObject->m_bEnableRender != 0;
    const wchar_t* pcName = pObject->GetName();
    kOut.strName = pcName != nullptr ? pcName : L"";
    kOut.kLabelColor = pObject->GetNameColor();
    kOut.nModelID = pObject->GetModelID();
    ReadRatios(pObject, kOut);
    return true;
}

// The player's own tamer, when it is the player's tamer class.
CTamerUser* OwnTamer()
{
    return g_pCharMng != nullptr ? AsTamerUser(g_pCharMng->GetMyTamer()) : nullptr;
}

// The world object of an overlay's kind and id, or null.
CsC_AvObject* ObjectOf(int32_t nKind, uint32_t nID)
{
    switch (nKind) {
    case UI::OBJECT_CHARACTER:
    case UI::OBJECT_SHOP:
        return FindObjectByUID16(static_cast<uint16_t>(nID));
    case UI::OBJECT_SCENE:
        return g_pEventSceneMng != nullptr ? g_pEventSceneMng->FindSceneObject(static_cast<int32_t>(nID)) : nullptr;
    case UI::OBJECT_NPC:
        return FindNpcById(nID);
    default:
        return nullptr;
    }
}

class WorldViewApp final : public UI::IWorldView
{
public:
    void ShowDamageNumber(int32_t nMotion, int32_t nSet, int32_t nValue, float fX, float fY, float fZ,
                          float fAngle) override
    {
        ::ShowDamageNumber(nMotion, nSet, nValue, fX, fY, fZ, fAngle);
    }

    // The in-game controller's pick at the cursor, the player's own characters left out.
    bool PickObject(UI::sWORLD_PICK& kHit) override
    {
        if (g_pInGameMng == nullptr || g_pCursor == nullptr)
            return false;
        const CsPoint kCursor = g_pCursor->GetPos();
        uint32_t uTypeWord = 0;
        CsC_AvObject* pObject = g_pInGameMng->PickObject(&uTypeWord, kCursor.x, kCursor.y, false);
        if (pObject == nullptr)
            return false;
        kHit.pObject = pObject;
        kHit.uTypeKey = uTypeWord;
        return true;
    }

    UI::sPREVIEW_OBJECT DescribePreviewObject(const CsC_AvObject* pConstObject) override
    {
        UI::sPREVIEW_OBJECT kOut;
        if (pConstObject == nullptr)
            return kOut;
        // Reading the load state takes the object's lock and the height is a virtual query; neither
        // changes the object.
        auto* pObject = const_cast<CsC_AvObject*>(pConstObject);
        kOut.bLoaded = pObject->GetLoadState() == CsC_AvObject::kLoadedState;
        kOut.kPos = pObject->GetPos();
        kOut.kFacing = pObject->GetDir();
        kOut.fBaseHeight = pObject->m_fModelHeight;
        kOut.fScale = pObject->GetScale();
        kOut.fHeight = pObject->GetToolHeight();
        return kOut;
    }

    void RenderPreviewObject(CsC_AvObject* pObject, UI::ePREVIEW_DRAW eMode, float /*fValue*/,
                             bool bEffects) override
    {
        CsC_NodeHolder* pHolder = pObject != nullptr ? pObject->GetNodeHolder() : nullptr;
        if (pHolder == nullptr)
            return;
        switch (eMode) {
        case UI::ePREVIEW_DRAW::WITH_VALUE:
            pHolder->Render();
            break;
        case UI::ePREVIEW_DRAW::EXCEPT_FLAG_5:
            pHolder->RenderMasked(kPreviewExceptFive);
            break;
        case UI::ePREVIEW_DRAW::EXCEPT_FLAG_0:
            pHolder->RenderMasked(kPreviewExceptNone);
            break;
        }
        if (!bEffects)
            return;
        if (CsC_EffectProp* pEffects = pObject->GetEffectProp())
            pEffects->Render();
    }

    NiPoint3 WorldToScreen(const NiPoint3& kPoint) override
    {
        if (g_pEngine == nullptr)
            return UI::IWorldView::WorldToScreen(kPoint);
        return g_pEngine->WorldToScreen(kPoint);
    }

    // Characters (and shop signs) by their 16-bit id, the running event scene's actors and NPCs by id.
    bool FindObject(int32_t nKind, uint32_t nID, UI::sWORLD_OBJECT& kOut) override
    {
        return Snapshot(ObjectOf(nKind, nID), kOut);
    }

    // The label of a character (or scene actor) that has one; nothing for any other object.
    void SetLabelAlpha(int32_t nKind, uint32_t nID, float fAlpha) override
    {
        if (cCharLabel* pLabel = cCharLabel::Of(ObjectOf(nKind, nID)))
            pLabel->SetAlpha(fAlpha);
    }

    // The player's tamer and main partner as the character manager holds them.
    UI::sOWN_CHARACTERS GetOwnCharacters() override
    {
        UI::sOWN_CHARACTERS kOwn;
        if (g_pCharMng == nullptr)
            return kOwn;
        if (CsC_AvObject* pTamer = g_pCharMng->GetMyTamer()) {
            kOwn.bTamer = true;
            kOwn.nTamerID = static_cast<uint32_t>(pTamer->GetID());
            kOwn.kTamerPos = pTamer->GetPos();
        }
        if (CPelko* pPartner = AsPelko(g_pCharMng->GetMyPelko(0))) {
            kOwn.bPartner = true;
            kOwn.nPartnerID = static_cast<uint32_t>(pPartner->GetID());
            kOwn.kPartnerPos = pPartner->GetPos();
            kOwn.bPartnerWalking = CsC_HasPath(pPartner);
            kOwn.bPartnerInBattle = pPartner->IsBattle();
        }
        return kOwn;
    }

    // The loaded map's background colour (its alpha kept).
    void GetMapBackground(NiColorRGBA& kColor) override
    {
        if (g_pTerrainRoot == nullptr)
            return;
        const float* afColour = g_pTerrainRoot->GetInfo().afBackground;
        kColor.r = afColour[0];
        kColor.g = afColour[1];
        kColor.b = afColour[2];
    }

    // --- targets and the tamer's actions ---
    // A ridden partner stands for its rider: the pick becomes the tamer's (kind 2 with its index).
    bool GetRider(const void* pPartner, UI::sWORLD_PICK& kRider) override
    {
        const CPelko* pRidden = AsPelko(static_cast<CsC_AvObject*>(const_cast<void*>(pPartner)));
        if (pRidden == nullptr || !pRidden->IsRide())
            return false;
        CsC_AvObject* pOwner = pRidden->GetOwnerTamer();
        if (pOwner == nullptr)
            return false;
        cType kKey;
        kKey.Clear();
        kKey.SetUID(static_cast<uint32_t>(pOwner->GetID()));
        kRider.pObject = pOwner;
        kRider.uTypeKey = kKey.GetKey();
        return true;
    }
    // The world marks' target (ring and target window), announced to the contents.
    void SetTarget(void* pObject) override
    {
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->SetTarget(static_cast<CsC_AvObject*>(pObject), true);
    }
    void SelectNextTarget() override
    {
        if (g_pCharMng != nullptr)
            g_pCharMng->SelectNextTarget();
    }
    bool IsTamerRiding() override
    {
        const CTamer* pTamer = g_pCharMng != nullptr ? AsTamer(g_pCharMng->GetMyTamer()) : nullptr;
        return pTamer != nullptr && pTamer->IsRide();
    }
    uint32_t GetTamerAnimation() override
    {
        const CTamer* pTamer = g_pCharMng != nullptr ? AsTamer(g_pCharMng->GetMyTamer()) : nullptr;
        return pTamer != nullptr ? static_cast<uint32_t>(pTamer->CurrentAniID()) : 0u;
    }
    void ClearActionTarget() override
    {
        if (CTamerUser* pTamer = OwnTamer())
            pTamer->SetActionTarget(nullptr);
    }
    // The item becomes the tamer's action target; reaching it picks it up (CTamerUser::OnPathDropped).
    void WalkToObject(void* pObject) override
    {
        CTamerUser* pTamer = OwnTamer();
        auto* pTarget = static_cast<CsC_AvObject*>(pObject);
        if (pTamer == nullptr || pTarget == nullptr)
            return;
        pTamer->SetActionTarget(pTarget);
        const NiPoint3& kAt = pTarget->GetPos();
        pTamer->MoveTo(kAt.x, kAt.y, kAt.z, 0.0f, false, false);
    }
    // The double click: the movement control acts on the object by its class (talk, attack, walk to).
    void ActOnObject(void* pObject) override
    {
        auto* pTarget = static_cast<CsC_AvObject*>(pObject);
        if (g_pMoveControl == nullptr || pTarget == nullptr)
            return;
        cType kKey;
        kKey.Clear();
        kKey.SetUID(static_cast<uint32_t>(pTarget->GetID()));
        g_pMoveControl->OnClickObject(kKey, pTarget);
    }
    bool IsPcRoom() override { return g_pDataMng != nullptr && g_pDataMng->GetPcRoom().nFlag != 0; }
    bool HasPlayerData() override { return g_pDataMng != nullptr; }
    // The mini map shows the arrow's new target.
    void ArrowTargetSet() override { MapWindows::ArrowTargetSet(); }
    // The zone map closes and forgets its find mode.
    void ArrowReleased() override { MapWindows::ArrowReleased(); }

    // The quest arrow's node: the world marks hold its node holder, so it goes before the engine does.
    void RenderNode(NiAVObject* pNode) override
    {
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->RenderQuestArrow(pNode);
    }

    // --- the movement input: the click-to-move control in use ---
    bool HasMoveControl() override { return g_pMoveControl != nullptr; }
    // The talk scene's Enter and Esc; the hatch reveal holds the keys while it plays.
    void TalkNextPage() override
    {
        if (g_pTalkScene != nullptr)
            g_pTalkScene->NextStep();
    }
    void TalkEnd() override
    {
        if (g_pTalkScene != nullptr)
            g_pTalkScene->End();
    }
    bool IsCapturePlaying() override { return g_pTacticsAni != nullptr && g_pTacticsAni->IsPlaying(); }
    bool IsControlSwitching() override { return g_pMoveControl != nullptr && g_pMoveControl->IsCameraGliding(); }
    uint32_t GetKeyboardMove() override
    {
        return g_pMoveControl != nullptr ? static_cast<uint32_t>(g_pMoveControl->GetKeyFlags() & CMoveControl::KEY_ANY)
                                         : 0u;
    }
    void SetKeyboardMove(uint32_t uBits) override
    {
        if (g_pMoveControl != nullptr)
            g_pMoveControl->SetKeys(static_cast<int32_t>(uBits & CMoveControl::KEY_ANY));
    }
    void ClearMoveInput() override
    {
        if (g_pMoveControl != nullptr)
            g_pMoveControl->ResetKeys();
    }
    // The ground under the cursor along the camera's current axes, with the move point shown.
    void MoveToCursorGround() override
    {
        if (g_pMoveControl == nullptr || g_pCursor == nullptr)
            return;
        g_pMoveControl->CopyCameraAxes();
        g_pMoveControl->UpdateKeyVectors();
        ClearActionTarget();
        const CsPoint kCursor = g_pCursor->GetPos();
        g_pMoveControl->OnClickGround(kCursor.x, kCursor.y, 0.0f, 1, false);
    }
    void TurnCameraBehind() override
    {
        if (g_pMoveControl != nullptr)
            g_pMoveControl->CameraTurnBehind();
    }
};

WorldViewApp s_kWorldView;

} // namespace

UI::IWorldView& GetWorldViewApp()
{
    return s_kWorldView;
}
