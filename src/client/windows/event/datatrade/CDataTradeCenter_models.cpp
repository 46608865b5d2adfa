// CDataTradeCenter's models: the exchange effect on its centre model, the side models on their platforms,
// a failing side's effect and delayed removal, and the drawing of the room with what stands in it.
#include "client/windows/event/datatrade/CDataTradeCenter.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/object/CsC_NodeHolder.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/ICameraView.h"
#include "client/world/ICharacters.h"

namespace {

// Where the models stand: the platform boxes of the left and the right side.
constexpr const char* kSideBoxes[2] = {"Pelko_Box01", "Pelko_Box02"};
// The exchange effect of the trade types 0, 1 and 2.
constexpr const char* kExchangeEffects[3] = {"System\\Data_Exchange_1.nif", "System\\Data_Exchange_2.nif",
                                             "System\\Data_Exchange_3.nif"};
constexpr const char* kSuccessEffect = "System\\Tactics_success.nif";
constexpr const char* kFailEffect = "System\\Tactics_enchant_fail.nif";
constexpr const char* kExchangeSound = "game\\data_exchange_01.wav";
constexpr const char* kCentreGoneSound = "game\\data_exchange_02.wav";
constexpr const char* kSuccessSound = "game\\Enchant_Success.mp3";
constexpr float kEffectScale = 1.0f;
constexpr uint32_t kEffectAttach = 16;
// The centre model stands between the platforms, behind and below them; a side model before its box.
constexpr float kCentreBack = 900.0f;
constexpr float kCentreDown = 600.0f;
constexpr float kSideOut = 20.0f;
constexpr float kSideDown = 150.0f;

// Without a sound manager the call does nothing, so callers need no check of their own.
void PlaySceneSound(const char* szFile)
{
    if (g_pSoundMgr != nullptr)
        g_pSoundMgr->PlaySound(szFile);
}

} // namespace

// Makes a temporary character. What comes back may be null, which both callers test, and has to be
// given up through RemoveModel, which hands it back to the character list.
CsC_AvObject* CDataTradeCenter::MakeModel(int32_t nCreatureID, const NiPoint3& kPos) const
{
    return GetCharacters().AddTempPelko(static_cast<uint32_t>(nCreatureID), kPos, 0.0f, m_adwLoadOptions[0],
                                        m_adwLoadOptions[1], m_adwLoadOptions[2]);
}

// Adds an effect to a model that must not be null and starts its animation. Returns null when the
// model has no effect property or the effect was not added; StartExchangeEffect keeps the pointer,
// the side methods ignore it.
CsC_AvObject* CDataTradeCenter::AddModelEffect(CsC_AvObject* pModel, const char* szFile)
{
    CsC_EffectProp* pEffects = pModel->GetEffectProp();
    if (pEffects == nullptr)
        return nullptr;
    CsC_AvObject* pEffect = pEffects->AddEffect(szFile, kEffectScale, kEffectAttach, false);
    if (pEffect != nullptr)
        pEffect->SetAnimation(kModelAni, 1.0f);
    return pEffect;
}

void CDataTradeCenter::StartExchangeEffect()
{
    // The old centre has to go first: MakeModel's result overwrites m_pCentre, and the former
    // model would then stay in the character list with nothing pointing to it.
    RemoveCentre();
    const NiPoint3 kLeft = BoxPosition(kSideBoxes[SIDE_LEFT]);
    const NiPoint3 kRight = BoxPosition(kSideBoxes[SIDE_RIGHT]);
    const float fSize = BoxSize(kSideBoxes[SIDE_LEFT]);
    // x is the middle of both boxes, y and z come from the left box alone. With boxes at (-100, 0,
    // 0) and (100, 0, 0) the centre stands at (0, -900, -600).
    const NiPoint3 kPos((kLeft.x + kRight.x) / 2.0f, kLeft.y - kCentreBack, kLeft.z - kCentreDown);
    m_pCentre = MakeModel(kCentreCreature, kPos);
    if (m_pCentre != nullptr) {
        // Scales the model to the left box: a box of 150 and a model size of 50 give 3. A size of
        // 0 would divide by zero, so such a model keeps its scale.
        if (m_pCentre->m_fModelSize > 0.0f)
            m_pCentre->SetScale(fSize / m_pCentre->m_fModelSize, true);
        m_pCentre->SetAnimation(kModelAni, 1.0f);
        const int nType = m_kContents != nullptr ? m_kContents->GetTradeType() : DataTradeContents::DT_TYPE_NONE;
        // The type is the index into kExchangeEffects, so the range test keeps it within the three
        // names. UpdateObjects later takes a centre model without running effects as the end of
        // the exchange.
        if (nType >= DataTradeContents::DT_TYPE_SCALE && nType <= DataTradeContents::DT_TYPE_EVOLUTION)
            m_pCentreEffect = AddModelEffect(m_pCentre, kExchangeEffects[nType]);
    }
    PlaySceneSound(kExchangeSound);
}

void CDataTradeCenter::ShowSideModel(int nSide, int32_t nCreatureID)
{
    // Also cancels a removal still pending on this side; otherwise the timer of the failed model
    // would take the new one away.
    RemoveSide(nSide);
    const float fOut = nSide == SIDE_LEFT ? -kSideOut : kSideOut;
    // A left box at (100, 0, 200) puts the model at (80, 0, 50), a right one at (120, 0, 50).
    const NiPoint3 kPos = BoxPosition(kSideBoxes[nSide]) + NiPoint3(fOut, 0.0f, -kSideDown);
    const float fSize = BoxSize(kSideBoxes[nSide]);
    CsC_AvObject* pModel = MakeModel(nCreatureID, kPos);
    m_apSide[static_cast<size_t>(nSide)] = pModel;
    if (pModel == nullptr)
        return;
    // Unlike the centre, a side model is measured with its current scale: size 50 at scale 2
    // counts as 100, so a box of 200 passes 2.
    const float fBody = pModel->m_fModelSize * pModel->GetScale();
    if (fBody > 0.0f)
        pModel->SetScale(fSize / fBody, true);
    pModel->SetAnimation(kModelAni, 1.0f);
    AddModelEffect(pModel, kSuccessEffect);
    PlaySceneSound(kSuccessSound);
}

// Leaves the model standing with the fail effect and arms its timer; RunRemovalTimers removes it
// after kRemovalTime. An empty side arms nothing.
void CDataTradeCenter::FailSide(int nSide)
{
    const auto i = static_cast<size_t>(nSide);
    CsC_AvObject* pModel = m_apSide[i];
    if (pModel == nullptr)
        return;
    m_afRemovalTime[i] = kRemovalTime;
    m_abRemoval[i] = 1;
    // Drops the pointer alone; the effect itself is not taken off the centre model here.
    m_pCentreEffect = nullptr;
    // The right model starts its animation again before failing; the left one keeps playing.
    if (nSide == SIDE_RIGHT)
        pModel->SetAnimation(kModelAni, 1.0f);
    AddModelEffect(pModel, kFailEffect);
}

// Takes the pointer by reference and nulls it, so that Update and Render skip the deleted model.
// Effects are removed while the model that holds them still exists.
void CDataTradeCenter::RemoveModel(CsC_AvObject*& pModel)
{
    if (pModel == nullptr)
        return;
    if (CsC_EffectProp* pEffects = pModel->GetEffectProp())
        pEffects->RemoveAllEffects();
    GetCharacters().DeleteTempCharacter(pModel);
    pModel = nullptr;
}

void CDataTradeCenter::RemoveCentre()
{
    // Returning here also keeps the sound from playing when no centre stood.
    if (m_pCentre == nullptr)
        return;
    RemoveModel(m_pCentre);
    PlaySceneSound(kCentreGoneSound);
    m_pCentreEffect = nullptr;
}

void CDataTradeCenter::RemoveSide(int nSide)
{
    const auto i = static_cast<size_t>(nSide);
    m_abRemoval[i] = 0;
    m_afRemovalTime[i] = 0.0f;
    RemoveModel(m_apSide[i]);
}

void CDataTradeCenter::Render()
{
    // m_nHover doubles as the index into m_apLight, so values outside the range, such as
    // HOVER_NONE, must not get through.
    if (m_nHover >= HOVER_LEFT && m_nHover <= HOVER_EXIT) {
        if (CsC_NodeHolder* pLight = m_apLight[static_cast<size_t>(m_nHover)].get())
            pLight->Render();
    }
    for (CsC_AvObject* pModel : m_apSide) {
        if (pModel != nullptr && pModel->IsLoaded())
            pModel->Render();
    }
    // The centre model only carries the effect: its body is not drawn.
    if (m_pCentre != nullptr)
        m_pCentre->RenderProperties();
    if (m_pRoom != nullptr)
        m_pRoom->Render();
    UI::GetCameraView().RenderSortList(nullptr);
}
