/*
 * Holds the single quiz state record and the reset that its constructor also runs, so a new record
 * and a reset one are the same.
 */
#include "client/shell/sSUNEUNG_EVENT_INFO.h"

#include <algorithm>
#include <iterator>

sSUNEUNG_EVENT_INFO g_SuneungEventInfo;

void sSUNEUNG_EVENT_INFO::Reset()
{
    nPhase = 0;
    nDisplayStep = 0;
    nQuizSet = 0;
    nQuestionNumber = 0;
    nQuestionId = 0;
    nAnswerDeadline = 0;
    nAnnounceServerTime = 0;
    nAnnounceTick = 0;
    nAnswerResult = 0;
    bJoined = 0;
    bTakingPart = 0;
    bAnswered = 0;
    nChosenAnswer = 0;
    nOwnRank = 0;
    nOwnScore = 0;
    for (sRANK_ROW& kRow : aRank) {
        kRow.nRank = 0;
        kRow.nScore = 0;
        // Clears the whole array, not just the first unit, because names are later copied in
        // without a terminator.
        std::fill(std::begin(kRow.szTamerName), std::end(kRow.szTamerName), L'\0');
    }
}
