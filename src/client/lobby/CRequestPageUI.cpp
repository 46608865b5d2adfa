// The relocation's request page: the target server, the conditions as they stand, the shared-warehouse
// agreement, the new name with its check, and the register button.

#include "client/lobby/CServerRelocatePage.h"

#include "client/lobby/LobbyLayout.h"
#include "client/lobby/LobbyText.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/event/ContentsStream.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cComboBox.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cString.h"

#include <string>

namespace {

constexpr int kClickSound = 4;
constexpr int kUsed = 4; // a button, check box or list answering a click
constexpr int kEditBoxPressed = 1;
constexpr int kEventTextChanged = 0; // the edit box's
constexpr int kEventSelected = 3;    // the list's
// Columns of a row, in panel pixels: the title, the explaining message and the status. The maximum
// money is drawn in the message column.
constexpr int kTitleX = 149;
constexpr int kMessageX = 264;
constexpr int kStatusX = 946;
constexpr int kHeadingX = 60;
// The maximum money row: the money element's breakdown (kind 0) in the rows' text size and grey.
constexpr int kMoneyY = 414;
constexpr int kMoneyKind = 0;
constexpr int kMoneySize = 11;
constexpr float kMoneyGrey = 0.98f;
constexpr const char* kSelectedServerKey = "TAMER_SERVER_RELOCATE_REGISTPAGE_SELECTED_SERVER_MSG";
constexpr const char* kCheckNameKey = "TAMER_SERVER_RELOCATE_CHECK_NAME_MSG";

struct sCOLOUR
{
    float r, g, b;
};
// kOn and kOff colour the condition rows and the outcome of a name check. The kChosen pair is used
// for the slot row once a server has been picked, and kHint for the prompt that asks for a name
// check.
constexpr sCOLOUR kOn = {0.0f, 0.98f, 0.0f};
constexpr sCOLOUR kOff = {0.98f, 0.1f, 0.1f};
constexpr sCOLOUR kChosenOn = {0.0f, 1.0f, 0.0f};
constexpr sCOLOUR kChosenOff = {1.0f, 0.0f, 0.0f};
constexpr sCOLOUR kHint = {0.98f, 0.98f, 0.0f};

// Text and colour change together, so a label cannot keep the colour of its previous message. A
// null label is skipped, because AddRow returns nullptr for a row built without a status.
void Show(cText* pText, const char* szKey, const sCOLOUR& kColour)
{
    if (pText == nullptr)
        return;
    pText->SetText(Lobby::UIText(szKey).c_str());
    pText->SetColor(kColour.r, kColour.g, kColour.b);
}

} // namespace

// Lays one row and returns its status label, or nullptr when szStatus is null. bEnabled picks the
// status colour and nothing else, so the caller has to pass a text that agrees with it. The bar
// starts 10 above the text and is 36 high. Rows 36 apart therefore touch without a gap: y 234
// covers 224 to 260 and y 270 covers 260 to 296.
cText* CRequestPageUI::AddRow(int y, const char* szTitle, const char* szMessage, const char* szStatus, bool bEnabled)
{
    AddSprite(54, y - 10, 912, 36, "ServerRelocate\\server_sub_02.tga");
    AddLabel(szTitle, kTitleX, y);
    if (szMessage != nullptr)
        AddLabel(szMessage, kMessageX, y);
    if (szStatus == nullptr)
        return nullptr;
    const sCOLOUR& kColour = bEnabled ? kOn : kOff;
    return AddLabel(szStatus, kStatusX, y, kColour.r, kColour.g, kColour.b);
}

// The guild, store and time rows are read from the content here and Notify does not refresh them;
// Request tests the same conditions again before sending. The slot and money rows depend on the
// target server, so they start with a prompt and are filled on NOTIFY_SERVER.
void CRequestPageUI::Build(CServerRelocateContents* pContents)
{
    BuildFrame(pContents);
    // Notify uses the money line, its placeholder and the check button without testing them for
    // null, so the rest of Build has to run before the content sends a notification.
    m_kNotifications.Bind(pContents);

    // The target server.
    AddLabel("TAMER_SERVER_RELOCATE_REGISTPAGE_SELECT_SERVER_TITLE", kHeadingX, 88);
    AddRow(124, "TAMER_SERVER_RELOCATE_REGISTPAGE_SELECT_SERVER", nullptr);
    m_pServers = new cComboBox;
    m_pServers->Init(GetRoot(), 0, 264, 120, 300, 22, 11, 0, true, false, false);
    m_pServers->ChangeTexture("ZavoViruzi\\btn_combobox.tga", 0, 22);
    m_pServers->ChangePopUp("ZavoViruzi\\dropdown_list_0");
    // The list leaves out the current server and those the transfer table does not allow. Each
    // item carries the server's id as its data, and m_kListed keeps the same ids in the same
    // order.
    for (const CServerRelocateContents::sTARGET& kTarget : CServerRelocateContents::ListTargetServers()) {
        m_pServers->AddItem(kTarget.strName.c_str(), kTarget.nServerID);
        m_kListed.push_back(kTarget.nServerID);
    }
    m_pServers->AddEvent(kEventSelected, this, &CRequestPageUI::OnServerSelected);
    AddChildControl(m_pServers);
    // Each entry of m_kInput polls one control and answers true when that control used the mouse.
    // The lambda reads the member when it is called, not when it is added.
    m_kInput.push_back([this] { return m_pServers->Update_ForMouse() != cComboBox::MOUSE_NONE; });
    cText::sTEXTINFO kCurrent = Lobby::MakeTextInfo(11, 0.98f);
    std::wstring strCurrent = Lobby::UIText("TAMER_SERVER_RELOCATE_REGISTPAGE_CURRENT_SERVERNAME");
    // Without a service configuration the line shows the caption alone.
    if (g_pServiceConfig != nullptr)
        strCurrent += g_pServiceConfig->GetCurrentServerName();
    kCurrent.SetText(strCurrent);
    AddText(&kCurrent, kStatusX, 124);

    // The conditions as they stand now.
    AddLabel("TAMER_SERVER_RELOCATE_REGISTPAGE_CHECK_TITLE", kHeadingX, 198);
    // Being in a guild or having a store open blocks the relocation, so these two answers are
    // inverted for the status and its colour. The time answer is favourable when true and is used
    // as it stands.
    const bool bInGuild = pContents->IsInGuild();
    AddRow(234, "TAMER_SERVER_RELOCATE_REGISTPAGE_CONFIRM_GUILD", "TAMER_SERVER_RELOCATE_REGISTPAGE_CONFIRM_GUILD_MSG",
           bInGuild ? kDisableKey : kEnableKey, !bInGuild);
    const bool bStore = pContents->HasStoreOpen();
    AddRow(270, "TAMER_SERVER_RELOCATE_REGISTPAGE_CONFIRM_LIMITSTORESHOP",
           "TAMER_SERVER_RELOCATE_REGISTPAGE_CONFIRM_LIMITSTORESHOP_MSG", bStore ? kDisableKey : kEnableKey, !bStore);
    const bool bTime = pContents->IsRelocateTimeReached();
    AddRow(306, "TAMER_SERVER_RELOCATE_REGISTPAGE_CONFIRM_LIMITTIME",
           "TAMER_SERVER_RELOCATE_REGISTPAGE_CONFIRM_LIMITTIME_MSG", bTime ? kEnableKey : kDisableKey, bTime);
    // No status is asked for, which leaves the right end of the row to the agreement: its text is
    // right-aligned at 920 and the check box starts at 926.
    AddRow(342, "TAMER_SERVER_RELOCATE_REGISTPAGE_SHAREDWAREHOUSE",
           "TAMER_SERVER_RELOCATE_REGISTPAGE_SHAREDWAREHOUSE_MSG");
    cText::sTEXTINFO kAgree = Lobby::MakeTextInfo(11, 0.98f, cText::ALIGN_RIGHT);
    kAgree.SetText(Lobby::UIText("TAMER_SERVER_RELOCATE_REGISTPAGE_SHAREDWAREHOUSE_CHECK"));
    AddText(&kAgree, 920, 342);
    m_pWarehouse = AddCheckBox(926, 340, 19, 19, 19, 0, "CheckBT.tga", kClickSound);
    m_pWarehouse->AddEvent(1, this, &CRequestPageUI::OnWarehouse);
    m_kInput.push_back([this] { return m_pWarehouse->Update_ForMouse() == kUsed; });
    // Until a server is chosen the status asks for one, in the off colour. The label is kept so
    // that NOTIFY_SERVER can replace both.
    m_pSlotStatus = AddRow(378, "TAMER_SERVER_RELOCATE_REGISTPAGE_CONFIRM_SLOT",
                           "TAMER_SERVER_RELOCATE_REGISTPAGE_CONFIRM_SLOT_MSG", kSelectedServerKey, false);
    AddRow(kMoneyY, "TAMER_SERVER_RELOCATE_REGISTPAGE_LIMIT_MAXMONEY_TITLE", nullptr);
    // The placeholder holds the row until the first server is chosen. The amount is a separate
    // cString that RenderScript draws, and m_bMoneyShown keeps it undrawn until it has content.
    m_pMoneyPlaceholder = AddLabel(kSelectedServerKey, kStatusX, kMoneyY);
    m_pMoney = std::make_unique<cString>();
    m_bMoneyShown = false;

    // The new name.
    AddLabel("TAMER_SERVER_RELOCATE_REGISTPAGE_REGIST_NAME_TITLE", kHeadingX, 484);
    m_pNameMessage = AddLabel(kCheckNameKey, 264, 489, kHint.r, kHint.g, kHint.b, 10);
    AddLabel("TAMER_SERVER_RELOCATE_REGISTPAGE_INPUT_NAME", kTitleX, 520);
    AddSprite(256, 514, 570, 26, "ServerRelocate\\server_name_field.tga");
    m_pNameBox = new cEditBox;
    m_pNameBox->Init(GetRoot(), 260, 517, 570, 28, Lobby::MakeTextInfo(11, 0.9f), false);
    // The box and the check in CheckName share one upper limit, so a change to kNameMaximum
    // reaches both.
    m_pNameBox->m_nMaxLength = CServerRelocateContents::kNameMaximum;
    m_pNameBox->AddEvent(kEventTextChanged, this, &CRequestPageUI::OnNameTyped);
    AddChildControl(m_pNameBox);
    m_kInput.push_back([this] { return m_pNameBox->Update_ForMouse() == kEditBoxPressed; });
    m_pCheckName = AddButton(838, 512, 110, 32, 0, 32, "ServerRelocate\\common_s_btn.tga", kClickSound);
    cText::sTEXTINFO kCheckLabel = Lobby::MakeTextInfo(11, 0.98f, cText::ALIGN_CENTER);
    kCheckLabel.SetText(Lobby::UIText("TAMER_SERVER_RELOCATE_REGISTPAGE_CHECK_NAME_BTN"));
    m_pCheckName->SetTextInfo(&kCheckLabel);
    m_pCheckName->AddEvent(1, this, &CRequestPageUI::OnCheckName);
    m_kInput.push_back([this] { return m_pCheckName->Update_ForMouse() == kUsed; });
    AddLabel("TAMER_SERVER_RELOCATE_REGISTPAGE_ETC", 54, 572, 0.3f, 0.56f, 0.85f);

    m_pBack = AddPageButton("TAMER_SERVER_RELOCATE_BACK_BTN", 374, this, &CRequestPageUI::OnBack);
    m_pRegister = AddPageButton("TAMER_SERVER_RELOCATE_REGIST_BTN", 522, this, &CRequestPageUI::OnRequest);
}

// The money line is drawn here after the page's own parts, as it is not one of the page's child
// controls. Its position is relative to the panel, so the panel's origin is added: with the panel
// at (100, 50) the amount is drawn at (364, 464).
void CRequestPageUI::RenderScript()
{
    CServerRelocateSubPage::RenderScript();
    if (!IsVisible() || !m_bMoneyShown || m_pMoney == nullptr || GetRoot() == nullptr)
        return;
    const CsPoint kPanel = GetRoot()->GetClient();
    m_pMoney->Render(kPanel.x + kMessageX, kPanel.y + kMoneyY);
}

// Set when a request has been sent and lifted when its result is a refusal. It also gates
// OnNameTyped, so a late text event cannot withdraw the name of a request under way.
void CRequestPageUI::SetLocked(bool bLocked)
{
    m_bLocked = bLocked;
    // The cast gives the braced list a single element type, as the server list is a cComboBox and
    // the others are cButton pointers. Missing buttons are skipped.
    for (cButton* pButton : {m_pRegister, m_pBack, m_pCloseButton, m_pCheckName, static_cast<cButton*>(m_pServers)})
        if (pButton != nullptr)
            pButton->SetEnable(!bLocked);
    // The edit box has no disabled look: a locked page takes no typing.
    if (bLocked && m_pNameBox != nullptr)
        m_pNameBox->ReleaseFocus(false);
}

// The stream's layout depends on the id: NOTIFY_SERVER carries one int, the two results carry one
// byte, and NOTIFY_NAME_CHANGED carries nothing. Reading has to match what NotifyInt and
// NotifyByte write.
void CRequestPageUI::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    switch (nNotifyID) {
    case CServerRelocateContents::NOTIFY_SERVER: {
        int32_t nServerID = -1;
        kStream.ReadInt(nServerID);
        const bool bFree = CServerRelocateContents::HasFreeSlot(nServerID);
        Show(m_pSlotStatus, bFree ? kEnableKey : kDisableKey, bFree ? kChosenOn : kChosenOff);
        m_pMoneyPlaceholder->SetVisible(false);
        // The line is emptied before the new amount goes in, so that choosing a second server
        // replaces the first one's limit instead of adding to it.
        m_pMoney->Delete();
        m_pMoney->AddMoneyIF(kMoneyKind, CServerRelocateContents::GetMaxMoney(nServerID), kMoneyGrey, kMoneyGrey,
                             kMoneyGrey, 0, kMoneySize, 0, 0, 0, nullptr);
        m_bMoneyShown = true;
        break;
    }
    case CServerRelocateContents::NOTIFY_NAME_RESULT: {
        // The write position is tested before the byte is read, so an empty stream counts as a
        // refusal.
        const bool bAccepted = kStream.GetWritePos() >= 1 && kStream.GetData()[0] != 0;
        // OnCheckName disabled the button while the answer was awaited; either answer brings it
        // back.
        m_pCheckName->SetEnable(true);
        Show(m_pNameMessage,
             bAccepted ? "TAMER_SERVER_RELOCATE_ENABLE_NAME_MSG" : "TAMER_SERVER_RELOCATE_DISABLE_NAME_MSG",
             bAccepted ? kOn : kOff);
        break;
    }
    case CServerRelocateContents::NOTIFY_RESULT:
        // A zero byte unlocks the page for another try. After an accepted request it stays locked,
        // so the same relocation cannot be sent twice from here.
        if (kStream.GetWritePos() >= 1 && kStream.GetData()[0] == 0)
            SetLocked(false);
        break;
    // Arrives when an edit withdraws a confirmed name. The message returns to the prompt, since
    // the earlier approval no longer covers the text in the box.
    case CServerRelocateContents::NOTIFY_NAME_CHANGED:
        m_pCheckName->SetEnable(true);
        Show(m_pNameMessage, kCheckNameKey, kHint);
        break;
    default:
        break;
    }
}

// An item data of -1 stands for no choice and is not passed on. The rows are not touched here:
// they follow from the NOTIFY_SERVER that SelectServer sends.
void CRequestPageUI::OnServerSelected(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_pContents != nullptr && m_pServers->GetCurSelData() != -1)
        m_pContents->SelectServer(m_pServers->GetCurSelData());
}

void CRequestPageUI::OnWarehouse(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_pContents != nullptr)
        m_pContents->SetWarehouseAgreed(m_pWarehouse->IsCheck());
}

// Any edit withdraws a confirmation, because the server approved the earlier text.
void CRequestPageUI::OnNameTyped(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_pContents != nullptr && !m_bLocked)
        m_pContents->InvalidateName();
}

// CheckName returns true when the question has gone out, and then the button waits for
// NOTIFY_NAME_RESULT. After a local refusal no answer will come, so the button must stay enabled.
// A null text is passed as an empty string.
void CRequestPageUI::OnCheckName(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_pContents != nullptr &&
        m_pContents->CheckName(m_pNameBox->GetText() != nullptr ? m_pNameBox->GetText() : L""))
        m_pCheckName->SetEnable(false);
}

void CRequestPageUI::OnBack(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_pContents != nullptr)
        m_pContents->PrevPage();
}

// The page is locked only after a request was really sent. When Request refuses, no result would
// arrive to unlock it.
void CRequestPageUI::OnRequest(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_pContents != nullptr && m_pContents->Request())
        SetLocked(true);
}
