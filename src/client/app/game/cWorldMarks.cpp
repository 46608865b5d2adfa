/*
 * Holds the life cycle and the per-frame state of the world's marks. Init takes the character
 * loader and the effect holder before it loads any model, and Release gives both back around the
 * freeing of everything else. A map change empties the map's own marks but keeps the loaded
 * models, whose figures then take the new map's lights. Each frame Update advances the effects,
 * settles the mouse-over, and then clears out dead monsters and expired portraits.
 */
#include "client/app/game/cWorldMarks.h"

#include "client/app/startup/ClientLoader.h"
#include "client/object/CsC_LoadMng.h"
#include "client/object/CsC_NodeHolder.h"
#include "client/object/CsC_World.h"
#include "client/shell/ShellGlobals.h"
#include "client/world/scenes/CEffectMng.h"
#include "client/world/characters/cCharImage.h"

#include "engine/main/scene/NiTimeController.h"
#include "engine/main/math/NiColor.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/math/NiMat3.h"
#include "engine/main/scene/NiDirectionalLight.h"
#include "engine/main/scene/NiLight.h"
#include "engine/main/scene/NiNode.h"

#include <cmath>

cWorldMarks* g_pWorldMarks = nullptr;
cMarkPool* g_pMarkPool = nullptr;

cWorldMarks::~cWorldMarks()
{
    Release();
}

void cWorldMarks::Init()
{
    // The marks start the loader when it is not yet (its delete thread recycles game objects through
    // RecycleObject, the loader's host's answer), and Release ends it.
    StartCharacterLoader();
    CEffectMng::Create();
    // From here on Release has an effect holder to destroy and a loader to stop; without the flag
    // it leaves both alone.
    m_bInitialised = true;
    CreateCharacterLight();
    LoadGateEffect();
    LoadMovePoint();
    LoadTargetMarks();
    LoadNpcMarks();
    LoadFigures();
    m_nSweepPeriod = kPortraitSweepPeriod;
}

void cWorldMarks::CreateCharacterLight()
{
    m_spLight = new NiDirectionalLight;
    m_spLight->SetAmbientColor(NiColor(0.9f, 0.9f, 0.9f));
    m_spLight->SetDiffuseColor(NiColor(0.3f, 0.3f, 0.3f));
    // A turn by -pi/4 about the Y axis.
    const float a = -0.785398163f;
    // With a = -pi/4 the cosine is about 0.707 and the sine about -0.707, so the rows are (0.707,
    // 0, 0.707), (0, 1, 0) and (-0.707, 0, 0.707).
    m_spLight->SetRotate(NiMat3(std::cos(a), 0.0f, -std::sin(a), 0.0f, 1.0f, 0.0f, std::sin(a), 0.0f, std::cos(a)));
    // SetRotate changes only the local transform; Update carries the turn into the world
    // transform, from which the light's direction comes.
    m_spLight->Update(0.0f);
}

void cWorldMarks::Release()
{
    // The flag is read here and again for the loader near the end, so it is cleared last. A second
    // Release, such as the destructor's after an explicit one, skips both and finds the lists
    // empty.
    if (m_bInitialised)
        CEffectMng::Destroy();
    m_kDeadMonsters.clear();
    ReleaseMarkModels();
    m_spLight = nullptr;
    m_bMovePoint = false;
    m_pMouseOver = nullptr;
    m_pHighlight = nullptr;
    m_fHighlight = 0.0f;
    m_pTarget = nullptr;
    m_eRing = RING_NONE;
    // The records live in the pool's blocks and are freed with the pool, so this list must be
    // emptied along with it or it would point into freed memory.
    for (sNPC_MARK* pMark : m_kNpcMarks)
        if (g_pMarkPool != nullptr)
            g_pMarkPool->Give(pMark);
    m_kNpcMarks.clear();
    delete g_pMarkPool;
    g_pMarkPool = nullptr;
    // Running and free effects are both owned and deleted here. m_kGatesDrawn only borrows running
    // ones, so it is cleared without deleting, which would free them twice.
    for (sGATE_EFFECT* pGate : m_kGates)
        delete pGate;
    for (sGATE_EFFECT* pGate : m_kGateFree)
        delete pGate;
    m_kGates.clear();
    m_kGateFree.clear();
    m_kGatesDrawn.clear();
    m_kFigures.clear();
    for (auto& kEntry : m_kPortraits)
        delete kEntry.second;
    m_kPortraits.clear();
    if (m_bInitialised)
        StopCharacterLoader();
    m_bInitialised = false;
}

void cWorldMarks::ClearMapState()
{
    if (g_pEffectMng != nullptr)
        g_pEffectMng->Reset();
    // Running effects are kept for reuse instead of deleted. They still carry their old place,
    // elapsed time and scale, which must be overwritten when one is taken again.
    for (sGATE_EFFECT* pGate : m_kGates)
        m_kGateFree.push_back(pGate);
    m_kGates.clear();
    m_kFigures.clear();
    HideMovePoint();
    ClearTarget();
}

void cWorldMarks::OnDeviceReset()
{
    for (auto& kEntry : m_kPortraits)
        kEntry.second->ResetPosition();
}

void cWorldMarks::ResetMapMarks()
{
    std::vector<NiLight*> kLights;
    CsC_GetWorld().GetMapLights(kLights);
    for (std::unique_ptr<CsC_NodeHolder>& pFigure : m_apFigures) {
        NiNode* pRoot = pFigure != nullptr ? pFigure->GetRoot() : nullptr;
        if (pRoot == nullptr)
            continue;
        // The previous map's lights come off first; otherwise the figures would gather the lights
        // of every map entered.
        pRoot->RemoveAllEffects();
        for (NiLight* pLight : kLights)
            pRoot->AddEffect(pLight);
        // The effect lists have changed, so the state the geometry is drawn with has to be rebuilt
        // from them.
        pRoot->RefreshEffectState();
    }
}

void cWorldMarks::Update(float fFrameTime, int32_t nUIResult)
{
    if (g_pEffectMng != nullptr)
        g_pEffectMng->Update(fFrameTime);
    UpdateMouseOver(nUIResult, PickUnderCursor(nUIResult), fFrameTime);
    FlushDeadMonsters();
    ReleaseExpiredPortraits();
}

void cWorldMarks::QueueDeadMonster(CsC_AvObject* pMonster)
{
    if (pMonster != nullptr)
        m_kDeadMonsters.push_back(pMonster);
}

// Two pointers are kept because the outline ends before the mouse leaves: m_pMouseOver still names
// the object after m_pHighlight has faded to null, so resting on it does not start the outline
// again. A frame with no object clears both, and coming back to the same object starts afresh.
void cWorldMarks::SetMouseOver(CsC_AvObject* pObject, float fFrameTime)
{
    if (pObject == nullptr) {
        m_pMouseOver = nullptr;
        m_pHighlight = nullptr;
        return;
    }
    if (pObject != m_pMouseOver) {
        m_pMouseOver = pObject;
        m_pHighlight = pObject;
        m_fHighlight = kHighlightStart;
        return;
    }
    if (m_pHighlight == nullptr)
        return;
    // The strength falls by 0.6 / 3.5, about 0.171 a second. A frame of 0.035 s takes off 0.006,
    // so 100 such frames bring 0.6 to zero.
    m_fHighlight -= fFrameTime * kHighlightStart / kHighlightFadeSeconds;
    if (m_fHighlight <= 0.0f) {
        m_fHighlight = 0.0f;
        m_pHighlight = nullptr;
    }
}

void cWorldMarks::ForgetMouseOver(CsC_AvObject* pObject)
{
    // The pointers are compared separately, since the highlight may already be null while the
    // object is still under the mouse.
    if (m_pMouseOver == pObject)
        m_pMouseOver = nullptr;
    if (m_pHighlight == pObject)
        m_pHighlight = nullptr;
}

namespace {

// Every time controller of the object and of the objects below it is stopped (reset), then started at
// the time when bStart.
void RestartControllers(NiAVObject* pObject, bool bStart, float fTime)
{
    if (pObject == nullptr)
        return;
    for (NiTimeController* pController = pObject->GetControllers(); pController != nullptr;
         pController = pController->GetNext()) {
        pController->Stop();
        if (bStart)
            pController->Start(fTime);
    }
    // The cast gives null for an object that is not a node, which ends the descent at the leaves.
    NiNode* pNode = NiTypeCastTo<NiNode>(pObject);
    if (pNode == nullptr)
        return;
    // A node's child array can have empty slots; the null test at the top of the function takes
    // care of them.
    for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
        RestartControllers(pNode->GetAt(i), bStart, fTime);
}

NiAVObject* MarkRoot(const std::unique_ptr<CsC_NodeHolder>& pHolder)
{
    // Null when the mark has no holder; RestartControllers ignores it, so the move point's place
    // and flag are still set without a model.
    return pHolder != nullptr ? pHolder->GetRoot() : nullptr;
}

} // namespace

void cWorldMarks::ShowMovePoint(float x, float y, float z)
{
    m_kMovePoint = NiPoint3(x, y, z);
    m_bMovePoint = true;
    // Restarting at the current game time plays the animation from its beginning on each call,
    // even when the point is already shown.
    RestartControllers(MarkRoot(m_apMarks[MARK_MOVE_POINT]), true, static_cast<float>(g_dGameTime));
}

void cWorldMarks::HideMovePoint()
{
    m_bMovePoint = false;
    // The time is not used here, because without bStart the controllers are only stopped.
    RestartControllers(MarkRoot(m_apMarks[MARK_MOVE_POINT]), false, 0.0f);
}
