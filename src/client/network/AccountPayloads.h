#pragma once
// The payloads of the game events the account client fires (cCliAccount). Each lives on the firing
// handler's stack and is valid only while GameEventMng::FireEvent runs: a subscriber copies what it
// keeps.
//
//   event                          payload
//   GE_RESOURCE_CHECK_SETTINGS (1) sRESOURCE_CHECK_SETTINGS
//   GE_LOGIN_VALUE (2)             uint32_t, the value of 3305
//   GE_LOGIN_RESULT (5)            sLOGIN_RESULT
//   GE_SERVER_SELECT_RESULT (6)    int32_t, the result of 1702 (0 accepted, else a message code)
//   GE_ACCOUNT_TEXT (8)            sACCOUNT_TEXT
//   GE_ACCOUNT_DATA (9)            sACCOUNT_DATA
//   GE_SECOND_PASS_* (10, 11, 12)  sSECOND_PASS_RESULT
//   GE_SERVER_LIST (14)            ServerInfoList, in display order

#include "client/shell/event/sRESOURCE_CHECK_SETTINGS.h"

#include <cstdint>
#include <list>
#include <string>

// 3301's answer. nResult 0 is success, anything else a message code; nSecondPassState 1: no second
// password is asked, 2: it must be checked, 3: none is registered yet.
struct sLOGIN_RESULT
{
    uint16_t nType; // 3301
    int32_t nResult;
    uint8_t nSecondPassState;
};

// The answers to 9801, 9804 and 9806: 0 is success, anything else a message code.
struct sSECOND_PASS_RESULT
{
    uint16_t nType; // 9801, 9804 or 9806
    int32_t nResult;
};

// 3309's text, in code page 949.
struct sACCOUNT_TEXT
{
    uint16_t nType; // 3309
    std::string strText;
};

// 9851's 32 bytes, passed on as they came.
struct sACCOUNT_DATA
{
    uint8_t aData[32];
};

// One server of the list (1701).
struct sSERVER_INFO
{
    int32_t nServerID;
    uint8_t nState1;
    uint8_t nState2;
    uint8_t nState3;
    uint8_t nFront; // not 0: listed before the others
    std::wstring strName;
    uint8_t nExtra1; // 5, set by the client
    uint8_t nExtra2; // 5, set by the client
};
using ServerInfoList = std::list<sSERVER_INFO>;
