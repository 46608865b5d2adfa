// The quiz event (3116 to 3122): the join and answer senders of the quiz window and the handlers that
// move the quiz state (g_SuneungEventInfo) through its phases, keeping the quiz sprite shown.
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameProtocol.h"
#include "client/network/GameRules.h"
#include "client/network/MessageFields.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/WindowTypes.h"

#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/IWindows.h"
#include "client/shell/sSUNEUNG_EVENT_INFO.h"

#include "net/packet/cPacket.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives the quiz event on this client from server messages. The handlers share the global
// g_SuneungEventInfo and read a frame completely into locals before touching it, so a short frame
// leaves the old state whole. An invitation opens the sprite and fills the state, questions and
// results then set the phase through SetPhase, and the ranking stores its rows before changing the
// phase. The end message either closes everything, shows the ranking phase or just prints a
// report.
enum eQuizPhase : int32_t {
    QUIZ_INVITED = 0,
    QUIZ_QUESTION = 1,
    QUIZ_RESULT = 3,
    QUIZ_RANKING = 4,
};
// The display step that goes with a fresh ranking from 3120; the end message enters the same phase
// with step 0.
constexpr uint16_t kRankingStep = 2;

constexpr int32_t kQuizSprite = 9;      // the sub id of the quiz sprite (window 84)
constexpr int32_t kQuizSpriteOpen = 9;  // the sprite's open value
enum eSpriteAutoOpen : int32_t { SPRITE_AUTO_NONE = 0, SPRITE_AUTO_QUIZ = 2 };

// Added to the server time when a question arrives: at 1000 the deadline becomes 1009.
constexpr uint32_t kAnswerSeconds = 9;
constexpr uint16_t kCorrect = 1;
constexpr char kCorrectSound[] = ".\\Exam\\quiz_correct2.wav";
constexpr char kWrongSound[] = ".\\Exam\\quiz_wrong1.wav";

enum eQuizEnd : uint8_t { QUIZ_END_CLOSE = 1, QUIZ_END_OVER = 4, QUIZ_END_REPORT = 6 };
constexpr int kMsgQuizOver = 30592;
constexpr int kMsgQuizJoined = 30595;
constexpr int kMsgQuizNotJoined = 30596;

constexpr int kRankEntryMin = 7; // rank, an empty name (one byte), score

// Holds a row as the frame carries it, with a name of any length, until the whole ranking has been
// read and StoreRankRow can copy it into the fixed-size row.
struct sRANK_READ
{
    uint32_t nRank = 0;
    std::wstring strName;
    uint16_t nScore = 0;
};

// Opens the quiz sprite unless it is shown; a sprite opened here opens the quiz window by itself only
// when asked to.
void EnsureQuizSprite(int32_t nAutoOpen = SPRITE_AUTO_NONE)
{
    net::IGameWindows& kWindows = net::GetGameWindows();
    if (!kWindows.IsShowSprite(kQuizSprite))
        kWindows.OpenSprite(kQuizSprite, kQuizSpriteOpen, nAutoOpen);
}

// Also marks the player as taking part, so a question, a result or a ranking overrides the join
// flag an invitation stored. The end report reads that flag.
void SetPhase(int32_t nPhase, uint16_t nStep)
{
    g_SuneungEventInfo.nPhase = nPhase;
    g_SuneungEventInfo.nDisplayStep = nStep;
    g_SuneungEventInfo.bTakingPart = 1;
}

// The row's whole name replaced: at most kNameUnits - 1 units, zeros after.
void StoreRankRow(sSUNEUNG_EVENT_INFO::sRANK_ROW& kRow, const sRANK_READ& kRead)
{
    kRow.nRank = static_cast<int32_t>(kRead.nRank);
    kRow.nScore = kRead.nScore;
    // Clearing first supplies the terminator, since wstring::copy writes none. It also removes
    // what a longer earlier name would leave behind.
    std::memset(kRow.szTamerName, 0, sizeof(kRow.szTamerName));
    const size_t nUnits = std::min<size_t>(kRead.strName.size(), sSUNEUNG_EVENT_INFO::kNameUnits - 1);
    kRead.strName.copy(kRow.szTamerName, nUnits);
}

} // namespace

void cCliGame::SendQuizEvent_3117() { SendValues(protocol::TypeQuiz3117); }
void cCliGame::SendQuizEvent_3119(uint8_t nAnswer) { SendValues(protocol::TypeQuiz3119, nAnswer); }

void cCliGame::RecvQuizEvent_3116()
{
    uint8_t nQuizSet = 0;
    uint32_t nServerTime = 0;
    uint8_t nJoined = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvQuizEvent_3116", nQuizSet, nServerTime, nJoined))
        return;
    // An invitation while the sprite is up belongs to the quiz already running.
    if (net::GetGameWindows().IsShowSprite(kQuizSprite))
        return;
    // The sprite is known to be hidden here, so this call does open it and the automatic window
    // opening takes effect.
    EnsureQuizSprite(SPRITE_AUTO_QUIZ);
    // Set by hand and not through SetPhase, which would force bTakingPart to 1 in place of the
    // joined flag from the frame.
    g_SuneungEventInfo.nPhase = QUIZ_INVITED;
    g_SuneungEventInfo.nDisplayStep = 0;
    g_SuneungEventInfo.nQuizSet = nQuizSet;
    g_SuneungEventInfo.nAnnounceServerTime = nServerTime;
    g_SuneungEventInfo.bTakingPart = nJoined;
    g_SuneungEventInfo.nAnnounceTick = GetClientTick();
}

// Updates the set and question id alone: the phase, the sprite and the timer stay as they are.
void cCliGame::RecvQuizEvent_3122()
{
    uint8_t nQuizSet = 0;
    uint16_t nQuestionId = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvQuizEvent_3122", nQuizSet, nQuestionId))
        return;
    g_SuneungEventInfo.nQuizSet = nQuizSet;
    g_SuneungEventInfo.nQuestionId = nQuestionId;
}

void cCliGame::RecvQuizEvent_3118()
{
    uint16_t nQuestionId = 0;
    uint32_t nIgnored = 0;
    uint8_t nNumber = 0;
    // nIgnored is read because the question number lies behind it in the frame.
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvQuizEvent_3118", nQuestionId, nIgnored, nNumber))
        return;
    EnsureQuizSprite();
    // The timer is restarted just when the quiz window is open; the state below is stored either
    // way, so a window opened later can find the question there.
    if (GetWindows().IsShowWindow(WT_SUNEUNG_EVENT))
        net::GetGameWindows().RestartQuizTimer();
    SetPhase(QUIZ_QUESTION, 0);
    g_SuneungEventInfo.nQuestionId = nQuestionId;
    g_SuneungEventInfo.nQuestionNumber = nNumber;
    // The server clock reads 0 without a game client, which leaves the bare answer time.
    g_SuneungEventInfo.nAnswerDeadline = static_cast<uint32_t>(net::GetGameServerTime()) + kAnswerSeconds;
    // Clears the mark left by the previous question.
    g_SuneungEventInfo.bAnswered = 0;
}

void cCliGame::RecvQuizEvent_3119()
{
    uint8_t nResult = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvQuizEvent_3119", nResult))
        return;
    EnsureQuizSprite();
    SetPhase(QUIZ_RESULT, 0);
    g_SuneungEventInfo.nAnswerResult = nResult;
    // Just 1 counts as correct; 0, 2 or any other result plays the wrong-answer sound. With the
    // quiz window closed there is no sound, though the result is stored.
    if (GetWindows().IsShowWindow(WT_SUNEUNG_EVENT))
        net::GetGameWindows().PlayInterfaceSoundFile(nResult == kCorrect ? kCorrectSound : kWrongSound);
}

void cCliGame::RecvQuizEvent_3120()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvQuizEvent_3120";
    uint8_t nCount = 0;
    // The check uses the smallest possible row, so 10 rows need at least 70 bytes. It bounds the
    // vector before it is allocated; longer names are still covered by the reads in the loop.
    if (!net::ReadFields(kPacket, kFunction, nCount) || !net::CountFits(kPacket, nCount, kRankEntryMin, kFunction))
        return;
    std::vector<sRANK_READ> kRows(nCount);
    // Rows past the tenth must be read too, because the player's own score and rank come after the
    // last row.
    for (sRANK_READ& kRow : kRows)
        if (!net::ReadFields(kPacket, kFunction, kRow.nRank, kRow.strName, kRow.nScore))
            return;
    uint16_t nOwnScore = 0;
    uint32_t nOwnRank = 0;
    if (!net::ReadFields(kPacket, kFunction, nOwnScore, nOwnRank))
        return;
    EnsureQuizSprite();
    // The board has ten rows: further rows were read past.
    const size_t nStored = std::min<size_t>(kRows.size(), sSUNEUNG_EVENT_INFO::kRankRows);
    for (size_t i = 0; i < nStored; ++i)
        StoreRankRow(g_SuneungEventInfo.aRank[i], kRows[i]);
    g_SuneungEventInfo.nOwnScore = nOwnScore;
    g_SuneungEventInfo.nOwnRank = static_cast<int32_t>(nOwnRank);
    // Comes last, so the phase changes once the board and the player's own result are in place.
    SetPhase(QUIZ_RANKING, kRankingStep);
}

void cCliGame::RecvQuizEvent_3121()
{
    uint8_t nCode = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvQuizEvent_3121", nCode))
        return;
    net::IGameWindows& kWindows = net::GetGameWindows();
    switch (nCode) {
    case QUIZ_END_CLOSE:
        if (GetWindows().IsShowWindow(WT_SUNEUNG_EVENT))
            GetWindows().CloseWindow(WT_SUNEUNG_EVENT);
        // The window has been closed by now. With no sprite shown, the stored state is left alone;
        // otherwise the sprite goes and the rank rows are emptied.
        if (!kWindows.IsShowSprite(kQuizSprite))
            return;
        kWindows.CloseSprite(kQuizSprite);
        g_SuneungEventInfo.bJoined = 0;
        for (sSUNEUNG_EVENT_INFO::sRANK_ROW& kRow : g_SuneungEventInfo.aRank)
            kRow = {};
        return;
    // Leaves the rank rows untouched, so rows stored by an earlier 3120 stay available in this
    // phase.
    case QUIZ_END_OVER:
        PrintMessageByCode(kMsgQuizOver);
        EnsureQuizSprite();
        SetPhase(QUIZ_RANKING, 0);
        return;
    case QUIZ_END_REPORT:
        // Prints 30595 when the flag is 1 and 30596 otherwise, and changes no state.
        PrintMessageByCode(g_SuneungEventInfo.bTakingPart == 1 ? kMsgQuizJoined : kMsgQuizNotJoined);
        return;
    default:
        return;
    }
}
