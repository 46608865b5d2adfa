// The two drawing passes of the marks and the quest arrow. Every mark model is placed, updated at its time
// and drawn through its node holder; the rings and NPC marks only when the camera sees them.
#include "client/app/game/cWorldMarks.h"

#include "client/map/MapGlobals.h"
#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_NodeHolder.h"
#include "client/object/CsC_World.h"
#include "client/object/SEffectMgr.h"
#include "client/shell/ShellGlobals.h"
#include "client/ui/ICameraView.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/scenes/CEffectMng.h"
#include "client/world/characters/CMonster.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/cCharLabel.h"

#include "engine/main/math/NiMat3.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/main/scene/NiNode.h"

#include <cmath>

namespace {

constexpr uint32_t kMarkOptionFlags = 1;
// Entries with these flags take no part in the outline.
constexpr uint32_t kOutlineSkipFlags = 5;
constexpr float kRingScaleFactor = 0.025f;

// Moves the holder's root to the place and updates it at the time.
NiNode* PlaceMark(CsC_NodeHolder& kHolder, const NiPoint3& kPos, float fTime)
{
    NiNode* pRoot = kHolder.GetRoot();
    if (pRoot == nullptr)
        return nullptr;
    pRoot->SetTranslate(kPos);
    pRoot->Update(fTime);
    return pRoot;
}

// The root must be placed and updated first, since the camera tests it where it stands now.
void RenderIfSeen(CsC_NodeHolder& kHolder, NiNode* pRoot)
{
    if (pRoot != nullptr && UI::GetCameraView().IsVisible(pRoot))
        kHolder.Render();
}

// Marks timed by this shared clock move in step with each other; gates and figures pass their own
// times instead.
float EngineTime()
{
    return static_cast<float>(g_dGameTime);
}

// The player's own partner has the object as its attack target.
bool IsOwnPartnerAttacking(const CsC_AvObject* pTarget)
{
    // Only the partner in slot 0 counts. With no partner or no attack property the answer is
    // false.
    CsC_AvObject* pPartner = g_pCharMng != nullptr ? g_pCharMng->GetMyPelko(0) : nullptr;
    const CsC_AttackProp* pAttack = pPartner != nullptr ? CsC_GetAttackProp(pPartner) : nullptr;
    return pAttack != nullptr && pAttack->GetAttackTarget() == pTarget;
}

} // namespace

void cWorldMarks::Render()
{
    if (g_pEffectMng != nullptr)
        g_pEffectMng->Render();
    CsC_NodeHolder* pMovePoint = m_apMarks[MARK_MOVE_POINT].get();
    // The mark shows only while m_bMovePoint is set and its model is loaded; PlaceMark returns
    // null when the holder has no root, which skips the draw.
    if (m_bMovePoint && pMovePoint != nullptr && PlaceMark(*pMovePoint, m_kMovePoint, EngineTime()) != nullptr)
        pMovePoint->Render();
    RenderGateEffects();
    RenderFigures();
}

// The highlight and the outlines are drawn first, then the NPC marks, and the target ring last.
void cWorldMarks::RenderSecondPass()
{
    RenderHighlight();
    if (g_pSEffectMgr != nullptr)
        g_pSEffectMgr->RenderOutlines();
    RenderNpcMarks();
    RenderTargetMark();
}

void cWorldMarks::RenderHighlight()
{
    // A strength of exactly 0 means no highlight. The object must also be loaded, as its node
    // holder is used right below.
    if (m_pHighlight == nullptr || m_fHighlight == 0.0f || !g_bShaderEffect || !m_pHighlight->IsLoaded())
        return;
    CsC_NodeHolder* pHolder = m_pHighlight->GetNodeHolder();
    if (pHolder == nullptr)
        return;
    const NiColor kColor = m_pHighlight->GetNameColor();
    // The outline takes the colour of the object's name, and the highlight strength travels in the
    // fourth component.
    const float afBlur[4] = {kColor.r, kColor.g, kColor.b, m_fHighlight};
    // A constant no loaded shader registered is refused; the outline is then drawn without it.
    NiShaderRegistry::SetGlobalConstant(NiSharedString("BlurColor"), sizeof(afBlur), afBlur);
    pHolder->SetNamedShaders("Char_OutLine_Blur", "OutLine_Blur");
    pHolder->RenderMasked(kOutlineSkipFlags);
    pHolder->ApplyShaders();
}

void cWorldMarks::RenderTargetMark()
{
    CsC_AvObject* pTarget = m_pTarget;
    if (pTarget == nullptr || m_eRing == RING_NONE)
        return;
    // The class is tested before the cast, because only a monster has the state read here. A dead
    // monster stays the target but loses its ring.
    if (pTarget->GetClassID() == CHAR_CLASS_MONSTER &&
        static_cast<CMonster*>(pTarget)->GetState() == CMonster::ST_DEAD)
        return;
    // A hostile target away from team play gets the red ring only while the player's partner attacks
    // it, else the blue ring at its centre height.
    eMARK eRing = MARK_RING_GREEN;
    NiPoint3 kPos = pTarget->GetPos();
    bool bOptionFlags = false;
    if (m_eRing == RING_HOSTILE) {
        // In play mode 2 a hostile target is red whatever the partner does; in other modes the
        // partner's attack target decides.
        eRing = g_nPlayMode == 2 || IsOwnPartnerAttacking(pTarget) ? MARK_RING_RED : MARK_RING_BLUE;
        if (eRing == MARK_RING_BLUE) {
            // SetTarget measured this offset when the monster was chosen. A monster standing at z
            // 100 with an offset of 30 gets its ring at 130.
            kPos.z += m_fTargetCentreHeight;
            bOptionFlags = true;
        }
    }
    CsC_NodeHolder* pHolder = m_apMarks[eRing].get();
    if (pHolder == nullptr || pHolder->GetRoot() == nullptr)
        return;
    NiNode* pRoot = pHolder->GetRoot();
    // The root keeps big targets from getting huge rings: scale 1 and model size 160 give sqrt(4)
    // = 2, and four times that size gives only 4.
    pRoot->SetScale(std::fabs(std::sqrt(kRingScaleFactor * pTarget->GetScale() * pTarget->m_fModelSize)));
    if (bOptionFlags)
        pHolder->ApplyOptionFlags(pRoot, kMarkOptionFlags, EngineTime());
    RenderIfSeen(*pHolder, PlaceMark(*pHolder, kPos, EngineTime()));
}

void cWorldMarks::RenderGateEffects()
{
    CsC_NodeHolder* pHolder = m_apMarks[MARK_GATE].get();
    // The effects are advanced even when the gate model is not loaded, so they still run out and
    // return to the free list.
    for (sGATE_EFFECT* pGate : AdvanceGateEffects(g_fDeltaTime)) {
        if (pHolder == nullptr || pHolder->GetRoot() == nullptr)
            continue;
        // All gates share one model, so each must be scaled, placed and rendered before the next
        // one overwrites the node.
        pHolder->GetRoot()->SetScale(std::fabs(pGate->fScale));
        // The gate's own elapsed time drives the animation, so gates opened at different moments
        // each play from their start.
        PlaceMark(*pHolder, pGate->kPos, pGate->fElapsed);
        pHolder->Render();
    }
}

void cWorldMarks::RenderFigures()
{
    std::vector<sFIGURE> kFigures;
    // The queue is emptied before any model is looked up, so figures without a model do not pile
    // up over the frames.
    FlushFigures(kFigures);
    for (const sFIGURE& kFigure : kFigures) {
        CsC_NodeHolder* pHolder = GetFigureNode(kFigure.nKind);
        if (pHolder == nullptr || pHolder->GetRoot() == nullptr)
            continue;
        NiMat3 kTurn;
        kTurn.MakeZRotation(kFigure.fHeading);
        // The rotation stays on the shared node, so it is set for every figure, even for a heading
        // of 0.
        pHolder->GetRoot()->SetRotate(kTurn);
        PlaceMark(*pHolder, kFigure.kPos, kFigure.fAniTime);
        pHolder->Render();
    }
}

void cWorldMarks::RenderNpcMarks()
{
    std::vector<sNPC_MARK> kMarks;
    FlushNpcMarks(kMarks);
    const NiPoint3 kCamera = UI::GetCameraView().GetCameraPos();
    for (const sNPC_MARK& kMark : kMarks) {
        // Null for an unknown kind and for a model that did not load; the mark is then skipped.
        CsC_NodeHolder* pHolder = GetNpcMarkNode(kMark.nKind);
        if (pHolder == nullptr || pHolder->GetRoot() == nullptr)
            continue;
        float fScale = 0.0f;
        float fHeight = 0.0f;
        // The scale grows with the distance to the camera, which offsets the shrinking of far
        // marks, and it also follows the scale of the character labels.
        NpcMarkPlacement((kMark.kPos - kCamera).Length(), cCharLabel::GetLabelScale(),
                         NpcMarkSizeFactor(kMark.nKind), kMark.kPos.z, fScale, fHeight);
        NiNode* pRoot = pHolder->GetRoot();
        pRoot->SetScale(fScale);
        // Only the height is changed: x and y stay at the marked position while z is lifted by the
        // computed amount.
        PlaceMark(*pHolder, NiPoint3(kMark.kPos.x, kMark.kPos.y, fHeight), EngineTime());
        pHolder->ApplyOptionFlags(pRoot, kMarkOptionFlags, EngineTime());
        RenderIfSeen(*pHolder, pRoot);
    }
}

// The node is drawn as the caller left it; no position or time is set here, so it must be placed
// and updated beforehand.
void cWorldMarks::RenderQuestArrow(NiAVObject* pNode)
{
    auto* pRoot = NiTypeCastTo<NiNode>(pNode);
    if (pRoot == nullptr)
        return;
    // The holder is created on first use and kept for later calls; if the world cannot supply one,
    // the arrow is not drawn and the next call tries again.
    if (m_pArrowHolder == nullptr)
        m_pArrowHolder = CsC_GetWorld().CreateNodeHolder();
    if (m_pArrowHolder == nullptr)
        return;
    // The holder is refilled only when a different node arrives, so repeated calls with the same
    // arrow go straight to drawing.
    if (m_pArrowHolder->GetRoot() != pRoot) {
        m_pArrowHolder->Clear();
        m_pArrowHolder->SetNode(pRoot, 0, false);
    }
    m_pArrowHolder->Render();
}
