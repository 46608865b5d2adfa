// Buff notices: a buff added (4000), replaced (4001) or removed (4002) on a partner, tamer or monster in
// view, each with its notice line (kind 3339).
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GameProtocol.h"
#include "client/network/GameRules.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWorld.h"

#include "client/table/CsBuffMng.h"

#include "net/packet/cPacket.h"

#include <cwchar>
#include <iterator>

namespace {

using net::IGameCharacter;

// Partners, tamers and monsters keep buff lists.
bool HasBuffList(IGameCharacter* pObject)
{
    // A range test that leans on the order of the kind values: a new kind numbered between these
    // two would pass as having a buff list. The object must not be null.
    const int32_t nKind = pObject->GetKind();
    return nKind >= IGameCharacter::KIND_PELKO_USER && nKind <= IGameCharacter::KIND_MONSTER;
}

// "<object id> <buff name> <verb>" as a notice line; an unknown buff has an empty name.
void ShowBuffLine(const wchar_t* szFormat, uint16_t nUID, uint32_t nBuffID)
{
    // A missing buff table is treated like an unknown id: the line is still shown, with an empty
    // name.
    const CsBuffMng::sBUFF_INFO* pBuff = g_pBuffMng != nullptr ? g_pBuffMng->FindBuff(nBuffID) : nullptr;
    wchar_t szLine[160];
    // szFormat has to take an int and then a wide string, in that order. The size passed counts
    // the terminator, so a long name cannot write past the 160 characters.
    std::swprintf(szLine, std::size(szLine), szFormat, static_cast<int>(nUID), pBuff != nullptr ? pBuff->szName : L"");
    net::ShowChatLine(szLine, net::kChatLineNotice);
}

// The width of one uint16_t id in the removal message, used to check its count before the ids are
// read.
constexpr int kBuffIDSize = 2;

} // namespace

void cCliGame::RecvBuffAdd_4000()
{
    uint16_t nBuffID = 0;
    uint16_t nLevel = 0;
    uint32_t nEndTime = 0;
    uint32_t nExtra = 0;
    uint16_t nUID = 0;
    // The frame starts with the object id, then the buff id, level, end time and extra value,
    // which is not the order of the declarations above.
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvBuffAdd_4000", nUID, nBuffID, nLevel, nEndTime, nExtra))
        return;
    IGameCharacter* pObject = net::FindObject(nUID);
    // The end time is widened to a signed 64-bit value, so a large one does not turn negative. A
    // buff ending exactly now is dropped as well: with server time 1000, an end time of 1000 is
    // ignored and 1001 is taken.
    if (pObject == nullptr || static_cast<int64_t>(nEndTime) <= net::GetGameServerTime())
        return;
    // An object without a buff list skips only the adding; the notice line below is shown for it
    // too.
    if (HasBuffList(pObject))
        pObject->AddBuff(nBuffID, 0, nEndTime, nLevel, nExtra);
    ShowBuffLine(L"%d %ls 등록", nUID, nBuffID);
}

void cCliGame::RecvBuffChange_4001()
{
    uint16_t nOldBuffID = 0;
    uint16_t nNewBuffID = 0;
    uint16_t nLevel = 0;
    uint32_t nEndTime = 0;
    uint32_t nExtra = 0;
    IGameCharacter* pObject = net::ReadObject(*GetPacket(), "cCliGame::RecvBuffChange_4001", nOldBuffID, nNewBuffID,
                                              nLevel, nEndTime, nExtra);
    if (pObject == nullptr || !HasBuffList(pObject))
        return;
    // The old buff goes before the new one is added. If both ids are the same, the other order
    // would remove the buff just added.
    pObject->RemoveBuff(nOldBuffID);
    pObject->AddBuff(nNewBuffID, 0, nEndTime, nLevel, nExtra);
}

void cCliGame::RecvBuffRemove_4002()
{
    constexpr char kFunction[] = "cCliGame::RecvBuffRemove_4002";
    cPacket& kPacket = *GetPacket();
    uint16_t nUID = 0;
    uint16_t nCount = 0;
    // This check covers the loop below, which pops the ids without testing each read: 5 ids need
    // 10 bytes.
    if (!net::ReadFields(kPacket, kFunction, nUID, nCount) || !net::CountFits(kPacket, nCount, kBuffIDSize, kFunction))
        return;
    IGameCharacter* pObject = net::FindObject(nUID);
    if (pObject == nullptr)
        return;
    const bool bList = HasBuffList(pObject);
    uint16_t nBuffID = 0;
    for (uint16_t i = 0; i < nCount; ++i) {
        // The id is read even when the object keeps no list, because the notice after the loop
        // uses the last value left in nBuffID.
        kPacket.pop(nBuffID);
        if (!bList)
            continue;
        if (pObject->GetKind() == IGameCharacter::KIND_MONSTER)
            pObject->ClearBuffShown();
        pObject->RemoveBuff(nBuffID);
    }
    // There is one line for the whole message, naming the last id read: for ids 10, 11 and 12 it
    // names 12.
    ShowBuffLine(L"%d %ls 해제", nUID, nBuffID);
}

// The message names the tamer, but the buff goes to the partner found through the tamer's linked
// index. The level is one byte here, where 4000 and 4001 read two.
void cCliGame::RecvPartnerBuff_4012()
{
    uint16_t nBuffID = 0;
    uint8_t nLevel = 0;
    uint32_t nEndTime = 0;
    uint32_t nExtra = 0;
    IGameCharacter* pTamer =
        net::ReadObject(*GetPacket(), "cCliGame::RecvPartnerBuff_4012", nBuffID, nLevel, nEndTime, nExtra);
    if (pTamer == nullptr)
        return;
    // The object id may belong to an object of another kind, so the kind is tested before its
    // linked index is used to look up a partner.
    const int32_t nTamerKind = pTamer->GetKind();
    if (nTamerKind != IGameCharacter::KIND_TAMER_USER && nTamerKind != IGameCharacter::KIND_TAMER)
        return;
    IGameCharacter* pPartner = net::GetGameWorld().GetPelko(pTamer->GetLinkedIndex());
    if (pPartner == nullptr)
        return;
    const int32_t nKind = pPartner->GetKind();
    if (nKind != IGameCharacter::KIND_PELKO_USER && nKind != IGameCharacter::KIND_PELKO)
        return;
    pPartner->RemoveBuff(nBuffID);
    // The quiet state is kept on the partner, so it has to be switched off again after AddBuff or
    // later buffs would be added under it too. Do not put an early return between the two calls.
    pPartner->SetBuffQuiet(true);
    pPartner->AddBuff(nBuffID, pPartner->GetUID(), nEndTime, nLevel, nExtra);
    pPartner->SetBuffQuiet(false);
}
