// The battle-arena messages: the registration, offer and ready answers the battle content sends, and
// the handlers that hand each step of the arena to that content as game events.
#include "client/network/cCliGame.h"

#include "client/network/BattlePayloads.h"
#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GameProtocol.h"

#include "net/packet/cPacket.h"

#include <string>

namespace {

// The least bytes of one entry, to check a count against the frame before reading.
constexpr int kScoreEntrySize = 13;  // team, team value, points
// This is the size of a team with no members: one byte of team and a four-byte count. ReadMembers
// checks that inner count again on its own.
constexpr int kTeamEntryLeast = 5;   // team, member count
constexpr int kMemberEntryLeast = 9; // first, an empty name (one byte), second
constexpr int kPairEntrySize = 8;

// A received count: nothing for 0 or less, and never more entries than the frame can hold.
bool ReadEntryCount(cPacket& kPacket, const char* szFunction, int nEntryLeast, int32_t& nCount)
{
    if (!net::ReadFields(kPacket, szFunction, nCount))
        return false;
    // This test has to come before the unsigned cast below, which would turn a count of -1 into
    // 4294967295. A count of 0 or less is a valid empty list, not an error.
    if (nCount <= 0) {
        nCount = 0;
        return true;
    }
    // The check uses the least size of an entry, so passing it does not promise that longer
    // entries fit. The callers therefore still test each read inside their loops.
    return net::CountFits(kPacket, static_cast<uint32_t>(nCount), nEntryLeast, szFunction);
}

// Appends to the vector it is given without clearing it. On false the members read so far stay in
// it, so the caller has to drop the whole payload.
bool ReadMembers(cPacket& kPacket, const char* szFunction, std::vector<net::sBATTLE_MEMBER>& kMembers)
{
    int32_t nCount = 0;
    if (!ReadEntryCount(kPacket, szFunction, kMemberEntryLeast, nCount))
        return false;
    for (int32_t i = 0; i < nCount; ++i) {
        net::sBATTLE_MEMBER kMember;
        if (!net::ReadFields(kPacket, szFunction, kMember.nFirstValue, kMember.strName, kMember.nSecondValue))
            return false;
        // A member is added only after all its fields were read, so a half-read one never enters
        // the list.
        kMembers.push_back(std::move(kMember));
    }
    return true;
}

} // namespace

void cCliGame::SendBattle_30002(uint8_t nFirstChoice, uint8_t nSecondChoice, uint32_t nFirst, uint32_t nSecond)
{
    // The values are handed on in parameter order, the two one-byte choices before the two 32-bit
    // values. Reordering them or changing a type here changes the message.
    SendValues(protocol::TypeBattleRegister, nFirstChoice, nSecondChoice, nFirst, nSecond);
}

void cCliGame::SendBattle_30003() { SendValues(protocol::TypeBattleCancel); }

void cCliGame::SendBattle_30005(uint8_t nReady, uint32_t nMatchID)
{
    SendValues(protocol::TypeBattleReady, nReady, nMatchID);
}

// Builds the whole score before firing its event once. A failed read returns without an event, so
// handlers never see part of a list, while a count of 0 still fires with no team added.
void cCliGame::RecvBattle_30001()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvBattle_30001";
    net::sBATTLE_SCORE kScore;
    int32_t nCount = 0;
    if (!net::ReadFields(kPacket, kFunction, kScore.nValue) ||
        !ReadEntryCount(kPacket, kFunction, kScoreEntrySize, nCount))
        return;
    for (int32_t i = 0; i < nCount; ++i) {
        uint8_t nTeam = 0;
        net::sBATTLE_TEAM_SCORE kTeam;
        if (!net::ReadFields(kPacket, kFunction, nTeam, kTeam.nTeamValue, kTeam.nPoints))
            return;
        kScore.kTeams.emplace(nTeam, kTeam); // the first entry of a team stays
    }
    // The payload is a local of this method, so a handler that needs it after the call has to copy
    // it. The same holds for the other payloads fired below.
    net::FireGameEvent(net::GE_BATTLE_SCORE, &kScore);
}

void cCliGame::RecvBattle_30002()
{
    net::sBATTLE_REGISTER kRegister;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvBattle_30002", kRegister.nResult, kRegister.nFirst,
                        kRegister.nSecond, kRegister.nThird))
        net::FireGameEvent(net::GE_BATTLE_REGISTER, &kRegister);
}

void cCliGame::RecvBattle_30003()
{
    // The payload is a bare uint32_t and not a struct, so handlers have to cast the pointer to
    // exactly that type.
    uint32_t nValue = 0;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvBattle_30003", nValue))
        net::FireGameEvent(net::GE_BATTLE_CANCEL, &nValue);
}

void cCliGame::RecvBattle_30004()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvBattle_30004";
    net::sBATTLE_OFFER kOffer;
    int32_t nTeams = 0;
    if (!net::ReadFields(kPacket, kFunction, kOffer.nMatchID, kOffer.nSecond, kOffer.nThird, kOffer.nFourth) ||
        !ReadEntryCount(kPacket, kFunction, kTeamEntryLeast, nTeams))
        return;
    for (int32_t i = 0; i < nTeams; ++i) {
        uint8_t nTeam = 0;
        // The || makes sure nTeam was read before it picks the list. A team number that comes
        // twice adds its members to the same list, because ReadMembers appends; in the score
        // message the first entry stays instead.
        if (!net::ReadFields(kPacket, kFunction, nTeam) || !ReadMembers(kPacket, kFunction, kOffer.kTeams[nTeam]))
            return;
    }
    net::FireGameEvent(net::GE_BATTLE_OFFER, &kOffer);
}

void cCliGame::RecvBattle_30005()
{
    net::sBATTLE_READY_RESULT kResult;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvBattle_30005", kResult.nReady, kResult.nResult))
        net::FireGameEvent(net::GE_BATTLE_READY_RESULT, &kResult);
}

void cCliGame::RecvBattle_30006()
{
    net::sBATTLE_READY kReady;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvBattle_30006", kReady.nReady, kReady.nTamerID))
        net::FireGameEvent(net::GE_BATTLE_READY, &kReady);
}

void cCliGame::RecvBattle_30007()
{
    uint32_t nValue = 0;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvBattle_30007", nValue))
        net::FireGameEvent(net::GE_BATTLE_WITHDRAWN, &nValue);
}

// Reads nothing from the frame and passes no payload, so a handler of this event must not
// dereference the pointer it gets.
void cCliGame::RecvBattle_30008() { net::FireGameEvent(net::GE_BATTLE_BEGIN, nullptr); }

void cCliGame::RecvBattle_30009()
{
    net::sBATTLE_START kStart;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvBattle_30009", kStart.nFirst, kStart.nSecond, kStart.nThird,
                        kStart.nValue, kStart.nTeam, kStart.nTeamValue))
        net::FireGameEvent(net::GE_BATTLE_START, &kStart);
}

void cCliGame::RecvBattle_30010()
{
    // The payload is a single byte. A handler reading it through a wider type would run past this
    // variable.
    uint8_t nWinningTeam = 0;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvBattle_30010", nWinningTeam))
        net::FireGameEvent(net::GE_BATTLE_END, &nWinningTeam);
}

void cCliGame::RecvBattle_30011()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvBattle_30011";
    net::sBATTLE_POINTS kPoints;
    int32_t nCount = 0;
    if (!net::ReadFields(kPacket, kFunction, kPoints.nTeam, kPoints.nPoints) ||
        !ReadEntryCount(kPacket, kFunction, kPairEntrySize, nCount))
        return;
    // Resizing to a received number is bounded because ReadEntryCount has already made it zero or
    // more and held it against the frame: 5 pairs need 40 bytes.
    kPoints.kPairs.resize(static_cast<size_t>(nCount));
    // A pair that fails to read ends the method before the event, so the untouched rest of the
    // resized list is not handed on.
    for (auto& kPair : kPoints.kPairs)
        if (!net::ReadFields(kPacket, kFunction, kPair.first, kPair.second))
            return;
    net::FireGameEvent(net::GE_BATTLE_POINTS, &kPoints);
}
