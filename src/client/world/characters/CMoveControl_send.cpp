// The click-to-move control's sends: the rate limit, the candidate points around a reference point and
// the validated sends that never report a blocked cell.
#include "client/world/characters/CMoveControl.h"

#include "client/world/characters/CMoveControl_internal.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_PathProp.h"
#include "client/object/CsC_World.h"
#include "client/shell/ClientTick.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"

#include <array>

using namespace move_control;

namespace {

// The candidate points around a point, in cells: the point itself, its four neighbours, the four
// diagonals, then two cells away along the axes.
struct sOFFSET
{
    int32_t nDX;
    int32_t nDY;
};
// The order is the search priority, since the validated sends take the first entry that passes;
// nearer cells therefore come first.
constexpr std::array<sOFFSET, CMoveControl::kLastCandidate + 1> kCandidates{ {
    { 0, 0 }, { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 }, { -1, -1 }, { 1, -1 },
    { -1, 1 }, { 1, 1 }, { -2, 0 }, { 2, 0 }, { 0, -2 }, { 0, 2 },
} };
// Pins kLastCandidate to 12. Rows left out of the list would be zero-filled and not noticed here,
// so count them when editing.
static_assert(kCandidates.size() == 13);

// Rounds toward zero, so 12.9 becomes 12 and -0.5 becomes 0. Sent points and the comparison with
// the last sent point both use it.
int32_t Truncate(float fValue)
{
    return static_cast<int32_t>(fValue);
}

// The 3 x 3 test of a point; a negative coordinate lies outside the grid.
bool IsFreeArea(const NiPoint3& kPoint)
{
    // A negative value wraps to a huge unsigned one, for example -3 to 4294967293.
    return CsC_GetWorld().IsWalkableArea(static_cast<uint32_t>(Truncate(kPoint.x)),
                                         static_cast<uint32_t>(Truncate(kPoint.y)));
}

} // namespace

void CMoveControl::GetGridOffset(float fX, float fY, int32_t nIndex, NiPoint3& kOut)
{
    // A bad index leaves kOut as the caller filled it, and z is not written in any case.
    if (nIndex < 0 || nIndex > kLastCandidate)
        return;
    CsC_World::sWALK_GRID kGrid;
    // Without a walk grid the cell size is 0 and each candidate falls on the reference point. With
    // a cell of 50, index 6 around (1000, 2000) gives (1050, 1950).
    const float fCell = CsC_GetWorld().GetWalkGrid(kGrid) ? kGrid.fCellSize : 0.0f;
    const sOFFSET& kOffset = kCandidates[static_cast<size_t>(nIndex)];
    kOut.x = fX + static_cast<float>(kOffset.nDX) * fCell;
    kOut.y = fY + static_cast<float>(kOffset.nDY) * fCell;
}

// ---------------------------------------------------------------- rate limit

void CMoveControl::SendNow(uint16_t nID, int32_t nX, int32_t nY, float fHeading)
{
    if (net::g_pGame != nullptr)
        net::g_pGame->SendMoveSyncArgs(nID, nX, nY, fHeading);
}

// Only one packet can wait, and a newer one overwrites it. With an interval of 500 and a send at
// tick 1000, moves at 1200 and 1400 leave just the second, which PostUpdate sends from tick 1500
// on.
void CMoveControl::SendMove(uint16_t nID, int32_t nX, int32_t nY, float fHeading)
{
    const uint32_t nNow = GetClientTick();
    // The unsigned difference stays right when the tick counter wraps past its maximum.
    if (nNow - m_nLastSendTick < m_nSendInterval) {
        m_nPendingID = nID;
        m_nPendingX = nX;
        m_nPendingY = nY;
        m_fPendingHeading = fHeading;
        m_nSendPending = 1;
        return;
    }
    m_nLastSendTick = nNow;
    // Drops an older waiting packet, which PostUpdate would otherwise send after this newer
    // position.
    m_nSendPending = 0;
    SendNow(nID, nX, nY, fHeading);
}

void CMoveControl::SendMoveTwoPoint(uint16_t nID, int32_t /*nX1*/, int32_t /*nY1*/, int32_t nX2, int32_t nY2,
                                    float fHeading)
{
    // Only the second point goes out; the first serves the caller's search alone.
    SendMove(nID, nX2, nY2, fHeading);
}

// ---------------------------------------------------------------- validated sends

void CMoveControl::SendAccepted(uint16_t nID, int32_t nX, int32_t nY, float fHeading)
{
    // Recorded even if SendMove merely parks the packet, so this is the last accepted point, not
    // necessarily the last transmitted one.
    m_nLastSentX = nX;
    m_nLastSentY = nY;
    SendMove(nID, nX, nY, fHeading);
}

// Q is tried first, then the candidates around P from nIndex + 1 on. False means that nothing was
// sent.
bool CMoveControl::SendMoveValidated(uint16_t nID, float fPX, float fPY, float fQX, float fQY, float fHeading,
                                     int32_t nIndex)
{
    NiPoint3 kQ(fQX, fQY, 0.0f);
    for (;;) {
        // Checked for every candidate, so the search also ends when it arrives at the point
        // already reported, even if later candidates are free.
        if (Truncate(kQ.x) == m_nLastSentX && Truncate(kQ.y) == m_nLastSentY)
            return false;
        if (IsWalkableCell(kQ.x, kQ.y)) {
            SendAccepted(nID, Truncate(kQ.x), Truncate(kQ.y), fHeading);
            return true;
        }
        // Past the last candidate the reference point itself is sent (an index beyond the table
        // would leave the candidate unchanged forever).
        if (nIndex >= kLastCandidate) {
            SendAccepted(nID, Truncate(fPX), Truncate(fPY), fHeading);
            return true;
        }
        ++nIndex;
        GetGridOffset(fPX, fPY, nIndex, kQ);
    }
}

// Takes the first pair of walkable points, trying all end candidates for each walkable start.
// There is no check against the last sent point, so a new path is reported even when its end
// repeats it.
bool CMoveControl::SendTwoPointValidated(uint16_t nID, float fPX, float fPY, float fQX, float fQY, float fHeading)
{
    for (int32_t i = 0; i <= kLastCandidate; ++i) {
        NiPoint3 kP(fPX, fPY, 0.0f);
        GetGridOffset(fPX, fPY, i, kP);
        if (!IsWalkableCell(kP.x, kP.y))
            continue;
        for (int32_t j = 0; j <= kLastCandidate; ++j) {
            NiPoint3 kQ(fQX, fQY, 0.0f);
            GetGridOffset(fQX, fQY, j, kQ);
            if (!IsWalkableCell(kQ.x, kQ.y))
                continue;
            m_nLastSentX = Truncate(kQ.x);
            m_nLastSentY = Truncate(kQ.y);
            SendMoveTwoPoint(nID, Truncate(kP.x), Truncate(kP.y), m_nLastSentX, m_nLastSentY, fHeading);
            return true;
        }
    }
    // False here means no walkable pair was found; the untested end point is still sent.
    SendAccepted(nID, Truncate(fQX), Truncate(fQY), fHeading);
    return false;
}

// Needs a free 3 x 3 area instead of one cell. It sends directly, so neither the rate limit nor
// the last sent point is involved.
void CMoveControl::SendStopValidated(float fX, float fY, float fCandX, float fCandY, int32_t nStart)
{
    NiPoint3 kCandidate(fCandX, fCandY, 0.0f);
    for (int32_t nIndex = nStart; !IsFreeArea(kCandidate); ++nIndex) {
        // Candidate 12 is still tested by the loop condition; only index 13 leads into the
        // fallback.
        if (nIndex < 0 || nIndex > kLastCandidate) {
            // No free block around the point: the own tamer's last reported position.
            const CMoveControl* pTamerControl = GetCharacters().GetMoveControl(OwnTamer());
            if (pTamerControl == nullptr)
                return;
            int32_t nX = 0;
            int32_t nY = 0;
            pTamerControl->GetLastSent(nX, nY);
            if (net::g_pGame != nullptr)
                net::g_pGame->SendMove_1001(nX, nY);
            return;
        }
        GetGridOffset(fX, fY, nIndex, kCandidate);
    }
    if (net::g_pGame != nullptr)
        net::g_pGame->SendMove_1001(Truncate(kCandidate.x), Truncate(kCandidate.y));
}

// ---------------------------------------------------------------- stops

void CMoveControl::SendStop()
{
    // A control that is not steered leaves the marker alone, except while the tamer rides.
    if (this == g_pMoveControl || OwnTamerRides())
        GetWorldHost().HideMovePoint();
    if (net::g_pGame == nullptr || m_pOwner == nullptr)
        return;
    const NiPoint3& kPos = m_pOwner->GetPos();
    // Reference and first try are the same point, so stopping where the last report was made sends
    // nothing.
    SendMoveValidated(static_cast<uint16_t>(m_pOwner->GetID()), kPos.x, kPos.y, kPos.x, kPos.y,
                      m_pOwner->GetRotation(), 0);
}

void CMoveControl::SendStopAt(float fX, float fY)
{
    SendStopValidated(fX, fY, fX, fY, 0);
}
