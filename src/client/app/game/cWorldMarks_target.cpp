/*
 * Holds the player's current target and passes each change on to the game events, the target
 * window and the game server. SetTarget turns the object's kind into a ring kind, which decides
 * whether the object can be a target at all; ClearTarget takes everything back. m_pTarget is a
 * plain pointer, so ReleaseObject has to run before a targeted object goes away. The ring and
 * centre height stored here are read later when the ring is drawn.
 */
#include "client/app/game/cWorldMarks.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/hud/cTargetWindow.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelko.h"

namespace {

// While connected, the game server learns the player's new target (0: none) from the player's tamer.
void SendTargetChange(CsC_AvObject* pTarget)
{
    if (net::g_pGame == nullptr || g_pCharMng == nullptr)
        return;
    CsC_AvObject* pTamer = g_pCharMng->GetMyTamer();
    if (pTamer == nullptr)
        return;
    // The message has room for 16 bits, so only the low half of each ID is sent.
    net::g_pGame->SendTarget_1016(static_cast<uint16_t>(pTamer->GetID()),
                                  pTarget != nullptr ? static_cast<uint16_t>(pTarget->GetID()) : 0);
}

// The target window shows the new target (null: hides itself), when it exists.
void ShowInTargetWindow(CsC_AvObject* pTarget)
{
    auto* pWindow = cGameInterface::GetWindowSafe<cTargetWindow>();
    if (pWindow != nullptr)
        pWindow->SetTargetObject(pTarget);
}

// In team play a partner of the player's own partner's team is a friend.
bool IsOwnTeamPartner(CsC_AvObject* pObject)
{
    const CPelko* pPartner = AsPelko(pObject);
    const CPelko* pOwn = g_pCharMng != nullptr ? AsPelko(g_pCharMng->GetMyPelko(0)) : nullptr;
    // False unless both the object and the player's slot 0 partner are partners, so a missing own
    // partner makes no one a teammate.
    return pPartner != nullptr && pOwn != nullptr && pPartner->GetTeam() == pOwn->GetTeam();
}

} // namespace

// The team matters only for partners in play mode 2: there another team's partner is hostile,
// while in any other mode it is friendly.
cWorldMarks::eRING cWorldMarks::RingKindFor(int32_t nObjectKind, int32_t nPlayMode, bool bSameTeam)
{
    switch (nObjectKind) {
    case KIND_PARTNER:
        if (nPlayMode == 2)
            return bSameTeam ? RING_FRIENDLY : RING_HOSTILE;
        return RING_FRIENDLY;
    case KIND_TAMER:
    case KIND_NPC:
    case KIND_EMPLOYEE:
        return RING_FRIENDLY;
    case KIND_MONSTER:
        return RING_HOSTILE;
    default:
        return RING_NONE;
    }
}

void cWorldMarks::SetTarget(CsC_AvObject* pObject, bool bNotify)
{
    m_pTarget = pObject;
    if (pObject != nullptr && bNotify) {
        // The party matches its members by object id (kind and index), not by table index.
        uint32_t nObjectID = static_cast<uint32_t>(pObject->GetID());
        FireGameEvent(kTargetChangedEvent, &nObjectID);
    }
    const int32_t nKind = pObject != nullptr ? pObject->GetKind() : 0;
    m_eRing = RingKindFor(nKind, g_nPlayMode, IsOwnTeamPartner(pObject));
    // An object of a kind without a ring is not kept as the target. This path returns before the
    // server message; ClearTarget is the call that reports target 0.
    if (m_eRing == RING_NONE) {
        m_pTarget = nullptr;
        ShowInTargetWindow(nullptr);
        return;
    }
    ShowInTargetWindow(m_pTarget);
    // Only monsters need the height, for the blue ring: a centre at z 130 over a position at z 100
    // stores 30.
    if (nKind == KIND_MONSTER)
        m_fTargetCentreHeight = pObject->GetCenterPos().z - pObject->GetPos().z;
    SendTargetChange(m_pTarget);
}

void cWorldMarks::ClearTarget()
{
    // The ID and index are read while the pointer is still set. The window and the server are told
    // below even if there was no target.
    if (m_pTarget != nullptr) {
        uint32_t nObjectID = static_cast<uint32_t>(m_pTarget->GetID());
        FireGameEvent(kTargetClearedEvent, &nObjectID);
        if (g_pGameInput != nullptr)
            g_pGameInput->ForgetTarget(m_pTarget->m_nIDX);
    }
    m_pTarget = nullptr;
    m_eRing = RING_NONE;
    ShowInTargetWindow(nullptr);
    SendTargetChange(nullptr);
}

void cWorldMarks::ReleaseObject(CsC_AvObject* pObject)
{
    if (pObject == nullptr)
        return;
    // Must happen while the object is still alive, because ClearTarget reads its ID and index.
    if (pObject == m_pTarget)
        ClearTarget();
    ForgetMouseOver(pObject);
}
