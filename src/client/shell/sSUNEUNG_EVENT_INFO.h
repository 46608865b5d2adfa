#pragma once
// The quiz event's state, one record for the whole run (g_SuneungEventInfo): the quiz packet handlers
// write it, the quiz window and its announcement countdown read it. It starts empty (its construction
// runs before the program's entry point) and is emptied again when the player confirms the
// disconnection message that sends him back to the server selection. Main thread only.

#include <cstdint>

struct sSUNEUNG_EVENT_INFO {
    static constexpr int kRankRows = 10;
    static constexpr int kNameUnits = 32;

    struct sRANK_ROW {
        int32_t nRank;
        uint16_t nScore;
        // Read as a zero-terminated text; the ranking handler copies the name's code units without a
        // terminator, so the units after a shorter name must already be zero.
        wchar_t szTamerName[kNameUnits];
    };

    // 0 after a reset or an announcement, 1 while a question is open, 2 when the window saw the answer time
    // run out, 3 after an answer result, 4 after the ranking or the event's end.
    int32_t nPhase;
    // 0 when the window must set up its view for the phase; the ranking sets 2, the window 3 once shown.
    uint16_t nDisplayStep;
    uint8_t nQuizSet;            // the quiz's key in the event table
    uint8_t nQuestionNumber;
    uint16_t nQuestionId;        // the open question's key in the event table
    uint32_t nAnswerDeadline;    // server seconds at which the open question closes
    uint32_t nAnnounceServerTime;
    uint32_t nAnnounceTick;      // GetTickCount when the announcement arrived
    uint16_t nAnswerResult;      // 1 correct, 0 otherwise
    uint8_t bJoined;             // the player pressed the join button
    uint8_t bTakingPart;
    uint8_t bAnswered;           // the player answered the open question
    uint8_t nChosenAnswer;       // 0 to 4
    int32_t nOwnRank;
    uint16_t nOwnScore;
    sRANK_ROW aRank[kRankRows];

    sSUNEUNG_EVENT_INFO() { Reset(); }

    // Zeroes every field, each ranking row's name included.
    void Reset();
};

extern sSUNEUNG_EVENT_INFO g_SuneungEventInfo;
