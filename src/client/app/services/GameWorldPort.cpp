/*
 * Answers the protocol's questions about the game world by translating between two views of a
 * character: world objects go out through cGameCharacter::Of, and characters handed in come back
 * through cGameCharacter::ObjectOf. Characters live in g_pCharMng, dropped items in g_pDropItemMng
 * and the target in g_pWorldMarks; each pointer is tested per call, and without its object a
 * look-up gives null or false and a command does nothing. Map, door and model questions go to
 * CsC_GetWorld and CsC_ModelTable without such a test. The port keeps no fields of its own, so the
 * managers hold all the state.
 */
#include "client/app/services/GameWorldPort.h"

#include "client/app/game/cWorldMarks.h"
#include "client/network/port/IGameWorld.h"
#include "client/object/CsC_ModelTable.h"
#include "client/object/CsC_PathFinder.h"
#include "client/object/CsC_PathProp.h"
#include "client/object/CsC_World.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CItemTable.h"
#include "client/world/characters/CMonster.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/FindCharacterByName.h"
#include "client/world/characters/FindObjectByUID16.h"
#include "client/world/characters/cGameCharacter.h"

namespace {

// The character manager and the map's actor objects answer here; what has no world code yet keeps the
// port's own answer (no character, no door).
class cGameWorldPort final : public net::IGameWorld
{
public:
    // --- characters: look-ups and creations through the character manager ---
    net::IGameCharacter* FindObjectByUID16(uint16_t nUID) override;
    net::IGameCharacter* GetTamer(uint16_t nIndex) override;
    net::IGameCharacter* GetTamerUser() override;
    net::IGameCharacter* GetPelkoUser(int32_t nPlace) override;
    net::IGameCharacter* GetPelko(uint16_t nIndex) override;
    bool IsTamerUser(uint16_t nIndex) override;
    // --- the target and the name search ---
    net::IGameCharacter* GetTarget() override;
    void SetTarget(net::IGameCharacter* pTarget, bool bFlag) override;
    net::IGameCharacter* FindCharacterByName(const wchar_t* szName, int32_t nKind) override;
    bool IsPelkoUser(uint16_t nIndex) override;
    net::IGameCharacter* CreateTamer(uint16_t nIndex, uint32_t nTypeID, float fX, float fY, float fDirection,
                                     const wchar_t* szName, const net::sTAMER_PART* pParts, int nParts,
                                     uint32_t nCreationWord) override;
    net::IGameCharacter* CreatePelko(uint16_t nIndex, uint32_t nTypeID, float fX, float fY, float fDirection,
                                     const wchar_t* szName) override;
    net::IGameCharacter* CreateMonster(uint16_t nIndex, uint32_t nTypeID, float fX, float fY, float fDirection,
                                       int32_t nInView) override;
    net::IGameCharacter* AddDummy(uint16_t nOwner, float fX, float fY, float fZ, bool bFlag,
                                  float fLifetime) override;
    void DeleteDummiesOfOwner(uint16_t nOwner) override;
    void DeletePelko(uint16_t nIndex) override;
    void DeleteTamer(uint16_t nIndex) override;
    void DeleteMonster(uint16_t nIndex, int32_t nFade) override;
    void DeleteEmployment(uint16_t nIndex) override;
    net::IGameCharacter* GetPelkoOfTamer(net::IGameCharacter* pTamer) override; // CTamer::FindPartner
    // The dropped-item table's items.
    void CreateItem(uint16_t nIndex, uint32_t nItemID, float fX, float fY, uint32_t nOwner, bool bBlueCard) override;
    void DeleteItem(uint16_t nIndex) override;

    // --- the map ---
    // The loaded grid through the world seam: the nine cells around the point are free.
    bool IsFreePoint(float fX, float fY) override
    {
        // The sign tests must come before the casts, because converting a negative float below -1
        // to an unsigned type is undefined. They also refuse -0.5, which would otherwise be cut to
        // 0, and NaN, which fails both comparisons. A point such as 12.9, 7.2 is asked about as
        // 12, 7.
        return fX >= 0.0f && fY >= 0.0f &&
               CsC_GetWorld().IsWalkableArea(static_cast<uint32_t>(fX), static_cast<uint32_t>(fY));
    }

    // The coordinates stay floats here, with no cut to whole numbers and no sign test as in
    // IsFreePoint.
    float GetTerrainHeight(float fX, float fY) override { return CsC_GetWorld().GetHeight(fX, fY); }
    uint32_t GetMapID() override { return CsC_GetWorld().GetMapID(); }
    // Every walker has the one standard shape: the player's tamer lends its path record to place it.
    bool CanReach(float fX, float fY) override
    {
        CsC_AvObject* pTamer = g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
        CsC_PathProp* pPath = pTamer != nullptr ? CsC_GetPathProp(pTamer) : nullptr;
        // False has two meanings: the position can't be reached, or there is no player tamer or
        // path record to ask with. A caller can't tell them apart, for example before the player's
        // tamer has been created.
        return pPath != nullptr && CsC_GetWorld().GetPathFinder().IsMovablePosition(pPath->GetRoute(), fX, fY);
    }

    // --- the map's door actors (map objects named "door") ---
    // Before the map's list every closed door opens; a listed actor then closes again.
    void ResetDoorActors() override { CsC_GetWorld().SetAllDoors(true); }
    void ApplyDoorActor(uint32_t nActorID, bool bOpen) override
    {
        // The state is passed on as given, so a listed actor can also be set open. This has to run
        // after ResetDoorActors, since a later reset would open the listed doors again.
        CsC_GetWorld().SetDoorState(static_cast<int32_t>(nActorID), bOpen);
    }

    // --- the model table ---
    bool CanWearEx(uint32_t nTamerModelID, int32_t nWearerType) override
    {
        return CsC_ModelTable::CanWearEx(nTamerModelID, nWearerType);
    }
    uint32_t GetWearerModelID(int32_t nWearerType) override { return CsC_ModelTable::GetWearerModelID(nWearerType); }
};

// --- characters: look-ups and creations through the character manager ---

net::IGameCharacter* cGameWorldPort::FindObjectByUID16(uint16_t nUID)
{
    // The leading colons are needed: inside the class the plain name finds this method rather than
    // the global function.
    return cGameCharacter::Of(::FindObjectByUID16(nUID));
}

net::IGameCharacter* cGameWorldPort::GetTamer(uint16_t nIndex)
{
    return g_pCharMng != nullptr ? cGameCharacter::Of(g_pCharMng->GetTamer(nIndex)) : nullptr;
}

net::IGameCharacter* cGameWorldPort::GetTarget()
{
    return g_pWorldMarks != nullptr ? cGameCharacter::Of(g_pWorldMarks->GetTarget()) : nullptr;
}

void cGameWorldPort::SetTarget(net::IGameCharacter* pTarget, bool bFlag)
{
    // The world marks work on world objects, so the protocol's character is turned back into its
    // object first; GetTarget makes the reverse step.
    if (g_pWorldMarks != nullptr)
        g_pWorldMarks->SetTarget(cGameCharacter::ObjectOf(pTarget), bFlag);
}

net::IGameCharacter* cGameWorldPort::FindCharacterByName(const wchar_t* szName, int32_t nKind)
{
    // The global search takes the kind first and the name second, the reverse of the port's order.
    return cGameCharacter::Of(::FindCharacterByName(nKind, szName));
}

net::IGameCharacter* cGameWorldPort::GetTamerUser()
{
    return g_pCharMng != nullptr ? cGameCharacter::Of(g_pCharMng->GetMyTamer()) : nullptr;
}

net::IGameCharacter* cGameWorldPort::GetPelkoUser(int32_t nPlace)
{
    // The place is a signed number and is checked at both ends before the manager sees it: -1 and
    // kMyPelkoSlots both give null, while 0 and kMyPelkoSlots - 1 are the first and last valid
    // places.
    if (g_pCharMng == nullptr || nPlace < 0 || nPlace >= CCharMng::kMyPelkoSlots)
        return nullptr;
    return cGameCharacter::Of(g_pCharMng->GetMyPelko(nPlace));
}

net::IGameCharacter* cGameWorldPort::GetPelko(uint16_t nIndex)
{
    return g_pCharMng != nullptr ? cGameCharacter::Of(g_pCharMng->GetPelko(nIndex)) : nullptr;
}

// Without a manager no index belongs to the player, so both questions answer false.
bool cGameWorldPort::IsTamerUser(uint16_t nIndex) { return g_pCharMng != nullptr && g_pCharMng->IsTamerUser(nIndex); }
bool cGameWorldPort::IsPelkoUser(uint16_t nIndex) { return g_pCharMng != nullptr && g_pCharMng->IsPelkoUser(nIndex); }

net::IGameCharacter* cGameWorldPort::CreateTamer(uint16_t nIndex, uint32_t nTypeID, float fX, float fY,
                                                 float fDirection, const wchar_t* szName,
                                                 const net::sTAMER_PART* pParts, int nParts, uint32_t nCreationWord)
{
    if (g_pCharMng == nullptr)
        return nullptr;
    // An index already in use returns the tamer that holds it, and the new type, position, name,
    // parts and creation word are all ignored. To replace a tamer, delete it first; calling this
    // again does not refresh it.
    if (CsC_AvObject* pExisting = g_pCharMng->GetTamer(nIndex))
        return cGameCharacter::Of(pExisting);
    CsC_PartObject::PartSet kParts;
    // Each slot is numbered by its own place before the server's parts are filled in, so a slot
    // the server doesn't mention still carries its right part index.
    for (size_t i = 0; i < kParts.size(); ++i)
        kParts[i].nPartIndex = static_cast<int32_t>(i);
    // The part index comes from the server: one outside the set is dropped rather than written past it.
    for (int i = 0; pParts != nullptr && i < nParts; ++i) {
        const net::sTAMER_PART& kPart = pParts[i];
        // Both ends are tested because nPart is signed. In a set of n slots, -1 and n are skipped
        // and the loop goes on with the next part, so one bad entry doesn't cost the others.
        if (kPart.nPart < 0 || kPart.nPart >= static_cast<int32_t>(kParts.size()))
            continue;
        // The server's order of parts doesn't matter unless a part comes twice; then the later
        // item wins. Parts (2, 500), (0, 300), (2, 700) leave 300 in slot 0 and 700 in slot 2. A
        // null list or a count of zero leaves the slots numbered only.
        kParts[static_cast<size_t>(kPart.nPart)].nItemID = kPart.nItemID;
    }
    // The manager takes whole coordinates, so the casts drop the fraction toward zero: 1234.9
    // becomes 1234. The direction stays a float.
    return cGameCharacter::Of(g_pCharMng->CreateTamer(nIndex, nTypeID, static_cast<int32_t>(fX),
                                                      static_cast<int32_t>(fY), fDirection, szName, kParts,
                                                      nCreationWord));
}

net::IGameCharacter* cGameWorldPort::CreatePelko(uint16_t nIndex, uint32_t nTypeID, float fX, float fY,
                                                 float fDirection, const wchar_t* szName)
{
    if (g_pCharMng == nullptr)
        return nullptr;
    // As with tamers, a repeated index gives back the existing object unchanged, so a creation
    // sent twice makes no second one.
    if (CsC_AvObject* pExisting = g_pCharMng->GetPelko(nIndex))
        return cGameCharacter::Of(pExisting);
    return cGameCharacter::Of(g_pCharMng->CreatePelko(nIndex, nTypeID, static_cast<int32_t>(fX),
                                                      static_cast<int32_t>(fY), fDirection, szName));
}

// In view (1) is the monster's idle state, entering the view (0) its rising state.
net::IGameCharacter* cGameWorldPort::CreateMonster(uint16_t nIndex, uint32_t nTypeID, float fX, float fY,
                                                   float fDirection, int32_t nInView)
{
    if (g_pCharMng == nullptr)
        return nullptr;
    // A monster already present keeps its current state: nInView counts only when the monster is
    // really created.
    if (CsC_AvObject* pExisting = g_pCharMng->GetMonster(nIndex))
        return cGameCharacter::Of(pExisting);
    return cGameCharacter::Of(g_pCharMng->CreateMonster(nIndex, nTypeID, static_cast<int32_t>(fX),
                                                        static_cast<int32_t>(fY), fDirection, nInView));
}

net::IGameCharacter* cGameWorldPort::AddDummy(uint16_t nOwner, float fX, float fY, float fZ, bool bFlag,
                                              float fLifetime)
{
    // Unlike the other creations this one looks for no existing object first, and it hands the
    // position on as floats, height included. The owner's index is what DeleteDummiesOfOwner later
    // removes by.
    return g_pCharMng != nullptr ? cGameCharacter::Of(g_pCharMng->AddDummy(nOwner, fX, fY, fZ, bFlag, fLifetime))
                                 : nullptr;
}

void cGameWorldPort::DeleteDummiesOfOwner(uint16_t nOwner)
{
    if (g_pCharMng != nullptr)
        g_pCharMng->DeleteDummiesOf(nOwner);
}

void cGameWorldPort::DeletePelko(uint16_t nIndex)
{
    if (g_pCharMng != nullptr)
        g_pCharMng->DeletePelko(nIndex);
}

void cGameWorldPort::DeleteTamer(uint16_t nIndex)
{
    if (g_pCharMng != nullptr)
        g_pCharMng->DeleteTamer(nIndex);
}

void cGameWorldPort::DeleteMonster(uint16_t nIndex, int32_t nFade)
{
    // The fade value is handed on unread; only the manager gives it a meaning.
    if (g_pCharMng != nullptr)
        g_pCharMng->DeleteMonster(nIndex, nFade);
}

void cGameWorldPort::DeleteEmployment(uint16_t nIndex)
{
    if (g_pCharMng != nullptr)
        g_pCharMng->DeleteEmployment(nIndex);
}

// The single instance, defined at namespace scope so it exists without a first call, unlike a
// function's local static.
cGameWorldPort g_kGameWorldPort;

} // namespace

net::IGameWorld& GetGameWorldPort()
{
    // The caller gets a reference to a static object and must not delete it.
    return g_kGameWorldPort;
}

net::IGameCharacter* cGameWorldPort::GetPelkoOfTamer(net::IGameCharacter* pTamer)
{
    // The character handed in need not be a tamer, so the result of AsTamer is tested before its
    // partner is asked for, and null is answered otherwise.
    const CTamer* pObject = AsTamer(cGameCharacter::ObjectOf(pTamer));
    return pObject != nullptr ? cGameCharacter::Of(pObject->FindPartner()) : nullptr;
}

void cGameWorldPort::CreateItem(uint16_t nIndex, uint32_t nItemID, float fX, float fY, uint32_t nOwner, bool bBlueCard)
{
    // Dropped items have their own manager, so this works by g_pDropItemMng alone, whether or not
    // g_pCharMng exists. The blue-card flag becomes a drop kind: true gives kCardDrop, false gives
    // 0. The position is cut to whole numbers as for characters.
    if (g_pDropItemMng != nullptr)
        g_pDropItemMng->CreateItem(nIndex, nItemID, static_cast<int32_t>(fX), static_cast<int32_t>(fY), nOwner,
                                   bBlueCard ? CItemTable::kCardDrop : 0);
}

void cGameWorldPort::DeleteItem(uint16_t nIndex)
{
    // The item is named by index alone; its owner and item id are not compared before the removal.
    if (g_pDropItemMng != nullptr)
        g_pDropItemMng->RemoveAt(nIndex);
}
