/*
 * Drives one in-game frame: the timed notice, the timed settings save, the player data and shader
 * effects, then the world parts that belong to the scene mode. Update reads the clock once and
 * hands the same tick to both timers. The scene mode lives in the shell global g_nSceneMode, not
 * in the object, so other code that reads the global shares it. The parts themselves are reached
 * through GetGameServices, and their order in each list is their update order.
 */
#include "client/app/CInGameMng.h"

#include "client/app/GameServices.h"
#include "client/app/cWorldMarks.h"
#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/cResist.h"

#include <initializer_list>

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

// Starting both timers at the current tick puts the first notice and the first save a full period
// away. Starting at 0 could make them due on the first frame.
CInGameMng::CInGameMng() : m_nNoticeLast(GetClientTick()), m_nSaveLast(GetClientTick())
{
    g_nSceneMode = 0;
}

int32_t CInGameMng::GetSceneMode()
{
    // Only this getter folds 4 into 0; the global keeps the 4, so code reading g_nSceneMode
    // directly can still tell the two apart.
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
    CGameServices& kServices = GetGameServices();
    kServices.UpdatePlayerData();
    kServices.UpdateShaderEffects(fFrameTime);
    UpdateWorld(fFrameTime, nUIResult);
}

void CInGameMng::UpdateWorld(float fFrameTime, int nUIResult)
{
    CGameServices& kServices = GetGameServices();
    switch (GetSceneMode()) {
    case 1:
        for (CGameServices::ePART ePart :
             {CGameServices::TERRAIN, CGameServices::CHARACTERS, CGameServices::NPCS, CGameServices::TALK})
            kServices.UpdatePart(ePart, fFrameTime, nUIResult);
        break;
    case 2:
        for (CGameServices::ePART ePart :
             {CGameServices::TERRAIN, CGameServices::CAPTURE, CGameServices::NPCS, CGameServices::EFFECTS})
            kServices.UpdatePart(ePart, fFrameTime, nUIResult);
        break;
    case 3:
        for (CGameServices::ePART ePart : {CGameServices::KEST, CGameServices::MY_TAMER, CGameServices::MY_PELKO})
            kServices.UpdatePart(ePart, fFrameTime, nUIResult);
        break;
    // Takes mode 0, mode 4 (already turned into 0) and any unknown value. The world marks are
    // updated between the quest arrow and the billboards, which is why the billboards are not in
    // the list above.
    default:
        for (CGameServices::ePART ePart : {CGameServices::TERRAIN, CGameServices::CHARACTERS, CGameServices::NPCS,
                                           CGameServices::DROP_ITEMS, CGameServices::QUEST_ARROW_PART})
            kServices.UpdatePart(ePart, fFrameTime, nUIResult);
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->Update(fFrameTime, nUIResult);
        kServices.UpdatePart(CGameServices::BILLBOARDS_PART, fFrameTime, nUIResult);
        break;
    }
}

void CInGameMng::UpdateNotice(uint32_t nNow)
{
    // The unsigned subtraction gives the elapsed time across a wrap too: from tick 4294967000 to
    // tick 704 it yields 296 + 704 = 1000 ms.
    if (nNow - m_nNoticeLast >= kNoticePeriod) {
        m_nNoticeLast = nNow;
        PrintNoticeLine(kNoticeFirstLine);
        m_nSecondLineStart = nNow;
        m_bSecondLinePending = true;
    }
    // In the frame that prints the first line the difference is 0, so the second line waits for a
    // later frame, the first one at least 5000 ms on. The flag makes it print once per notice.
    if (m_bSecondLinePending && nNow - m_nSecondLineStart >= kNoticeSecondDelay) {
        m_bSecondLinePending = false;
        PrintNoticeLine(kNoticeSecondLine);
    }
}

void CInGameMng::UpdateSave(uint32_t nNow)
{
    if (nNow - m_nSaveLast < kSavePeriod)
        return;
    // Restarted before the settings check, so a missing settings object is looked for again after
    // a whole period, not on every frame.
    m_nSaveLast = nNow;
    if (g_pResist == nullptr)
        return;
    g_pResist->SaveGlobal();
    // The next save writes the character files too.
    g_pResist->m_bCharacterLoaded = true;
}
