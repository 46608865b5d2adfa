/*
 * Runs the in-game controller's frame. Update reads the clock once and gives that tick to the
 * notice and save timers, then advances the player data and shader effects before the world steps
 * of the scene mode. The mode lives in the shell's global, not in the object, so constructing a
 * controller resets it for everyone who reads it.
 */
#include "client/app/game/CInGameMng.h"

#include "client/app/game/GameTerrain.h"
#include "client/app/game/GameWorldSteps.h"
#include "client/app/game/cWorldMarks.h"
#include "client/object/SEffectMgr.h"
#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/cResist.h"
#include "client/world/playerdata/CDataMng.h"

CInGameMng* g_pInGameMng = nullptr;

namespace {

constexpr const wchar_t* kNoticeFirstLine = L"욕설 및 타인 비방 등 무분별한 외치기는 다른 사람에게";
constexpr const wchar_t* kNoticeSecondLine = L"피해를 줄 수 있습니다. 테이머 여러분들의 많은 양해 부탁드립니다.";

void PrintNoticeLine(const wchar_t* szKorean)
{
    const wchar_t* szText = TranslateKorToEng(szKorean);
    PrintMessageByCode(CInGameMng::kNoticeMessageCode, const_cast<wchar_t*>(szText));
}

} // namespace

CInGameMng::CInGameMng() : m_nNoticeLast(GetClientTick()), m_nSaveLast(GetClientTick())
{
    g_nSceneMode = 0;
}

int32_t CInGameMng::GetSceneMode()
{
    // Only the returned value is mapped: the global keeps its 4, while the switches on this result
    // take their default branch.
    return g_nSceneMode == 4 ? 0 : g_nSceneMode;
}

void CInGameMng::SetSceneMode(int32_t nMode)
{
    g_nSceneMode = nMode;
}

void CInGameMng::Update(float fFrameTime, int nUIResult)
{
    const uint32_t nNow = GetClientTick();
    UpdateNotice(nNow);
    UpdateSave(nNow);
    if (g_pDataMng != nullptr)
        g_pDataMng->Update();
    if (g_pSEffectMgr != nullptr)
        g_pSEffectMgr->Update(fFrameTime);
    UpdateWorld(fFrameTime, nUIResult);
}

void CInGameMng::UpdateWorld(float fFrameTime, int nUIResult)
{
    switch (GetSceneMode()) {
    case 1:
        UpdateTerrain(fFrameTime);
        UpdateCharacters(fFrameTime);
        UpdateNpcs(fFrameTime);
        UpdateTalkScene(fFrameTime);
        break;
    case 2:
        UpdateTerrain(fFrameTime);
        UpdateCapture(fFrameTime);
        UpdateNpcs(fFrameTime);
        // The effect manager's own update is not wired into this frame: nothing.
        break;
    case 3:
        UpdateKestCenter(fFrameTime, nUIResult);
        // The player's own tamer and partner in the enchant-card room are not updated here yet: nothing.
        break;
    // Mode 0 and any value without a case of its own land here.
    default:
        UpdateTerrain(fFrameTime);
        UpdateCharacters(fFrameTime);
        UpdateNpcs(fFrameTime);
        UpdateDropItems(fFrameTime);
        UpdateQuestArrow();
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->Update(fFrameTime, nUIResult);
        UpdateBillboards(fFrameTime);
        break;
    }
}

void CInGameMng::UpdateNotice(uint32_t nNow)
{
    // Unsigned subtraction keeps the elapsed time right across a wrap: from 4294967000 to 704 it
    // gives 1000.
    if (nNow - m_nNoticeLast >= kNoticePeriod) {
        // Restarting from the current tick, not from the last one plus the period, makes a long
        // stall print one notice instead of several in a row.
        m_nNoticeLast = nNow;
        PrintNoticeLine(kNoticeFirstLine);
        m_nSecondLineStart = nNow;
        m_bSecondLinePending = true;
    }
    // In the frame that prints the first line the difference is 0, so the second waits for a later
    // frame. The flag keeps it from printing again.
    if (m_bSecondLinePending && nNow - m_nSecondLineStart >= kNoticeSecondDelay) {
        m_bSecondLinePending = false;
        PrintNoticeLine(kNoticeSecondLine);
    }
}

void CInGameMng::UpdateSave(uint32_t nNow)
{
    if (nNow - m_nSaveLast < kSavePeriod)
        return;
    // The timer restarts before the settings are tested, so without them the next attempt also
    // waits a full period.
    m_nSaveLast = nNow;
    if (g_pResist == nullptr)
        return;
    g_pResist->SaveGlobal();
    // The next save writes the character files too.
    g_pResist->m_bCharacterLoaded = true;
}
