/*
 * Keeps one mail between its arrival and the player's confirmation. The constructor subscribes to
 * the mail event; OnMailReceived then either answers an event-item notice on the spot or stores
 * the mail, and DeleteMail later answers the server and empties the store. Product lookups go
 * through the cash-shop view, which exists only once BindAdapter has run.
 */
#include "client/windows/social/MailContents.h"

#include "client/network/GamePayloads.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/AdaptCashshop.h"
#include "client/windows/system/cAlime.h"

namespace {

// "`1...": an event item was handed out.
bool IsEventItemNotice(const std::wstring& strText)
{
    // The size test comes first so that neither index reads past a short text.
    return strText.size() >= 2 && strText[0] == L'`' && strText[1] == L'1';
}

void AddAlarm(int nKind)
{
    if (g_pAlime != nullptr)
        g_pAlime->AddAlarm(MailContents::kAlarmPlace, nKind);
}

} // namespace

MailContents::MailContents()
{
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->AddEvent(kEventMailReceived, this, &MailContents::OnMailReceived);
}

MailContents::~MailContents()
{
    // The subscription holds a pointer to this object, so it must be gone before the object is.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

bool MailContents::BindAdapter(ContentsSystem* pRegistry)
{
    // A new view replaces the earlier one even when pRegistry is null and the bind reports false.
    m_pCashshop = std::make_unique<AdaptCashshop>();
    return pRegistry != nullptr && m_pCashshop->SetContents(pRegistry->GetContents(CONTENTS_NEW_CASHSHOP));
}

void MailContents::OnMailReceived(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kNotice = *static_cast<const sMAIL_NOTICE*>(pPayload);
    if (IsEventItemNotice(kNotice.strText)) {
        if (net::g_pGame != nullptr)
            net::g_pGame->SendMisc_1317();
        AddAlarm(cAlime::ALARM_EVENT_ITEM);
        // Leaving here keeps a stored mail that still awaits confirmation untouched.
        return;
    }
    m_kMail = sMAIL{};
    m_kMail.nTime = kNotice.nValue;
    m_kMail.strSender = kNotice.strSender;
    m_kMail.strText = kNotice.strText;
    // Only the low 16 bits form the type, which later decides the answer in DeleteMail.
    m_kMail.nType = static_cast<uint16_t>(kNotice.nFlag & 0xFFFFu);
    AddAlarm(cAlime::ALARM_MAIL);
    if (g_pGameIF != nullptr && !g_pGameIF->IsShowWindow(kButtonWindow))
        g_pGameIF->OpenWindow(kButtonWindow, 0, 0, true);
}

void MailContents::DeleteMail()
{
    if (net::g_pGame != nullptr) {
        // A type other than these two sends nothing, yet the mail is still cleared below.
        if (m_kMail.nType == TYPE_COMMAND_TEXT)
            net::g_pGame->SendMisc_1317();
        else if (m_kMail.nType == TYPE_MAIL)
            net::g_pGame->SendMail_76();
    }
    m_kMail = sMAIL{};
}

void MailContents::GetProductItems(int nProductID, std::wstring& strName,
                                   std::vector<std::pair<uint32_t, int32_t>>& kItems) const
{
    // Cleared before the view is tested, so the caller's old values never pass for a result.
    kItems.clear();
    strName.clear();
    if (m_pCashshop != nullptr)
        m_pCashshop->GetProductContents(nProductID, strName, kItems);
}
