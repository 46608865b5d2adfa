/*
 * Keeps the short-lived markers of the game world: gate effects, figures and NPC marks. Callers
 * add entries, and an advance or flush call later hands them to the drawing code. A gate effect
 * lives across frames until its time runs out, while a figure or NPC mark lasts for a single flush
 * and must be added again to stay visible. Finished gate entries wait in m_kGateFree and NPC marks
 * go back to g_pMarkPool, so both are reused. The row of a kind in the NPC mark table is also its
 * model index.
 */
#include "client/app/game/cWorldMarks.h"

#include "client/shell/sound/CSoundMgr.h"

#include <cmath>

namespace {

struct sNPC_MARK_KIND
{
    uint32_t nKind;
    const char* szFile;
    // Multiplies the on-screen size. It must not be 0, because FlushNpcMarks takes 0 as an unknown
    // kind and drops the mark.
    float fSizeFactor;
};

// In the order the files are loaded.
constexpr sNPC_MARK_KIND kNpcMarkKinds[] = {
    {0x10000000u, "Data\\EtcObject\\Mark_Train.nif", 2.0f},
    {0x10000001u, "Data\\EtcObject\\Mark_Normal.nif", 2.0f},
    {1u, "Data\\EtcObject\\Mark_Talk.nif", 1.0f},
    {4096u, "Data\\EtcObject\\Mark_QT_LevelSoon.nif", 1.0f},
    {16u, "Data\\EtcObject\\Mark_QT_RecvMain.nif", 1.0f},
    {32u, "Data\\EtcObject\\Mark_QT_RecvSub.nif", 1.0f},
    {64u, "Data\\EtcObject\\Mark_QT_Event.nif", 1.0f},
    {128u, "Data\\EtcObject\\Mark_QT_RecvRepeat.nif", 1.0f},
    {256u, "Data\\EtcObject\\Mark_Qustion_G.nif", 1.0f},
    {2u, "Data\\EtcObject\\Mark_Qustion_R.nif", 1.0f},
};
static_assert(sizeof(kNpcMarkKinds) / sizeof(kNpcMarkKinds[0]) == cWorldMarks::kNpcMarkModels);

} // namespace

CSound* cWorldMarks::AddGateEffect(const NiPoint3& kPos, float fScale, CsC_AvObject* pObject)
{
    sGATE_EFFECT* pGate = nullptr;
    if (m_kGateFree.empty()) {
        pGate = new sGATE_EFFECT;
    } else {
        pGate = m_kGateFree.back();
        m_kGateFree.pop_back();
    }
    *pGate = sGATE_EFFECT{kPos, 0.0f, fScale};
    // The effect is queued before the sound is tried, so a null return means no sound, not that
    // the gate is missing.
    m_kGates.push_back(pGate);
    if (g_pSoundMgr == nullptr)
        return nullptr;
    return g_pSoundMgr->PlaySound3D(kGateSound, kPos.x, kPos.y, kPos.z, pObject);
}

const std::vector<cWorldMarks::sGATE_EFFECT*>& cWorldMarks::AdvanceGateEffects(float fFrameTime)
{
    // The returned list is a member rebuilt here, so a caller's reference shows new contents after
    // the next call.
    m_kGatesDrawn.clear();
    std::vector<sGATE_EFFECT*> kRunning;
    for (sGATE_EFFECT* pGate : m_kGates) {
        pGate->fElapsed += fFrameTime;
        // With a length of 2.0, an effect at 1.9 that gets a 0.2 frame reaches 2.1: it is recycled
        // and not drawn this frame.
        if (pGate->fElapsed < m_fGateLength) {
            kRunning.push_back(pGate);
            m_kGatesDrawn.push_back(pGate);
        } else {
            m_kGateFree.push_back(pGate);
        }
    }
    m_kGates.swap(kRunning);
    return m_kGatesDrawn;
}

void cWorldMarks::AddFigure(const NiPoint3& kPos, float fHeading, float fAniTime, int32_t nKind)
{
    m_kFigures.push_back(sFIGURE{nKind, kPos, fHeading, fAniTime});
}

void cWorldMarks::FlushFigures(std::vector<sFIGURE>& kOut)
{
    kOut.assign(m_kFigures.begin(), m_kFigures.end());
    m_kFigures.clear();
}

int32_t cWorldMarks::NpcMarkIndex(uint32_t nKind)
{
    for (int32_t i = 0; i < kNpcMarkModels; ++i)
        if (kNpcMarkKinds[i].nKind == nKind)
            return i;
    return -1;
}

const char* cWorldMarks::NpcMarkFile(int32_t nIndex)
{
    return nIndex >= 0 && nIndex < kNpcMarkModels ? kNpcMarkKinds[nIndex].szFile : nullptr;
}

float cWorldMarks::NpcMarkSizeFactor(uint32_t nKind)
{
    const int32_t nIndex = NpcMarkIndex(nKind);
    return nIndex >= 0 ? kNpcMarkKinds[nIndex].fSizeFactor : 0.0f;
}

void cWorldMarks::NpcMarkPlacement(float fDistance, float fPerspective, float fSizeFactor, float fZ, float& fScale,
                                   float& fHeight)
{
    const float fProduct = 15.0f * fDistance * fDistance;
    // At distance 15 the product is 3375 and its cube root 15; with perspective and size factor 1
    // this gives t = 5.4, so the height is about fZ + 183.
    const float t = std::pow(fProduct, 0.33333334f) * fPerspective * 0.36f * fSizeFactor;
    fScale = std::fabs(t);
    // Both branches give fZ + 130 at t = 1, so the mark does not jump there; above it the root
    // slows the climb.
    fHeight = t > 1.0f ? fZ + 90.0f + 40.0f * std::sqrt(t) : fZ + 90.0f + 40.0f * t;
}

void cWorldMarks::AddNpcMark(uint32_t nNpcID, const NiPoint3& kPos, uint32_t nKind)
{
    if (g_pMarkPool == nullptr)
        return;
    sNPC_MARK* pMark = g_pMarkPool->Take();
    *pMark = sNPC_MARK{nNpcID, kPos, nKind};
    m_kNpcMarks.push_back(pMark);
}

void cWorldMarks::FlushNpcMarks(std::vector<sNPC_MARK>& kOut)
{
    kOut.clear();
    for (sNPC_MARK* pMark : m_kNpcMarks) {
        // The mark is copied out before it returns to the pool, and unknown kinds are returned
        // too, just not copied.
        if (NpcMarkSizeFactor(pMark->nKind) != 0.0f)
            kOut.push_back(*pMark);
        if (g_pMarkPool != nullptr)
            g_pMarkPool->Give(pMark);
    }
    m_kNpcMarks.clear();
}
