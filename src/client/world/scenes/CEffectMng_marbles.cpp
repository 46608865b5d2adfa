// The marbles of CEffectMng: each bursts from its start point along a Catmull-Rom arc down to a landing
// point scattered around it, then homes in on its target with a speed that grows with the sixth power of
// the time, sits in the target for a moment and goes back to its pool.
#include "client/world/scenes/CEffectMng.h"

#include "client/object/CsC_EffectObject.h"
#include "client/object/CsC_World.h"
#include "client/ui/ICameraView.h"

#include "engine/main/math/NiMat3.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/scene/NiNode.h"

#include "net/Random.h"

namespace {

constexpr float kDegree = 0.017453292f;
constexpr int32_t kSpreadDegrees = 120; // the landing direction is the target's +-60 degrees
// Units added whole on each homing update, whatever the frame time.
constexpr float kHomingBaseStep = 50.0f;
constexpr float kHomingGrowth = 60.0f;
constexpr float kLaunchGuideDepth = 100.0f;

float Draw(uint32_t nLow, uint32_t nHigh)
{
    return static_cast<float>(RandomRange(nLow, nHigh));
}

// The target's centre: its position raised by half its height.
NiPoint3 CentreOf(CsC_AvObject& kTarget)
{
    return kTarget.GetPos() + NiPoint3(0.0f, 0.0f, kTarget.GetToolHeight() * 0.5f);
}

// Gives null both for a target that is gone and for one that is not loaded, so StepMarble treats
// the two alike.
CsC_AvObject* LoadedTarget(const CEffectMng::sMARBLE& kMarble)
{
    CsC_AvObject* pTarget = kMarble.kTarget.Get();
    return pTarget != nullptr && pTarget->IsLoaded() ? pTarget : nullptr;
}

} // namespace

std::unique_ptr<CEffectMng::sMARBLE> CEffectMng::TakeMarble(int32_t nKind)
{
    // The kind is not checked here; AddMarbles has done it. Records leave at the front and come
    // back at the back, and a reused one still holds its node and the values of its last flight.
    std::deque<std::unique_ptr<sMARBLE>>& kPool = m_kMarblePool[nKind];
    if (!kPool.empty()) {
        std::unique_ptr<sMARBLE> pMarble = std::move(kPool.front());
        kPool.pop_front();
        return pMarble;
    }
    auto pMarble = std::make_unique<sMARBLE>();
    pMarble->pNode = NewNodeHolder();
    // Needs a loaded template, which AddMarbles tests before it asks for a marble. If the clone is
    // not a node the root stays null, so the code that moves, updates and draws the marble tests
    // the root first.
    NiNode* pClone = NiTypeCastTo<NiNode>(GetMarbleTemplate()->Clone());
    pMarble->pNode->SetNode(pClone, 0, false);
    return pMarble;
}

void CEffectMng::PlaceMarble(sMARBLE& kMarble, const NiPoint3& kStart, const NiPoint3& kTargetPos)
{
    kMarble.kStart = kStart;
    const float fHeading = CsC_HeadingOfDir(kTargetPos.x - kStart.x, kTargetPos.y - kStart.y);
    // The remainder runs from 0 to 119, so the spread is a whole number of degrees from -60 to 59.
    const int32_t nSpread = static_cast<int32_t>(GetRandom28() % kSpreadDegrees) - kSpreadDegrees / 2;
    NiMat3 kTurn;
    kTurn.MakeZRotation(fHeading + static_cast<float>(nSpread) * kDegree);
    // A unit vector along +y is turned to the heading and stretched to the drawn distance; a
    // heading of 0 leaves it along +y.
    const NiPoint3 kOffset = kTurn * NiPoint3(0.0f, 1.0f, 0.0f) * Draw(400, 600);
    const float fX = kStart.x + kOffset.x;
    const float fY = kStart.y + kOffset.y;
    // The height is looked up at the scattered point, not at the start, so the marble ends above
    // the ground of its own landing place even on a slope.
    kMarble.kLanding = NiPoint3(fX, fY, CsC_GetWorld().GetHeight(fX, fY) + Draw(50, 210));
    // The marble never visits the two guide points; they only bend the curve. With the start at z
    // 0, the landing at 100 and guides at -100 and -1900, the usual Catmull-Rom form passes (100 +
    // 0 + 900 + 1900) / 16 = 181 halfway: up first, then steeply down.
    kMarble.kLaunchGuide = NiPoint3(kStart.x, kStart.y, kStart.z - kLaunchGuideDepth);
    kMarble.kLandingGuide = kMarble.kLanding - NiPoint3(0.0f, 0.0f, Draw(1000, 3000));
    kMarble.kPos = kStart;
}

void CEffectMng::AddMarbles(int32_t nKind, float fX, float fY, float fZ, CsC_AvObject* pTarget, int32_t nCount)
{
    // Marbles are clones of the template: without the model there is nothing to show.
    if (nCount <= 0 || nKind < 0 || nKind >= kMarbleKinds || pTarget == nullptr || GetMarbleTemplate() == nullptr)
        return;
    const NiPoint3 kStart(fX, fY, fZ);
    for (int32_t i = 0; i < nCount; ++i) {
        std::unique_ptr<sMARBLE> pMarble = TakeMarble(nKind);
        // A pooled record comes back with the state of its last flight, so each value StepMarble
        // reads has to be set again here or in PlaceMarble.
        pMarble->fTime = 0.0f;
        pMarble->fArriveTime = 0.0f;
        pMarble->nState = MARBLE_LAUNCH;
        pMarble->nKind = nKind;
        pMarble->kTarget.Set(pTarget);
        // The arc is aimed at where the target stands now. If the target moves during the launch,
        // only the homing state takes notice.
        PlaceMarble(*pMarble, kStart, pTarget->GetPos());
        m_kMarbles.push_back(std::move(pMarble));
    }
}

void CEffectMng::MoveNode(sMARBLE& kMarble)
{
    if (NiNode* pRoot = kMarble.pNode->GetRoot())
        pRoot->SetTranslate(kMarble.kPos);
}

// Advances the marble's clock, then runs the one state it is in. A change of state made here takes
// effect with the next update, so a marble passes through at most one state per call.
bool CEffectMng::StepMarble(sMARBLE& kMarble, float fDeltaTime)
{
    kMarble.fTime += fDeltaTime;
    switch (kMarble.nState) {
    case MARBLE_LAUNCH: {
        // After 0.2 s the rate is 0.48, a little under halfway; the arc ends at about 0.417 s. A
        // long frame may reach 1.2, and the limit of 1 then holds the marble on its landing point
        // instead of beyond the curve.
        const float fRate = kMarble.fTime * kLaunchRate;
        kMarble.kPos = CsC_CatmullRomPoint(kMarble.kLaunchGuide, kMarble.kStart, kMarble.kLanding,
                                           kMarble.kLandingGuide, fRate < 1.0f ? fRate : 1.0f);
        // Reaching exactly 1 still belongs to the launch; the switch comes with the next update.
        if (fRate > 1.0f) {
            kMarble.nState = MARBLE_HOMING;
            // The homing speed grows with this clock, so it has to start again from 0.
            kMarble.fTime = 0.0f;
        }
        MoveNode(kMarble);
        break;
    }
    case MARBLE_HOMING: {
        CsC_AvObject* pTarget = LoadedTarget(kMarble);
        if (pTarget == nullptr) {
            // With its target lost the marble stays where it is; the next update finds no target
            // in the arrived state and retires it, without using up the wait.
            kMarble.nState = MARBLE_ARRIVED;
            kMarble.fArriveTime = kArriveWait;
            break;
        }
        NiPoint3 kWay = CentreOf(*pTarget) - kMarble.kPos;
        const float fDistance = kWay.Length();
        // A marble exactly on the centre has no direction, and dividing by 0 would spoil its
        // position. The step below is then cut to 0 and the marble counts as arrived.
        if (fDistance > 0.0f)
            kWay = kWay / fDistance;
        // With 0.02 s frames the first step is 1.02^6 * 60 * 0.02 + 50, about 51 units; one second
        // into homing it is 64 * 60 * 0.02 + 50, about 127.
        float fStep = PowInt(kMarble.fTime + 1.0f, 6) * kHomingGrowth * fDeltaTime + kHomingBaseStep;
        // Cut to the distance left, so the marble stops on the centre instead of shooting past it
        // and turning back.
        if (fStep > fDistance) {
            fStep = fDistance;
            kMarble.nState = MARBLE_ARRIVED;
            kMarble.fArriveTime = kArriveWait;
        }
        kMarble.kPos = kMarble.kPos + kWay * fStep;
        MoveNode(kMarble);
        break;
    }
    default: {
        CsC_AvObject* pTarget = LoadedTarget(kMarble);
        if (pTarget == nullptr)
            return false;
        // With 0.08 s frames the wait of 0.2 runs 0.12, 0.04, -0.04, so the third update retires
        // the marble. Until then it follows the target's centre.
        kMarble.fArriveTime -= fDeltaTime;
        if (kMarble.fArriveTime <= 0.0f)
            return false;
        kMarble.kPos = CentreOf(*pTarget);
        MoveNode(kMarble);
        break;
    }
    }
    // Comes after the move, because setting the translation alone does not refresh the node's
    // world transform. The node is given the state's clock, which restarts when homing begins.
    if (NiNode* pRoot = kMarble.pNode->GetRoot())
        pRoot->Update(kMarble.fTime);
    return true;
}

void CEffectMng::UpdateMarbles(float fDeltaTime)
{
    // Closes gaps in place and keeps the creation order: of A, B and C with B finished, A stays, B
    // goes to its pool, C moves to index 1 and the list shrinks to 2.
    size_t nKept = 0;
    for (size_t i = 0; i < m_kMarbles.size(); ++i) {
        std::unique_ptr<sMARBLE>& pMarble = m_kMarbles[i];
        if (StepMarble(*pMarble, fDeltaTime)) {
            if (nKept != i)
                m_kMarbles[nKept] = std::move(pMarble);
            ++nKept;
        } else
            m_kMarblePool[pMarble->nKind].push_back(std::move(pMarble));
    }
    // What lies beyond the kept marbles are pointers already moved from, so cutting them off
    // destroys no marble.
    m_kMarbles.resize(nKept);
}

void CEffectMng::RenderMarbles()
{
    UI::ICameraView& kCamera = UI::GetCameraView();
    for (const std::unique_ptr<sMARBLE>& pMarble : m_kMarbles) {
        NiNode* pRoot = pMarble->pNode->GetRoot();
        if (pRoot != nullptr && kCamera.IsVisible(pRoot))
            pMarble->pNode->Render();
    }
}
