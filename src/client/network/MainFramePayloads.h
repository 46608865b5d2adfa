#pragma once
// The game events and payload records of the rank board, main-frame, neon display and server relocation
// messages. The records that carry a message type hold it as a 16-bit field in the place shown. Board
// and neon texts stay in code page 949. Payloads live on the firing handler's stack and are valid only
// while GameEventMng::FireEvent runs.

#include <cstdint>
#include <string>
#include <vector>

namespace net {

enum eMainFrameEvent : int {
    GE_SERVER_RELOCATE = 335,   // uint32_t, the result (10100: accepted)
    GE_RANK_BOARD = 358,        // sRANK_BOARD (16023)
    GE_RANK_BOARD_DETAIL = 359, // sRANK_BOARD_DETAIL (16024)
    GE_RANK_BOARD_KEY = 360,    // sRANK_BOARD_KEY (16025)
    GE_RANK_BOARD_VALUES = 361, // sRANK_BOARD_VALUES (16026)
    GE_MAIN_FRAME_16032 = 389,  // sMAIN_FRAME_PAIR
    GE_MAIN_FRAME_16030 = 390,  // sMAIN_FRAME_VALUE
    GE_MAIN_FRAME_16031 = 391,  // sMAIN_FRAME_VALUE
    GE_MAIN_FRAME_16033 = 392,  // sMAIN_FRAME_PAIR
    GE_NEON_DISPLAY = 394,      // sNEON_DISPLAY
};

// A board row; x and y travel only with 16023.
struct sRANK_BOARD_ROW
{
    uint8_t nRank = 0;
    std::string strText1;
    std::string strText2;
    uint32_t nValue = 0;
    uint8_t nX = 0;
    uint8_t nY = 0;
};

struct sRANK_BOARD
{
    uint8_t nBoardKind = 0;
    uint8_t nResult = 0;
    uint8_t nC = 0;
    uint32_t nD = 0;
    uint32_t nE = 0;
    uint32_t nF = 0;
    uint8_t nG = 0;
    uint8_t nH = 0;
    uint32_t nI = 0;
    uint32_t nJ = 0;
    std::vector<sRANK_BOARD_ROW> kRows;
    uint16_t nType = 16023;
};

struct sRANK_BOARD_DETAIL
{
    uint8_t nBoardKind = 0;
    uint8_t nResult = 0;
    uint32_t nC = 0;
    std::vector<sRANK_BOARD_ROW> kRows;
    uint16_t nType = 16024;
};

struct sRANK_BOARD_KEY
{
    uint16_t nBoardKey = 0;
    uint8_t nResult = 0;
    std::vector<sRANK_BOARD_ROW> kRows;
    uint16_t nType = 16025;
};

struct sRANK_BOARD_VALUES
{
    std::vector<uint16_t> kValues;
    uint16_t nType = 16026;
};

struct sMAIN_FRAME_VALUE
{
    uint16_t nType = 0;
    uint32_t nValue = 0;
};

struct sMAIN_FRAME_PAIR
{
    uint16_t nType = 0;
    uint32_t nFirst = 0;
    uint16_t nSecond = 0;
};

struct sNEON_DISPLAY
{
    uint16_t nType = 16034;
    uint16_t nValue = 0;
    std::string strText;
    uint32_t nFirst = 0;
    uint32_t nSecond = 0;
};

} // namespace net
