// CEffectMng's life cycle, its effects at a position and the per-frame calls.
#include "client/world/scenes/CEffectMng.h"

#include "client/object/CsC_EffectProp.h"
#include "client/object/CsC_World.h"
#include "client/ui/ICameraView.h"

#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiNode.h"

CEffectMng* g_pEffectMng = nullptr;

std::unique_ptr<CsC_NodeHolder> CEffectMng::NewNodeHolder()
{
    std::unique_ptr<CsC_NodeHolder> pHolder = CsC_GetWorld().CreateNodeHolder();
    // The fallback means the result is never null, which LoadMarble and TakeMarble rely on when
    // they use the holder untested.
    return pHolder != nullptr ? std::move(pHolder) : std::make_unique<CsC_RootOnlyNodeHolder>();
}

float PowInt(float fX, int32_t nPower)
{
    // Widened before negating, so the lowest int has a magnitude too.
    int64_t nLeft = nPower < 0 ? -static_cast<int64_t>(nPower) : nPower;
    // One round per bit of the exponent. For 2 to the 6th (binary 110) the square runs 2, 4, 16
    // and the result takes in 4 and then 16, giving 64. A power of 0 skips the loop and gives 1.
    float fResult = 1.0f;
    float fSquare = fX;
    while (nLeft != 0) {
        if ((nLeft & 1) != 0)
            fResult *= fSquare;
        fSquare *= fSquare;
        nLeft >>= 1;
    }
    return nPower < 0 ? 1.0f / fResult : fResult;
}

CEffectMng::CEffectMng() : m_pMarbleTemplate(NewNodeHolder()) {}

CEffectMng::~CEffectMng() = default;

CEffectMng* CEffectMng::Create()
{
    if (g_pEffectMng != nullptr)
        return g_pEffectMng;
    g_pEffectMng = new CEffectMng;
    // The effect property plays the effects; load option 0x1000 gives the object its stat block.
    sCREATE_INFO kCreate;
    kCreate.dwPropFlags = PF_EFFECT;
    kCreate.dwLoadOption = kLoadOptionStatBlock;
    g_pEffectMng->Init(0, 0, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
    // The result is ignored: without the model the holder still plays effects, and AddMarbles then
    // adds nothing.
    g_pEffectMng->LoadMarble();
    return g_pEffectMng;
}

bool CEffectMng::LoadMarble()
{
    // Emptied before loading, so a failed load leaves no old model behind and GetMarbleTemplate
    // answers null.
    m_pMarbleTemplate->Clear();
    NifStream kStream;
    if (!kStream.LoadFile(kMarbleFile) || kStream.GetTopObjectCount() == 0)
        return false;
    // Only the file's first top-level object is used, and it must be a node, because the marbles
    // are cloned from it as nodes.
    NiNode* pRoot = NiTypeCastTo<NiNode>(kStream.GetTopObjectAt(0));
    if (pRoot == nullptr)
        return false;
    UI::GetCameraView().SetTimeControllers(pRoot, false, 0);
    m_pMarbleTemplate->SetNode(pRoot, 0, false);
    return true;
}

void CEffectMng::Destroy()
{
    CEffectMng* pHolder = g_pEffectMng;
    if (pHolder == nullptr)
        return;
    // Must come first: it moves the flying marbles into the pools, so the loop below reaches the
    // node of every marble, active or free.
    pHolder->Reset();
    for (auto& kPool : pHolder->m_kMarblePool) {
        for (std::unique_ptr<sMARBLE>& pMarble : kPool)
            pMarble->pNode->Clear();
        kPool.clear();
    }
    pHolder->m_pMarbleTemplate->Clear();
    pHolder->ResetObject();
    // The global is cleared before the delete, so code reached from the destructor cannot find a
    // half-destroyed holder through it.
    g_pEffectMng = nullptr;
    delete pHolder;
}

void CEffectMng::Reset()
{
    if (CsC_EffectProp* pEffects = GetEffectProp())
        pEffects->RemoveAllEffects();
    // nKind can index the pools directly because AddMarbles refuses unknown kinds. The moves leave
    // null pointers in the active list, which the clear below drops. Pooled records keep their old
    // state until AddMarbles rewrites it.
    for (std::unique_ptr<sMARBLE>& pMarble : m_kMarbles)
        m_kMarblePool[pMarble->nKind].push_back(std::move(pMarble));
    m_kMarbles.clear();
}

CsC_EffectObject* CEffectMng::AddEffectAt(const char* szFile, float fX, float fY, float fZ, float fScale)
{
    CsC_EffectProp* pEffects = GetEffectProp();
    return pEffects != nullptr ? pEffects->AddEffectAt(szFile, fX, fY, fZ, fScale) : nullptr;
}

void CEffectMng::Update(float fDeltaTime, int32_t)
{
    // The marbles do not depend on the effect property, so they move even when the holder has
    // none.
    if (CsC_EffectProp* pEffects = GetEffectProp())
        pEffects->Update(fDeltaTime);
    UpdateMarbles(fDeltaTime);
}

int32_t CEffectMng::Render()
{
    if (CsC_EffectProp* pEffects = GetEffectProp())
        pEffects->Render();
    RenderMarbles();
    return 1;
}

int32_t CEffectMng::GetPooledMarbleCount(int32_t nKind) const
{
    if (nKind < 0 || nKind >= kMarbleKinds)
        return 0;
    return static_cast<int32_t>(m_kMarblePool[nKind].size());
}
