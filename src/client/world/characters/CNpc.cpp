/*
 * Sets up, answers for and tears down an NPC object. One of three initialisers stores the
 * standalone kind, the record pointers and the shown flag, then runs the base Init; only the map
 * one goes on to build the label and take a portrait. Afterwards the base's virtual calls read
 * that state: the record supplies model id and type, and the shown flag gates drawing, label and
 * picking. Table records are only pointed at, while the portrait is held until PreDelete hands it
 * back.
 */
#include "client/world/characters/CNpc.h"

#include "client/object/CsC_AlphaProp.h"
#include "client/object/CsC_AniProp.h"
#include "client/object/CsC_World.h"
#include "client/shell/cResist.h"
#include "client/table/CsNpcMng_records.h"
#include "client/world/characters/CObjSlotTable.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/IWorldHost.h"

const CsC_ClassRTTI CNpc::ms_kRTTI = { CHAR_CLASS_NPC, &CsC_AvObject::ms_kRTTI };

namespace {

constexpr uint32_t kRoamingModelID = 95001; // stands still in its closing pose
constexpr int32_t kFullStat = 255;

const CsNpcMng::sNPC* FindNpcRecord(uint32_t nNpcID)
{
    // Without the table the result is null, so users of m_pNpcRecord must cope with having no
    // record.
    return g_pNpcMng != nullptr ? FindRecord(g_pNpcMng->GetNpcMap(), nNpcID) : nullptr;
}

} // namespace

CNpc* AsNpc(CsC_AvObject* pObject)
{
    return dynamic_cast<CNpc*>(pObject);
}

int32_t CNpc::GetClassID() const { return ms_kRTTI.nClassID; }
const CsC_ClassRTTI* CNpc::GetClassRTTI() const { return &ms_kRTTI; }

void CNpc::ResetObject()
{
    // The portrait is not touched here; PreDelete releases it.
    CsC_AvObject::ResetObject();
    m_pPlacement = nullptr;
    m_pNpcRecord = nullptr;
}

void CNpc::PreDelete()
{
    if (m_pPortrait != nullptr) {
        GetWorldHost().ReleasePortrait(m_pPortrait);
        // Cleared so that a second PreDelete cannot release the same portrait twice.
        m_pPortrait = nullptr;
    }
    m_pQuestMarkRecord = nullptr;
    CsC_AvObject::PreDelete();
    m_kLabel.Delete();
}

int32_t CNpc::Render()
{
    return m_bShown ? CsC_AvObject::Render() : 0;
}

void CNpc::RenderLate()
{
    if (!m_bShown)
        return;
    const CsC_AlphaProp* pAlpha = GetAlphaProp();
    // An object without an alpha property counts as in range and keeps its label.
    if (pAlpha != nullptr && pAlpha->IsOutOfRange())
        return;
    m_kLabel.Render();
}

int32_t CNpc::GetID()
{
    return GetObjectUID(this);
}

NiColor CNpc::GetNameColor()
{
    return NiColor(1.0f, 0.878f, 0.153f);
}

uint32_t CNpc::GetModelID()
{
    // InitDisplayModel has no record and passes its model id as the base Init's index, which makes
    // this fallback the right answer there.
    return m_pNpcRecord != nullptr ? static_cast<uint32_t>(m_pNpcRecord->nModelID) : m_nIDX;
}

bool CNpc::IsShowName()
{
    return g_pResist == nullptr || g_pResist->m_Global.bNameNpcs != 0;
}

bool CNpc::IsPickable()
{
    return m_bShown && CsC_AvObject::IsPickable();
}

int32_t CNpc::GetNpcType() const
{
    if (m_pNpcRecord == nullptr || m_pNpcRecord->GetTypeRecord() == nullptr)
        return -1;
    return m_pNpcRecord->GetTypeRecord()->m_nType;
}

void CNpc::InitMapNpc(uint32_t nIDX, uint32_t nNpcID, const sCREATE_INFO* pCreate)
{
    m_nStandalone = MAP_NPC;
    m_pPlacement = g_pMapNpcMng != nullptr ? g_pMapNpcMng->FindPlacement(nNpcID) : nullptr;
    m_pNpcRecord = FindNpcRecord(nNpcID);
    m_bShown = true;

    // Without a placement the NPC stands at the origin with heading 0, at the world's height
    // there.
    const float fX = m_pPlacement != nullptr ? static_cast<float>(m_pPlacement->nX) : 0.0f;
    const float fY = m_pPlacement != nullptr ? static_cast<float>(m_pPlacement->nY) : 0.0f;
    const float fHeading = m_pPlacement != nullptr ? m_pPlacement->fValue : 0.0f;
    CsC_AvObject::Init(nIDX, nNpcID, fX, fY, CsC_GetWorld().GetHeight(fX, fY), fHeading, pCreate);

    m_kLabel.Init(this, m_pNpcRecord != nullptr ? m_pNpcRecord->szName : L"");
    if (m_pNpcRecord != nullptr)
        m_kLabel.SetTitle(m_pNpcRecord->szTitle);

    if (m_pBaseStat != nullptr)
        m_pBaseStat->SetHP(kFullStat);
    m_nQuestMarkState = 0;
    m_pQuestMarkRecord = nullptr;
    // GetModelID reads the record, so this has to follow the lookup above.
    m_pPortrait = GetWorldHost().GetPortrait(GetModelID());
    if (CsC_AlphaProp* pAlpha = GetAlphaProp())
        pAlpha->m_bDistanceFade = 1;

    // Random idles are turned off before the pose is set, so that none replaces it.
    if (GetModelID() == kRoamingModelID) {
        if (CsC_AniProp* pAni = GetAniProp())
            pAni->m_bRandomIdle = 0;
        SetAnimation(ANI_CLOSE, 1.0f);
    }
}

void CNpc::InitDisplayModel(uint32_t nModelID, const sCREATE_INFO* pCreate, int32_t nStandalone)
{
    m_nStandalone = nStandalone;
    // Null pointers keep a record from earlier use from overriding the model id passed in.
    m_pPlacement = nullptr;
    m_pNpcRecord = nullptr;
    m_bShown = true;
    CsC_AvObject::Init(nModelID, 0, 0.0f, 0.0f, 0.0f, 0.0f, pCreate);
}

void CNpc::InitEventNpc(uint32_t nModelID, uint32_t nNpcID, const sCREATE_INFO* pCreate, int32_t nStandalone)
{
    m_nStandalone = nStandalone;
    m_pPlacement = nullptr;
    // If the record is found, GetModelID answers with its model id and not with nModelID.
    m_pNpcRecord = FindNpcRecord(nNpcID);
    m_bShown = true;
    CsC_AvObject::Init(nModelID, nNpcID, 0.0f, 0.0f, 0.0f, 0.0f, pCreate);
}
