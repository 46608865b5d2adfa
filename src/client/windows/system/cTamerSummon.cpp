/*
 * Asks for a tamer's name and sends it with the record of the skill the list last opened. The
 * NameEntry helpers do the box's making, checking, updating and drawing; this class adds the
 * frame, the two buttons and the request. A click reaches OnOk, which runs its checks from the
 * cheapest to the skill lookup and stops at the first that fails. The skill is looked up at OK
 * time, not when the window opens, so it may have left the list by then.
 */
#include "client/windows/system/cTamerSummon.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsSkillMng_records.h"
#include "client/ui/CFont.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/windows/system/NameEntry.h"
#include "client/windows/system/cOwnerBoundDialog.h"
#include "client/world/ICharacters.h"
#include "client/world/skills/cSkillList.h"

namespace {

constexpr int kSilent = 23;
constexpr float kGrey = 0.98f;
constexpr int kMsgOwnTamer = 30547;
constexpr int kMsgNoSkill = 30586;
constexpr uint8_t kSummonForm = 1;

// The tamer-skill record of the skill the skill list opened the window with; null when the list no
// longer holds that skill.
const CsSkillMng::sTAMER_SKILL* OpenedSkill(bool& bListed)
{
    // Each step may yield null and ends the chain: tamer, skill list, skill, table. bListed
    // separates the two null results: false means the list has no such skill, true with a null
    // return means the skill is there but no record could be fetched.
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pTamer = kSeam.GetPlayerTamer();
    cSkillList* pList = pTamer != nullptr ? kSeam.GetSkillList(pTamer) : nullptr;
    const cSkillList::sSKILL* pSkill = pList != nullptr ? pList->GetSkill(pList->GetLastOpened()) : nullptr;
    bListed = pSkill != nullptr;
    if (pSkill == nullptr || pSkill->pSkill == nullptr || g_pSkillMng == nullptr)
        return nullptr;
    return g_pSkillMng->FindTamerSkill(-1, pSkill->pSkill->nCode);
}

} // namespace

cTamerSummon::cTamerSummon() = default;

cTamerSummon::~cTamerSummon()
{
    ResetWindow();
}

void cTamerSummon::Create(int)
{
    if (!BeginCreate())
        return;
    InitScript("CreateName\\Tactics_Win.tga", (g_nScreenWidth - kWidth) / 2, (g_nScreenHeight - kHeight) / 2, kWidth,
               kHeight, false, ANCHOR_PROPORTIONAL, ANCHOR_PROPORTIONAL, false);
    m_pOk = AddButtonType(70, 83, 84, 33, 0, TranslateKorToEng(L"확인"), kSilent);
    m_pClose = AddButton(203, 7, 16, 16, 0, 16, "System\\Ch_Close.tga", kSilent);
    cText::sTEXTINFO kInfo;
    kInfo.Init(CFont::GetSecondFont(), 8, kGrey, kGrey, kGrey);
    kInfo.SetText(TranslateKorToEng(L"소환할 테이머 이름을 입력해주세요"));
    kInfo.uAlign = cText::ALIGN_CENTER;
    AddText(&kInfo, kWidth / 2 - 3, 11);
    m_pEditBox = NameEntry::MakeNameBox(GetRoot(), kLengthLimit);
}

void cTamerSummon::Destroy()
{
    // The name box was made on the window's root and is not in the control list, so it is released
    // on its own, before the script goes.
    NameEntry::ReleaseNameBox(m_pEditBox);
    DeleteScript();
    m_pOk = nullptr;
    m_pClose = nullptr;
}

bool cTamerSummon::CheckSummonName(const std::wstring& strName)
{
    // True means the name may be used: OnOk goes on only then and treats false as refused.
    return NameEntry::RefuseOwnOrForbidden(strName, kMsgOwnTamer);
}

void cTamerSummon::OnOk()
{
    if (m_pOk == nullptr || !m_pOk->IsEnable())
        return;
    if (NameEntry::IsBusy(true))
        return;
    const std::wstring strName = NameEntry::TypedName();
    // A name that fails this check stays in the box for correction, while one refused by
    // CheckSummonName below is wiped.
    if (!NameEntry::CheckNameText(strName))
        return;
    if (!CheckSummonName(strName)) {
        if (m_pEditBox != nullptr)
            m_pEditBox->SetText(L"");
        return;
    }
    // The player is stopped before the skill lookup, so the character halts even when the lookup
    // then fails and the window closes.
    NameEntry::StopPlayer();
    bool bListed = false;
    const CsSkillMng::sTAMER_SKILL* pRecord = OpenedSkill(bListed);
    if (!bListed) {
        PrintMessageByCode(kMsgNoSkill);
        Close(true);
        return;
    }
    // A listed skill without a record, or no game connection, sends nothing and prints nothing;
    // the window stays open.
    if (pRecord != nullptr && net::g_pGame != nullptr)
        net::g_pGame->SendSummonRequest_1114(kSummonForm, strName.c_str(), pRecord->nIndex);
}

void cTamerSummon::Update(float*)
{
    NameEntry::Update(*this, m_pEditBox.get());
}

int cTamerSummon::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return 0;
    if (OwnerBoundDialog::IsClicked(m_pOk))
        OnOk();
    else if (OwnerBoundDialog::IsClicked(m_pClose))
        Close(true);
    return nResult;
}

void cTamerSummon::Render()
{
    NameEntry::Render(*this, m_pEditBox.get());
}

void cTamerSummon::ResetDevice()
{
    NameEntry::ResetDevice(*this, m_pEditBox.get());
}
