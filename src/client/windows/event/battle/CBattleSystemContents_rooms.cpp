// The two 3D rooms behind the registration and result screens: the room scene with its creature box,
// the local-only characters standing in the box, the room cameras and the world camera's return.
#include "client/windows/event/battle/CBattleSystemContents.h"

#include "client/lobby/LobbyBackground.h"
#include "client/lobby/RoomCamera.h"
#include "client/map/nsCSGBFUNC.h"
#include "client/object/CsC_PartObject.h"
#include "client/table/CsBattleTableMng.h"
#include "client/world/ICharacters.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CTamer.h"

#include "engine/main/scene/NiNode.h"

#include <initializer_list>

namespace {

constexpr const char* kBoxName = "pelkobox";
constexpr int32_t kEnterableKey = 1; // one list serves every battle type and mode
constexpr uint32_t kPreviewProps = 0x1001;
constexpr uint32_t kPreviewLoad = 0x1100;
constexpr float kPreviewHeading = 0.2f;
constexpr int32_t kPreviewAnimation = 901101;
constexpr float kResultHeading = 0.5f;
constexpr float kResultTamerLift = 30.0f;   // the tamer copy stands above the box
constexpr float kResultPartnerShift = 80.0f; // the partner copy beside it
constexpr int32_t kPoseWin = 901906;
constexpr int32_t kPoseOther = 901905; // a draw or a loss
constexpr float kRegistDistance = 300.0f;
constexpr float kResultDistance = 0.0f;
constexpr float kRoomFar = 10000.0f;

CsC_AvObject::sCREATE_INFO RoomCreateInfo()
{
    return {kPreviewProps, kPreviewLoad, static_cast<uint32_t>(nsCSGBFUNC::GetCharGeomOption())};
}

// The room file into the node, the box's place and size from its "pelkobox" child (size 0 and the place
// kept without one). False, and nothing changed, when the file cannot be read.
bool LoadRoomScene(CsNodeObj& kRoom, NiPoint3& kBoxPos, float& fBoxSize)
{
    NiNode* pRoot = Lobby::ReplaceSceneNode(kRoom, CBattleSystemContents::kRoomFile);
    if (pRoot == nullptr)
        return false;
    const NiAVObject* pBox = pRoot->FindByName(NiSharedString(kBoxName));
    fBoxSize = 0.0f;
    if (pBox != nullptr) {
        kBoxPos = pBox->GetWorldTranslate();
        // The bound is a sphere, so twice its radius serves as the box's size: a radius of 60
        // gives 120.
        fBoxSize = 2.0f * pBox->GetWorldBound().GetRadius();
    }
    return true;
}

// A creature taller than the box is scaled down to the box's size.
void FitInBox(CsC_AvObject& kObject, float fBoxSize)
{
    // At scale 1, a model 250 high in a box of 100 gets the factor 0.4; one 80 high is left as it
    // is, never enlarged.
    const float fSize = kObject.m_fModelHeight * kObject.m_fScale;
    if (fBoxSize < fSize)
        kObject.SetScale(fBoxSize / fSize, true);
}

// Takes the pointer by reference so that it is null afterwards and a repeated Reset does not
// delete the same character twice.
template <class T> void DeleteTemp(T*& pObject)
{
    if (g_pCharMng != nullptr && pObject != nullptr)
        g_pCharMng->DeleteTempChar(pObject);
    pObject = nullptr;
}

} // namespace

// --- the registration room ---

bool CBattleSystemContents::sRegistScene::LoadRoom()
{
    return LoadRoomScene(kRoom, kBoxPos, fBoxSize);
}

// Without a partner nothing is loaded, the mode table is not built and the result is false.
// Otherwise it is true, whether or not the room file could be read.
bool CBattleSystemContents::sRegistScene::EnterRoom()
{
    const CsC_AvObject* pPartner = GetCharacters().GetPlayerPartner();
    if (pPartner == nullptr)
        return false;
    // Comes before the previews, because each of them is placed and scaled by the kBoxPos and
    // fBoxSize read here.
    LoadRoom();
    if (g_pBattleTableMng != nullptr) {
        const auto& kLists = g_pBattleTableMng->GetEnterableMap();
        if (const auto it = kLists.find(kEnterableKey); it != kLists.end()) {
            for (const uint32_t nPelkoType : it->second)
                AddPreview(kEnterable, nPelkoType);
        }
    }
    // The partner has a map of its own, so a partner type that is also in kEnterable gets a second
    // character here.
    AddPreview(kOwnPartner, PartnerTypeOf(pPartner));
    BuildModeTable();
    return true;
}

void CBattleSystemContents::sRegistScene::AddPreview(PreviewMap& kMap, uint32_t nPelkoType)
{
    // A type listed twice keeps its first preview; a second creature would be kept by nobody.
    if (kMap.count(nPelkoType) != 0)
        return;
    // The index makes the entry and Create fills it in place; the map then holds the character
    // until Reset deletes it.
    kMap[nPelkoType].Create(nPelkoType, kBoxPos, fBoxSize);
}

// The portrait and name are set even when no character could be made, so a preview can have its
// text and a null pObject. Code that uses pObject has to test it.
void CBattleSystemContents::sPreviewPelko::Create(uint32_t nPelkoType, const NiPoint3& kBoxPos, float fBoxSize)
{
    if (g_pCharMng != nullptr)
        pObject = g_pCharMng->AddTempPelko(RoomCreateInfo(), kBoxPos.x, kBoxPos.y, kBoxPos.z, kPreviewHeading,
                                           nPelkoType);
    if (pObject != nullptr) {
        FitInBox(*pObject, fBoxSize);
        pObject->SetAnimation(kPreviewAnimation, 1.0f);
    }
    strPortrait = GetPelkoPortrait(nPelkoType);
    strName = GetBattlePelkoName(nPelkoType);
}

void CBattleSystemContents::sRegistScene::ShowOwnPartner()
{
    // EnterRoom puts the partner into this map as its single entry, so the first one is the
    // partner. pShown borrows the pointer and the map keeps it.
    pShown = kOwnPartner.empty() ? nullptr : kOwnPartner.begin()->second.pObject;
    // Puts the character back to its starting heading in case it was turned since.
    if (pShown != nullptr)
        pShown->SetRotation(kPreviewHeading, true);
}

// --- the result room ---

void CBattleSystemContents::sResultScene::Build()
{
    // Sets the place and size used below. OnBattleEnd must have stored both teams by now, since
    // the tamer's pose depends on them.
    LoadRoomScene(kRoom, kBoxPos, fBoxSize);
    if (g_pCharMng == nullptr)
        return;
    ICharacters& kCharacters = GetCharacters();
    // Only a tamer made of parts can be copied. The cast also gives null when there is no tamer,
    // and then the partner alone is built.
    if (auto* pOwnTamer = dynamic_cast<CsC_PartObject*>(kCharacters.GetPlayerTamer())) {
        CsC_PartObject::PartSet kParts;
        for (int32_t i = 0; i < static_cast<int32_t>(kParts.size()); ++i) {
            const CsC_PartObject::sPART_INFO& kPart = pOwnTamer->GetPartInfo(i);
            // Copies the item and extra value of each worn part, with the loop index as its slot,
            // so the copy is dressed like the player's tamer.
            kParts[static_cast<size_t>(i)] = {kPart.nItemID, i, kPart.nExtra};
        }
        pTamer = g_pCharMng->AddTempTamer(kBoxPos.x, kBoxPos.y + kResultTamerLift, kBoxPos.z, kResultHeading,
                                          pOwnTamer->GetModelID(), RoomCreateInfo(), kParts);
        if (pTamer != nullptr) {
            pTamer->m_bVisible = 1;
            // The test against 0 keeps two unset teams from counting as a win, as 0 equals 0.
            // Winner 2 with own team 2 wins; winner 0 with own team 2 does not.
            const bool bWon = nWinTeam != 0 && nWinTeam == nOwnTeam;
            pTamer->SetAnimation(bWon ? kPoseWin : kPoseOther, 1.0f);
        }
    }
    if (const CsC_AvObject* pOwnPartner = kCharacters.GetPlayerPartner()) {
        // Only the type is passed on, so this is a new character of the partner's type, not the
        // partner itself.
        pPartner = g_pCharMng->AddTempPelko(RoomCreateInfo(), kBoxPos.x + kResultPartnerShift, kBoxPos.y, kBoxPos.z,
                                            kResultHeading, PartnerTypeOf(pOwnPartner));
        if (pPartner != nullptr)
            FitInBox(*pPartner, fBoxSize);
    }
}

// The teams, points and rewards go as well, so a later battle does not show this one's result. The
// characters sit in plain pointers, which DeleteTemp also sets to null.
void CBattleSystemContents::sResultScene::Reset()
{
    bHasResult = false;
    kRoom.Release();
    kRewards.clear();
    fBoxSize = 0.0f;
    nWinTeam = 0;
    nOwnTeam = 0;
    nPointsChange = 0;
    DeleteTemp(pTamer);
    DeleteTemp(pPartner);
}

// --- cameras ---

void CBattleSystemContents::SetRegistCamera()
{
    // Both rooms use the same two saved distances, which RestoreCamera hands back, so one room has
    // to be closed before the other sets its camera.
    Lobby::SetRoomCamera(kRegistDistance, kRoomFar, m_fSavedMinDistance, m_fSavedMaxDistance);
}

void CBattleSystemContents::SetResultCamera()
{
    Lobby::SetRoomCamera(kResultDistance, kRoomFar, m_fSavedMinDistance, m_fSavedMaxDistance);
}

void CBattleSystemContents::RestoreCamera()
{
    Lobby::RestoreWorldCamera(m_fSavedMinDistance, m_fSavedMaxDistance);
}

// --- the screens' frames ---

void CBattleSystemContents::RenderRegistRoom()
{
    if (m_kRegist.kRoom.GetNode() != nullptr)
        m_kRegist.kRoom.Render();
    // Only the selected character is drawn, not the whole preview list. pShown is null until a
    // type is selected, and the room then stands empty.
    if (m_kRegist.pShown != nullptr)
        m_kRegist.pShown->Render();
}

void CBattleSystemContents::UpdateRegistRoom(float fElapsed)
{
    if (m_kRegist.pShown != nullptr)
        m_kRegist.pShown->Update(fElapsed);
}

void CBattleSystemContents::RenderResultRoom()
{
    if (m_kResult.kRoom.GetNode() != nullptr)
        m_kResult.kRoom.Render();
    // Either copy can be null, when Build found no tamer or partner or the character could not be
    // made.
    for (CsC_AvObject* pObject : std::initializer_list<CsC_AvObject*>{m_kResult.pTamer, m_kResult.pPartner}) {
        if (pObject != nullptr)
            pObject->Render();
    }
}

void CBattleSystemContents::UpdateResultRoom(float fElapsed)
{
    for (CsC_AvObject* pObject : std::initializer_list<CsC_AvObject*>{m_kResult.pTamer, m_kResult.pPartner}) {
        if (pObject != nullptr)
            pObject->Update(fElapsed);
    }
}

void CBattleSystemContents::UpdateResultRoomNode(float fTime)
{
    // There is no node when the room file could not be read or after Reset has released the room.
    if (NiNode* pRoot = m_kResult.kRoom.GetNode())
        pRoot->Update(fTime);
}

void CBattleSystemContents::UpdateRegistRoomNode(float fTime)
{
    if (NiNode* pRoot = m_kRegist.kRoom.GetNode())
        pRoot->Update(fTime);
}

// Undoes SetRegistCamera and EnterRoom together. The selection goes too, so the next visit begins
// at step 0 with type 1.
void CBattleSystemContents::CloseRegistRoom()
{
    RestoreCamera();
    m_kRegist.Reset();
}

// Whatever is still needed from m_kResult has to be read before this call, because Reset empties
// it.
void CBattleSystemContents::CloseResultRoom()
{
    RestoreCamera();
    m_kResult.Reset();
}
