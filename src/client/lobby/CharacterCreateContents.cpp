/*
 * Keeps the state of a character creation, which is the chosen tamer and partner, their preview
 * models and both names, and exchanges the name check and the create request with the game server.
 * The steps build on each other: a tamer is selected, its name is checked, a positive answer moves
 * on to the partner flow, and there a partner is selected and CreateCharacter sends everything.
 * The tamer's name is stored when its check is sent and read again for the request, so the same
 * object has to live through both steps. Answers arrive as game events, and Back clears the state
 * through Reset before it returns to the character selection.
 */
#include "client/lobby/CharacterCreateContents.h"

#include "client/map/nsCSGBFUNC.h"
#include "client/network/cCliGate.h"
#include "client/network/cNetwork.h"
#include "client/network/sCREATE_TAMER_INFO.h"
#include "client/object/CsC_AlphaProp.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_PartObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/ValidateInputText.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/eFlowID.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/table/CsCuidMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CTamer.h"

#include "net/NetText.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

constexpr uint32_t kModelProps = 0x1001;
constexpr uint32_t kModelLoad = 0x110;
constexpr int kCostumePart = 5;
constexpr unsigned int kWireCodePage = 949;
constexpr int kNameClasses[] = {10, 1}; // ASCII letters and numerals, underscore
constexpr int kImeMaxLength = 20;

CsC_AvObject::sCREATE_INFO ModelCreateInfo()
{
    return {kModelProps, kModelLoad, static_cast<uint32_t>(nsCSGBFUNC::GetCharGeomOption())};
}

// The models keep their place against the 1024-wide layout.
float ModelX()
{
    // The factor is 1 at a width of 1024 and 0.5 at 2048, so the x shrinks as the screen grows. A
    // width of 0 or less falls back to 1024, which also avoids a division by zero.
    const int nWidth = g_nScreenWidth > 0 ? g_nScreenWidth : 1024;
    return 1024.0f / static_cast<float>(nWidth) * CharacterCreateContents::kModelX;
}

void SetFadeTime(CsC_AvObject* pModel, float fSeconds)
{
    if (CsC_AlphaProp* pAlpha = pModel->GetAlphaProp())
        pAlpha->SetFadeTime(fSeconds);
}

template <size_t N> void CopyName(std::array<wchar_t, N>& kTarget, const wchar_t* szName)
{
    // The zeros and the limit of N - 1 belong together: wcsncpy writes no terminator when it
    // reaches its limit, so the last element must already be zero. A null name gives an empty one.
    kTarget.fill(L'\0');
    if (szName != nullptr)
        std::wcsncpy(kTarget.data(), szName, N - 1);
}

// The name in code page 949, at most 31 bytes, zeros after it.
void CopyWireName(char (&szTarget)[sCREATE_TAMER_INFO::kNameSize], const wchar_t* szName)
{
    std::memset(szTarget, 0, sizeof(szTarget));
    std::string kNarrow;
    ToNarrowString(szName, kNarrow, kWireCodePage);
    // One byte less than the field is copied at most, so the last one stays zero: a text of 40
    // bytes is cut to 31, while one of 12 leaves 20 zeros behind it.
    std::memcpy(szTarget, kNarrow.data(), std::min(kNarrow.size(), sizeof(szTarget) - 1));
}

void InputMethodOff()
{
    g_IMEContext.SetInputMode(false, kImeMaxLength, nullptr);
}

} // namespace

CharacterCreateContents::CharacterCreateContents()
{
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(GE_NAME_CHECK_RESULT, this, &CharacterCreateContents::OnNameCheckResult);
    g_pGameEventMng->AddEvent(GE_CHARACTER_CREATE_RESULT, this, &CharacterCreateContents::OnCreateResult);
}

CharacterCreateContents::~CharacterCreateContents()
{
    // Comes first, so that no answer can reach the object while its models are being taken down.
    UnsubscribeAll(this);
    DeleteTamerModel();
    DeletePartnerModel();
}

// Writes the values in the order of the list, and an observer has to read them in the same order:
// the partner notification carries the partner first, then the creature.
void CharacterCreateContents::NotifyInts(int nNotifyID, std::initializer_list<int> kValues)
{
    ContentsStream kStream;
    for (const int nValue : kValues)
        kStream.WriteInt(nValue);
    Notify(nNotifyID, kStream, &IUIContentObserver<CharacterCreateContents>::Notify);
}

// ---------------------------------------------------------------- choices and models

void CharacterCreateContents::DeleteTamerModel()
{
    // The manager made the model, so the manager deletes it. The pointer is cleared even when the
    // manager is already gone, so no later update or render can follow it.
    if (m_pTamerModel != nullptr && g_pCharMng != nullptr)
        g_pCharMng->DeleteTempChar(m_pTamerModel);
    m_pTamerModel = nullptr;
}

void CharacterCreateContents::DeletePartnerModel()
{
    if (m_pPartnerModel != nullptr && g_pCharMng != nullptr)
        g_pCharMng->DeleteTempChar(m_pPartnerModel);
    m_pPartnerModel = nullptr;
}

void CharacterCreateContents::SelectTamer(int nTamerID)
{
    // An unknown tamer changes nothing: the earlier choice and model stay and no notification goes
    // out.
    if (FindTamer(nTamerID) == nullptr)
        return;
    m_nSelectedTamer = nTamerID;
    DeleteTamerModel();
    if (g_pCharMng != nullptr) {
        CsC_PartObject::PartSet kParts;
        // Each entry names its own part slot i with item 0, the same layout ChangeCostume uses
        // with a real item.
        for (int i = 0; i < static_cast<int>(kParts.size()); ++i)
            kParts[static_cast<size_t>(i)] = {0, i, 0};
        m_pTamerModel = g_pCharMng->AddTempTamer(ModelX(), 0.0f, kModelZ, kModelHeading,
                                                 static_cast<uint32_t>(nTamerID), ModelCreateInfo(), kParts);
        if (m_pTamerModel != nullptr)
            SetFadeTime(m_pTamerModel, kTamerFadeTime);
    }
    // Sent last, when choice and model are both in place. It goes out even if no model could be
    // made, because the choice counts without one.
    NotifyInts(NOTIFY_TAMER, {nTamerID});
}

void CharacterCreateContents::SelectPartner(int nPartnerID, int nCreatureID)
{
    // Partner and creature must belong together. Only the partner is remembered and later sent;
    // the creature merely decides which form the preview shows.
    if (FindEvolution(nPartnerID, nCreatureID) == nullptr)
        return;
    m_nSelectedPartner = nPartnerID;
    DeletePartnerModel();
    if (g_pCharMng != nullptr) {
        m_pPartnerModel = g_pCharMng->AddTempPelko(ModelCreateInfo(), ModelX(), 0.0f, kModelZ, kModelHeading,
                                                   static_cast<uint32_t>(nCreatureID));
        if (m_pPartnerModel != nullptr) {
            // Large forms are shrunk to fit the screen.
            const float fHeight = m_pPartnerModel->m_fModelHeight * m_pPartnerModel->GetScale();
            if (fHeight > kMaxPartnerHeight)
                m_pPartnerModel->SetScale(kMaxPartnerHeight / fHeight);
            SetFadeTime(m_pPartnerModel, kPartnerFadeTime);
        }
    }
    NotifyInts(NOTIFY_PARTNER, {nPartnerID, nCreatureID});
}

void CharacterCreateContents::ChangeCostume(int nItemID)
{
    // The item is not stored and is not part of the create request. SelectTamer builds a fresh
    // model with item 0 in every part, so a costume has to be put on again after it.
    if (m_pTamerModel != nullptr)
        m_pTamerModel->ChangePart({static_cast<uint32_t>(nItemID), kCostumePart, 0}, false);
}

void CharacterCreateContents::UpdateTamerModel(float fFrameTime)
{
    if (m_pTamerModel != nullptr)
        m_pTamerModel->Update(fFrameTime, 1);
}

void CharacterCreateContents::UpdatePartnerModel(float fFrameTime)
{
    if (m_pPartnerModel != nullptr)
        m_pPartnerModel->Update(fFrameTime, 1);
}

void CharacterCreateContents::RenderPartnerModel()
{
    if (m_pPartnerModel != nullptr)
        m_pPartnerModel->Render();
}

// ---------------------------------------------------------------- names and requests

bool CharacterCreateContents::CheckNameRules(const wchar_t* szName)
{
    // The forbidden-text check runs before the length check, so a forbidden name gets the text
    // message whatever its length. Null is checked as an empty text, and without the table this
    // step is skipped.
    if (g_pCuidMng != nullptr && !g_pCuidMng->IsAllowedText(szName != nullptr ? szName : L"")) {
        PrintMessageByCode(kMsgBadText);
        return false;
    }
    switch (ValidateInputText(szName, kNameMinLength, kNameMaxLength, kNameClasses, true)) {
    case INPUT_TEXT_OK:
        return true;
    case INPUT_TEXT_EMPTY:
    case INPUT_TEXT_TOO_SHORT:
    case INPUT_TEXT_TOO_LONG:
        PrintMessageByCode(kMsgBadLength);
        return false;
    case INPUT_TEXT_BAD_CHARACTER:
        PrintMessageByCode(kMsgBadText);
        return false;
    default:
        // Any other result refuses the name without a message.
        return false;
    }
}

void CharacterCreateContents::CheckTamerName(const wchar_t* szName)
{
    // Reset sets the choice to 0, which stands for nothing chosen.
    if (m_nSelectedTamer <= 0) {
        PrintMessageByCode(kMsgNothingChosen);
        return;
    }
    if (!CheckNameRules(szName))
        return;
    // The answer event brings only a code and not the name, so the name is remembered here, before
    // it is confirmed. If the check could not be sent, the name stored before stays.
    if (net::g_pGate != nullptr && net::g_pGate->SendNameCheck(szName))
        CopyName(m_szTamerName, szName);
}

// True only when the request has left; each refusal before that sends nothing, and a failed send
// shows no message.
bool CharacterCreateContents::CreateCharacter(const wchar_t* szPartnerName)
{
    if (m_nSelectedPartner <= 0) {
        PrintMessageByCode(kMsgNothingChosen);
        return false;
    }
    if (!CheckNameRules(szPartnerName))
        return false;
    int nSlot = 0;
    // The answer comes back through the pointer; -1 means that there is no free slot.
    FireGameEvent(GE_FIRST_EMPTY_SLOT, &nSlot);
    if (nSlot == -1) {
        PrintMessageByCode(kMsgNoFreeSlot);
        return false;
    }
    CopyName(m_szPartnerName, szPartnerName);

    // The braces zero the whole structure, so a field not set below goes out as 0.
    sCREATE_TAMER_INFO kInfo{};
    // The cast relies on the test above: -1 would turn into slot 255.
    kInfo.nSlot = static_cast<uint8_t>(nSlot);
    kInfo.nTamerType = static_cast<uint32_t>(m_nSelectedTamer);
    // This is the name stored by CheckTamerName, not an argument, so that step must have come
    // first.
    CopyWireName(kInfo.szTamerName, m_szTamerName.data());
    kInfo.nPartnerType = static_cast<uint32_t>(m_nSelectedPartner);
    CopyWireName(kInfo.szPartnerName, m_szPartnerName.data());
    // Without a gate client nothing leaves, so no waiting box that nothing would close.
    if (net::g_pGate == nullptr || !net::g_pGate->SendCreate(kInfo))
        return false;
    PrintMessageByCode(kMsgWaiting);
    return true;
}

// ---------------------------------------------------------------- game events

void CharacterCreateContents::OnNameCheckResult(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    // Only 1 accepts the name and leads to the partner step; every other value keeps the player
    // where they are, with the refusal message.
    if (*static_cast<const uint32_t*>(pPayload) == 1) {
        if (g_pFlowMgr != nullptr)
            g_pFlowMgr->ChangeFlow(FLOW_PELKO_CREATE);
        return;
    }
    PrintMessageByCode(kMsgRefused);
}

void CharacterCreateContents::OnCreateResult(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    InputMethodOff();
    // Closes the box CreateCharacter opened. It happens ahead of the switch, so a result without a
    // case of its own also ends the waiting.
    CloseMessageBoxByCode(kMsgWaiting, false);
    switch (static_cast<int>(*static_cast<const uint32_t*>(pPayload))) {
    case kResultSuccess:
        // Only success leaves the creation. The other results keep the choices and names, so the
        // player can try again.
        Back();
        break;
    case kResultRefused:
        PrintMessageByCode(kMsgRefused);
        break;
    case kResultTen:
        PrintMessageByCode(kMsgResult10); // every argument 0
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- leaving

void CharacterCreateContents::Back()
{
    InputMethodOff();
    // Placed before the test of the flow manager, so the state is cleared even when there is no
    // flow to change.
    Reset();
    if (g_pFlowMgr == nullptr)
        return;
    // A selection already on the stack is uncovered again by popping the top flow; otherwise it is
    // entered anew.
    if (g_pFlowMgr->IsFlowOnStack(FLOW_CHARACTER_SELECT))
        g_pFlowMgr->PopFlow(g_pFlowMgr->GetTopFlowID());
    else
        g_pFlowMgr->ChangeFlow(FLOW_CHARACTER_SELECT);
}

void CharacterCreateContents::Reset()
{
    m_szTamerName.fill(L'\0');
    m_szPartnerName.fill(L'\0');
    // With both choices at 0, CheckTamerName and CreateCharacter refuse until something is
    // selected again.
    m_nSelectedTamer = 0;
    m_nSelectedPartner = 0;
    DeleteTamerModel();
    DeletePartnerModel();
    m_kTamers.clear();
    m_kPartners.clear();
}
