// The personal shop sign over a tamer: a talk balloon that stands (life -1) while the shop is open or
// being prepared, with the tamer held in place and its partner hidden meanwhile.
#include "client/world/characters/cStateFlags.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsBaseMng.h"
#include "client/ui/cTalkBalloon.h"
#include "client/world/characters/FindObjectByUID16.h"
#include "client/world/ICharacters.h"

#include <string>

namespace {

constexpr int kBalloonPrepare = 4;
constexpr int kBalloonShop = 3;
constexpr int kBalloonHiredShop = 5; // the owner's model is one of the base settings' shop skins
constexpr int kBalloonTargetKind = 3;
constexpr float kBalloonForever = -1.0f;

// Balloons are keyed by the low 16 bits of the object's id, the width FindObjectByUID16 takes.
uint32_t ObjectID(CsC_AvObject* pObject)
{
    return static_cast<uint32_t>(pObject->GetID()) & 0xFFFFu;
}

void SetSign(int nType, uint32_t nID, const wchar_t* szText)
{
    if (g_pTalkBalloon != nullptr)
        g_pTalkBalloon->SetBalloon(nType, nID, szText, true, kBalloonTargetKind, kBalloonForever);
}

// Removal goes by id alone, whichever type was shown, so both shop states share it.
void RemoveSign(uint32_t nID)
{
    if (g_pTalkBalloon != nullptr)
        g_pTalkBalloon->Remove(nID);
}

// Falls back to the plain shop balloon when the object or the base settings cannot be found.
int OpenSignType(uint32_t nID)
{
    CsC_AvObject* pFound = FindObjectByUID16(static_cast<uint16_t>(nID));
    if (pFound == nullptr || g_pBaseMng == nullptr)
        return kBalloonShop;
    const int32_t nModel = static_cast<int32_t>(pFound->GetModelID());
    return g_pBaseMng->FindNameByValue(nModel) != nullptr ? kBalloonHiredShop : kBalloonShop;
}

} // namespace

// Slot 1 is cleared first so that the animation is chosen with it off even when an earlier lock
// left it on, as when a preparing shop opens.
void cStateFlags::LockUsual(CsC_AvObject* pObject)
{
    pObject->SetControlLock(0, 1);
    pObject->SetControlLock(1, 0);
    pObject->SetDefaultAni();
    pObject->SetControlLock(1, 1);
}

void cStateFlags::Unlock(CsC_AvObject* pObject)
{
    pObject->SetControlLock(0, 0);
    pObject->SetControlLock(1, 0);
    pObject->SetDefaultAni();
}

void cStateFlags::HidePartner()
{
    CsC_AvObject* pPartner = GetCharacters().GetPartnerOfTamer(m_pOwner);
    if (pPartner == nullptr)
        return;
    LockUsual(pPartner);
    pPartner->m_bEnableRender = 0;
}

void cStateFlags::ReleasePartner()
{
    CsC_AvObject* pPartner = GetCharacters().GetPartnerOfTamer(m_pOwner);
    if (pPartner == nullptr)
        return;
    Unlock(pPartner);
    pPartner->m_bEnableRender = 1;
}

void cStateFlags::ShowPrepareSign()
{
    LockUsual(m_pOwner);
    SetSign(kBalloonPrepare, ObjectID(m_pOwner), TranslateKorToEng(L"상점 준비중"));
    HidePartner();
}

// Keeps the order of LockUsual with the sitting animation in place of the base one; slot 1 is on
// again before Set ends with SetDefaultAni.
void cStateFlags::ShowOpenSign()
{
    m_pOwner->SetControlLock(0, 1);
    m_pOwner->SetControlLock(1, 0);
    m_pOwner->SetAnimation(kShopSitAni, 1.0f);
    m_pOwner->SetControlLock(1, 1);

    // The personal shop contents write the shop's title into the text.
    std::wstring strTitle;
    // The text must be written during this call: it is read right below, and the pointer is to a
    // local that ends with the method.
    FireGameEvent(GE_PERSON_STORE_TITLE, &strTitle);

    const uint32_t nID = ObjectID(m_pOwner);
    SetSign(OpenSignType(nID), nID, strTitle.c_str());
    HidePartner();
}

// Needs m_nPrevFlags to hold the old word still. From 0x4 to 0x8 the preparing sign takes over and
// tamer and partner stay held; from 0x4 to 0 both are let go here. From 0xC to 0 RemovePrepareSign
// does the release, as Set will pass over SHOP_PREPARE.
void cStateFlags::RemoveOpenSign(uint32_t nNew)
{
    RemoveSign(ObjectID(m_pOwner));
    const bool bBefore = (m_nPrevFlags & SHOP_PREPARE) != 0;
    const bool bNow = (nNew & SHOP_PREPARE) != 0;
    if (bBefore && !bNow) {
        SwitchOff(nNew, SHOP_PREPARE);
    } else if (!bBefore && bNow) {
        ShowPrepareSign();
    } else {
        Unlock(m_pOwner);
        ReleasePartner();
    }
}

void cStateFlags::RemovePrepareSign()
{
    Unlock(m_pOwner);
    RemoveSign(ObjectID(m_pOwner));
    ReleasePartner();
}
