#pragma once
// What the window manager keeps of the capsule machine, team match and card vote events so that it
// outlives their windows: the packet handlers fill it through the windows port, the NPC talk window and
// the event windows read it.

#include "client/network/port/IGameWindows.h"

#include <cstdint>
#include <string>

struct sEVENT_WINDOW_STATE
{
    // The capsule machine the player asked to use (its NPC table id; 0 none).
    uint32_t nGotchaNpcID = 0;

    // The team match: its NPC, the board's texts and numbers from the last 3124 answer, and the server
    // time (seconds) after which the board is asked for again.
    struct sVANTOR_MATCH
    {
        uint32_t nNpcID = 0;
        std::string kUpdateTime;
        uint32_t nValidUntil = 0;
        uint32_t aTotal[2] = {};    // teams 1 and 2
        uint32_t nContribution = 0;
        uint16_t nRanking = 0;
        int32_t nTeam = 0;          // the player's side; 0 none
        net::sVANTOR_ROW aFirst[net::kVantorRows];
        net::sVANTOR_ROW aSecond[net::kVantorRows];
    } kVantorMatch;

    // The card vote: the server time after which the totals are asked for again (the renew time of the
    // last 3126 answer), and the two rows of five counts.
    struct sCARD_VOTE
    {
        uint32_t nRenewTime = 0;
        uint32_t aCountsA[5] = {};
        uint32_t aCountsB[5] = {};
    } kCardVote;
};
