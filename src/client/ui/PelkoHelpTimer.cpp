// The partner help tip: once a minute at most, the partner says a random tip in a balloon and in the chat.

#include "client/ui/cTalkBalloon.h"

#include "client/shell/ClientTick.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/table/CsTalkMng.h"
#include "client/ui/IWorldView.h"

#include <string>

// Each tick looks at one heap-held timer and, once its interval has run out, sends a single tip
// both to a balloon for the partner and to the chat. The timer exists only between
// CreatePelkoHelpTimer and DestroyPelkoHelpTimer; outside that span the tick does nothing. The tip
// is cut once, before either output, so both carry the same text.
sPELKO_HELP_TIMER* g_pPelkoHelpTimer = nullptr;

namespace {

constexpr int kTipBuffer = 200;  // characters, with the terminator
constexpr int kPartnerTipCode = 3335;
constexpr int kHelpBalloonType = 1;
constexpr float kHelpLife = 5.0f;

bool IsLowSurrogate(wchar_t ch)
{
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

// At most kTipBuffer - 1 units, never ending inside a surrogate pair.
std::wstring CutTip(const wchar_t* pcText)
{
    std::wstring kText(pcText);
    if (kText.size() < static_cast<size_t>(kTipBuffer))
        return kText;
    size_t uLength = kTipBuffer - 1;
    // Unit 199 is the first one dropped. If it is a low surrogate, its high half sits at 198, so
    // the length falls to 198 and both halves go.
    if (IsLowSurrogate(kText[uLength]))
        --uLength;
    kText.resize(uLength);
    return kText;
}

bool IsHelpShown()
{
    // Without g_pResist there is no setting to read, and the tips count as switched on.
    return g_pResist == nullptr || g_pResist->m_Global.bPartnerHelpBalloon != 0;
}

} // namespace

void CreatePelkoHelpTimer()
{
    if (g_pPelkoHelpTimer != nullptr)
        return;
    g_pPelkoHelpTimer = new sPELKO_HELP_TIMER;
    // Counting from now makes the first tip wait a full interval.
    g_pPelkoHelpTimer->uLastTick = GetClientTick();
}

void DestroyPelkoHelpTimer()
{
    delete g_pPelkoHelpTimer;
    g_pPelkoHelpTimer = nullptr;
}

void PelkoHelpTick()
{
    sPELKO_HELP_TIMER* pTimer = g_pPelkoHelpTimer;
    if (pTimer == nullptr || !pTimer->bEnable || g_nPlayMode == 2 || !IsHelpShown())
        return;
    const uint32_t uNow = GetClientTick();
    if (uNow - pTimer->uLastTick < pTimer->uInterval)
        return;
    // The interval restarts before the partner is checked, so a tip missed while the partner walks
    // or fights is not made up afterwards.
    pTimer->uLastTick = uNow;

    const UI::sOWN_CHARACTERS kOwn = UI::GetWorldView().GetOwnCharacters();
    if (!kOwn.bPartner || kOwn.bPartnerWalking || kOwn.bPartnerInBattle)
        return;
    const wchar_t* pcTip = g_pTalkMng != nullptr ? g_pTalkMng->GetRandomPelkoTip() : nullptr;
    if (pcTip == nullptr)
        return;
    const std::wstring kTip = CutTip(pcTip);
    if (g_pTalkBalloon != nullptr)
        g_pTalkBalloon->SetBalloon(kHelpBalloonType, kOwn.nPartnerID, kTip.c_str(), false, UI::OBJECT_CHARACTER,
                                   kHelpLife);
    FireChatLine(static_cast<int32_t>(kOwn.nPartnerID), kPartnerTipCode, kTip);
}
