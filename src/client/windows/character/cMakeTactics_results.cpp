// The incubator window's insertion results (the server's answer starts the sequence, the model's
// animation end applies it) and the hatching under a new name.
#include "client/windows/character/cMakeTactics.h"

#include "client/object/CsC_AvObject.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/windows/character/MakeTacticsContents.h"
#include "client/world/ICharacters.h"
#include "client/world/scenes/cTacticsAni.h"

#include "client/shell/IMessageBoxes.h"

namespace {

constexpr const char* kSuccessSound = "System\\Tactics_success.wav";
constexpr int32_t kSoundLevelFirst = 3;  // levels 3-5 sound the success and the tamer cheers

void PlayTamerAnim(int32_t nAniID)
{
    if (CsC_AvObject* pTamer = GetCharacters().GetPlayerTamer())
        pTamer->SetAnimation(nAniID, 1.0f);
}

} // namespace

bool cMakeTactics::SendInsertData()
{
    if (m_kContents == nullptr || m_kContents->SendInsertData(GetNpcID()) != MakeTacticsContents::INSERT_SENT)
        return false;
    return true;
}

// First half of an insertion: remembers the result and starts the model's animation and the gauge
// together. Egg and messages wait for ApplyInsertResult, and the buttons are locked meanwhile. An
// unknown type returns before anything has changed.
void cMakeTactics::OnInsertResult(int32_t nType)
{
    int32_t nAni = 0;
    int32_t nGaugeState = sLEVEL_GAUGE::IDLE;
    switch (nType) {
    case RESULT_BROKEN:
        nAni = ANI_BROKEN;
        nGaugeState = sLEVEL_GAUGE::RISE_DROP;
        break;
    case RESULT_FAILED:
    // A used backup looks like a failure while it plays; the two differ in the message
    // ApplyInsertResult prints.
    case RESULT_BACKUP_USED:
        nAni = ANI_FAILED;
        nGaugeState = sLEVEL_GAUGE::RISE_FALL_BACK;
        break;
    case RESULT_SUCCESS:
        nAni = ANI_SUCCESS;
        nGaugeState = sLEVEL_GAUGE::RISE;
        break;
    default:
        return;
    }
    m_nPendingResult = nType;
    PlayModelAnim(nAni);
    m_kGauge.Start(nGaugeState);
    LockButtons();
}

// Second half: applies the result that OnInsertResult stored and then clears it, so a repeated
// call finds nothing to apply. Without contents the result is dropped.
void cMakeTactics::ApplyInsertResult()
{
    if (m_kContents == nullptr) {
        m_nPendingResult = RESULT_NONE;
        return;
    }
    switch (m_nPendingResult) {
    case RESULT_BROKEN:
        m_kContents->SetChancePlayed(0);
        PlayTamerAnim(ANI_TAMER_BROKEN);
        PlayModelAnim(ANI_EMPTY);
        PrintMessageByCode(kMsgEggBroken);
        m_kContents->ClearEgg();
        DiscardEgg(false);
        break;
    case RESULT_FAILED:
        m_kContents->SetChancePlayed(0);
        PlayModelAnim(ANI_PLACED);
        PrintMessageByCode(kMsgInsertFailed);
        break;
    case RESULT_SUCCESS: {
        m_kContents->SetChancePlayed(0);
        PlayModelAnim(ANI_PLACED);
        m_kContents->ApplyPendingLevel();
        SetCancelMode(false);
        // Read after ApplyPendingLevel, so the receive button, the message and the cheer go by the
        // level as it stands after this insertion.
        const int32_t nLevel = static_cast<int32_t>(m_kContents->GetEggLevel());
        if (m_pReceive != nullptr && nLevel >= kReceiveLevel)
            m_pReceive->SetEnable(true);
        // The level messages have consecutive codes: level 1 prints kMsgLevelFirst and level 3
        // kMsgLevelFirst + 2. A level outside the range prints nothing, which keeps the code
        // within its block.
        if (nLevel >= 1 && nLevel <= MakeTacticsContents::kTopLevel)
            PrintMessageByCode(kMsgLevelFirst + nLevel - 1);
        if (nLevel >= kSoundLevelFirst && nLevel <= MakeTacticsContents::kTopLevel) {
            PlayInterfaceSoundFile(kSuccessSound);
            PlayTamerAnim(ANI_TAMER_SUCCESS);
        }
        break;
    }
    case RESULT_BACKUP_USED:
        PlayModelAnim(ANI_PLACED);
        PrintMessageByCode(kMsgBackupUsed);
        m_kContents->SetChancePlayed(0);
        break;
    default:
        break;
    }
    m_nPendingResult = RESULT_NONE;
}

void cMakeTactics::OnNameEntered(const wchar_t* szName)
{
    if (m_kContents == nullptr)
        return;
    // Must be read before the request, because the animation below still needs the egg's item once
    // the contents have let go of it.
    const int32_t nEgg = m_kContents->GetEggItem();
    // The request zeroes the egg; without a connection nothing changes and nothing plays.
    if (!m_kContents->SendHatch(szName, GetNpcID()))
        return;
    if (g_pTacticsAni != nullptr) {
        g_pTacticsAni->m_bSkipCamera = 0;
        // The hatching plays at the NPC if the window was opened there, otherwise with the
        // portable model.
        if (m_bPortable == 0 && m_pNpc != nullptr)
            g_pTacticsAni->Start(nEgg, m_pNpc);
        else
            g_pTacticsAni->StartAtBars(nEgg, m_pPortableModel);
    }
    // Once the request is out the window goes back to having no egg, even when there is no
    // animation object to play the hatching.
    m_kGauge.Jump(0);
    EnterNoEggMode();
}
