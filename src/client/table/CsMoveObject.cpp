/*
 * Builds a scripted path from its stored form and works out where an object on it is at a given
 * time. LoadFile reads the header, then creates each action from its type word and lets it read
 * its own payload. CalcPos replays the actions from the start on every call, subtracting each
 * one's duration from the time until one does not fit. It keeps no state between calls, so times
 * may be asked for in any order.
 */
#include "client/table/CsMoveObject.h"

#include "client/table/CsTableReader.h"

#include <cmath>
#include <limits>

namespace {

// The smallest stored action: a type word and the shortest payload.
constexpr size_t kSmallestAction = sizeof(int32_t) + sizeof(CsMoveObject::sACT_START::sDATA);

// A walk of `fDistance` at `nSpeed`. A speed of 0 never covers a distance: the walk takes forever, so the
// path stops on that step with the object at its target (a zero-length step takes no time at all).
float WalkDuration(float fDistance, int32_t nSpeed)
{
    if (nSpeed == 0)
        return fDistance > 0.0f ? std::numeric_limits<float>::infinity() : 0.0f;
    return fDistance / static_cast<float>(nSpeed);
}

// Writes the struct's memory image as one item, so its layout is the stored format; the header's
// static_asserts pin that layout. A null file gives false.
template <typename TData> bool WriteData(FILE* pFile, const TData& kData)
{
    return pFile != nullptr && std::fwrite(&kData, sizeof kData, 1, pFile) == 1;
}

struct sPOINT {
    int32_t nX = 0;
    int32_t nY = 0;
};

// Differences in 64 bits: two far-apart 32-bit positions would overflow an int.
int64_t DeltaX(const sPOINT& kFrom, const sPOINT& kTo)
{
    return static_cast<int64_t>(kTo.nX) - kFrom.nX;
}
int64_t DeltaY(const sPOINT& kFrom, const sPOINT& kTo)
{
    return static_cast<int64_t>(kTo.nY) - kFrom.nY;
}

double Length(int64_t nDX, int64_t nDY)
{
    // The squares are taken in double because a difference can approach 2^32, whose square no
    // longer fits in 64 signed bits.
    const double fDX = static_cast<double>(nDX);
    const double fDY = static_cast<double>(nDY);
    return std::sqrt(fDX * fDX + fDY * fDY);
}

} // namespace

// ---- actions ----

float CsMoveObject::sACT_BASE::GetDuration(float /*fDistance*/) const
{
    return 0.0f;
}

bool CsMoveObject::sACT_START::Write(FILE* pFile) const
{
    return WriteData(pFile, m_kData);
}
bool CsMoveObject::sACT_START::Read(CsTableReader& kReader)
{
    return kReader.Read(m_kData);
}

bool CsMoveObject::sACT_WAIT::Write(FILE* pFile) const
{
    return WriteData(pFile, m_kData);
}
bool CsMoveObject::sACT_WAIT::Read(CsTableReader& kReader)
{
    return kReader.Read(m_kData);
}
float CsMoveObject::sACT_WAIT::GetDuration(float /*fDistance*/) const
{
    return static_cast<float>(m_kData.nTime);
}

bool CsMoveObject::sACT_MOVE::Write(FILE* pFile) const
{
    return WriteData(pFile, m_kData);
}
bool CsMoveObject::sACT_MOVE::Read(CsTableReader& kReader)
{
    return kReader.Read(m_kData);
}
float CsMoveObject::sACT_MOVE::GetDuration(float fDistance) const
{
    return WalkDuration(fDistance, m_kData.nSpeed);
}

bool CsMoveObject::sACT_GOTO_FIRST_LOOP::Write(FILE* pFile) const
{
    return WriteData(pFile, m_kData);
}
bool CsMoveObject::sACT_GOTO_FIRST_LOOP::Read(CsTableReader& kReader)
{
    return kReader.Read(m_kData);
}
float CsMoveObject::sACT_GOTO_FIRST_LOOP::GetDuration(float fDistance) const
{
    return WalkDuration(fDistance, m_kData.nSpeed);
}

std::unique_ptr<CsMoveObject::sACT_BASE> CsMoveObject::CreateAction(int32_t nType)
{
    switch (nType) {
    case ACT_START:
        return std::make_unique<sACT_START>();
    case ACT_WAIT:
        return std::make_unique<sACT_WAIT>();
    case ACT_MOVE:
        return std::make_unique<sACT_MOVE>();
    case ACT_GOTO_FIRST_LOOP:
        return std::make_unique<sACT_GOTO_FIRST_LOOP>();
    default:
        return nullptr;
    }
}

// ---- the path ----

void CsMoveObject::AddAction(std::unique_ptr<sACT_BASE> pAction)
{
    if (pAction != nullptr)
        m_vecAction.push_back(std::move(pAction));
}

bool CsMoveObject::LoadFile(CsTableReader& kReader)
{
    sFILE_HEADER kHeader{};
    if (!kReader.Read(kHeader))
        return false;
    // A negative count is read as an empty path, not as an error.
    const int32_t nCount = kHeader.nActionCount > 0 ? kHeader.nActionCount : 0;
    // An action takes at least 12 bytes (4 for the type word, 8 for the payload), so 30 bytes left
    // can hold two at most. An impossible count is refused before anything is changed. This is
    // only a lower bound, since a MOVE takes 20 bytes, so the reads below can still run out.
    if (static_cast<size_t>(nCount) > kReader.Remaining() / kSmallestAction) {
        kReader.Fail();
        return false;
    }
    m_nExtra = kHeader.nExtra;
    // A loop time that is not a number (or endless) would stall or freeze the property's clock.
    m_fLoopTime = std::isfinite(kHeader.fLoopTime) ? kHeader.fLoopTime : 0.0f;

    for (int32_t i = 0; i < nCount; ++i) {
        int32_t nType = 0;
        if (!kReader.Read(nType))
            return false;
        std::unique_ptr<sACT_BASE> pAction = CreateAction(nType);
        if (pAction == nullptr) {
            kReader.Fail();
            return false;
        }
        if (!pAction->Read(kReader))
            return false;
        // Actions go after those already in the path. If a later one fails, the earlier ones stay,
        // and the caller has to discard them, as CsMoveObjectMng::_Parse does.
        m_vecAction.push_back(std::move(pAction));
    }
    return true;
}

// Only the actions go; the ids, loop time and extra value are kept. Clear is a hook that none of
// the four action types overrides.
void CsMoveObject::Delete()
{
    for (const std::unique_ptr<sACT_BASE>& pAction : m_vecAction)
        pAction->Clear();
    m_vecAction.clear();
}

bool CsMoveObject::CalcPos(float fTime, float& fX, float& fY, float& fDirX, float& fDirY, int32_t& nAni,
                           float& fSpeed) const
{
    // kCurrent is the target of the latest step, kPrevious the point where that step began, and
    // kFirst the place a GOTO_FIRST_LOOP returns to. All three begin at the origin, which is what
    // a path without START uses.
    sPOINT kCurrent;
    sPOINT kPrevious;
    sPOINT kFirst;
    int32_t nSpeed = 0;
    const sACT_BASE* pFound = nullptr;
    float fRemain = fTime;
    float fAtStart = fTime; // the remaining time when the found action began

    const auto Stand = [&](int32_t nStandAni) {
        fX = static_cast<float>(kCurrent.nX);
        fY = static_cast<float>(kCurrent.nY);
        fDirX = 0.0f;
        fDirY = 0.0f;
        nAni = nStandAni;
        fSpeed = 0.0f;
        return false;
    };
    // A walk from the previous point to the current one; a value of exactly 0 left does not stop it.
    const auto Walk = [&](const sACT_BASE& kAction) {
        nSpeed = kAction.GetValue();
        const double fDistance = Length(DeltaX(kPrevious, kCurrent), DeltaY(kPrevious, kCurrent));
        fRemain -= kAction.GetDuration(static_cast<float>(fDistance));
        // On a hit kPrevious must keep the start of this walk, because the interpolation below
        // measures from it. It moves on only when the walk is completed.
        if (fRemain < 0.0f)
            pFound = &kAction;
        else
            kPrevious = kCurrent;
    };

    for (const std::unique_ptr<sACT_BASE>& pAction : m_vecAction) {
        // Saved before the duration is subtracted, since the time spent inside the found action is
        // what sets the position.
        fAtStart = fRemain;
        switch (pAction->GetType()) {
        case ACT_START:
            // START takes no time. One in the middle of a path moves the object there at once and
            // becomes the new return point.
            kCurrent = { pAction->GetX(), pAction->GetY() };
            kPrevious = kCurrent;
            kFirst = kCurrent;
            break;
        case ACT_WAIT:
            fRemain -= pAction->GetDuration(0.0f);
            // A wait that ends exactly now leaves 0, so the next action takes over.
            if (fRemain < 0.0f)
                return Stand(pAction->GetAni());
            break;
        case ACT_MOVE:
            kCurrent = { pAction->GetX(), pAction->GetY() };
            Walk(*pAction);
            break;
        case ACT_GOTO_FIRST_LOOP:
            kCurrent = kFirst;
            Walk(*pAction);
            break;
        }
        if (pFound != nullptr)
            break;
    }

    // The time outlasts the path, or there are no timed actions: the object stands at the last
    // point reached, with animation -1.
    if (pFound == nullptr)
        return Stand(-1);
    // A zero-speed walk was picked through its infinite duration, and kCurrent is already its
    // target, so the object stands there.
    if (nSpeed == 0)
        return Stand(pFound->GetAni());

    const int64_t nDX = DeltaX(kPrevious, kCurrent);
    const int64_t nDY = DeltaY(kPrevious, kCurrent);
    const double fLength = Length(nDX, nDY);
    // For a time of 0 or more a zero-length step uses up nothing and is not picked, so only a
    // negative time gets here. The test keeps the divisions below from dividing by zero.
    if (fLength <= 0.0) // a step onto the point already reached: nowhere to head
        return Stand(pFound->GetAni());

    // The share of the walk already covered. With START at (0, 0), a wait of 5 and a move to (100,
    // 0) at speed 10, time 9 leaves 4 after the wait. The walk needs 10, so it is picked; the
    // share is 10 * 4 / 100 = 0.4 and X is 40.
    const double fPart = static_cast<double>(nSpeed) * static_cast<double>(fAtStart) / fLength;
    fX = static_cast<float>(kPrevious.nX + static_cast<double>(nDX) * fPart);
    fY = static_cast<float>(kPrevious.nY + static_cast<double>(nDY) * fPart);
    fDirX = static_cast<float>(static_cast<double>(nDX) / fLength);
    fDirY = static_cast<float>(static_cast<double>(nDY) / fLength);
    nAni = pFound->GetAni();
    fSpeed = static_cast<float>(nSpeed);
    return true;
}
