#pragma once
// Gotcha machines, prizes and item groups written both as "Gotcha.bin" and as the "Gotcha" workbook, for
// the gotcha table's tests and the start-up's.

#include "client/table/CsGotchaMng.h"

#include "TableTestFolder.h"
#include "support/workbook/WorkbookWriter.h"

#include <string>
#include <vector>

namespace gotcha_data {

using table_test::SetText;

inline CsGotchaMng::sMACHINE Machine(int32_t nNpcID, int32_t nValue)
{
    CsGotchaMng::sMACHINE k{};
    k.nNpcID = nNpcID;
    k.nValue = nValue;
    k.nShowValue = -2;
    k.nSwitch = 1;
    k.nFirstDate = 20100305;
    k.nSecondDate = 20101231;
    k.nFirstTime = 235900;
    k.nSecondTime = 10203;
    k.nMaxLevel = 99;
    k.nMinLevel = 10;
    k.nCountMode = 3;
    return k;
}

inline CsGotchaMng::sITEM_GROUP Group(uint16_t nID, int32_t nFirst)
{
    CsGotchaMng::sITEM_GROUP k{};
    k.nGroupID = nID;
    for (int i = 0; i < 10; ++i) {
        k.aFirst[i] = nFirst + i;
        k.aSecond[i] = static_cast<int16_t>(-i);
    }
    return k;
}

inline CsGotchaMng::sMACHINE_ITEM Prize(int32_t nNpcID, int32_t nValue, const std::wstring& kName, int32_t nCode)
{
    CsGotchaMng::sMACHINE_ITEM k{};
    k.nNpcID = nNpcID;
    SetText(k.szName, kName);
    k.nValue = nValue;
    k.nCount = 5;
    k.nCode = nCode;
    return k;
}

// A machine row: columns 0-9, the prize count at 10, five columns per prize from 11, the mode at 33.
inline std::vector<test::Cell> MachineRow(const CsGotchaMng::sMACHINE& k,
                                          const std::vector<CsGotchaMng::sMACHINE_ITEM>& kPrizes,
                                          const wchar_t* szFirstDate, const wchar_t* szSecondDate,
                                          const wchar_t* szFirstTime, const wchar_t* szSecondTime)
{
    std::vector<test::Cell> kRow = { k.nNpcID,
                                     k.nValue,
                                     k.nShowValue,
                                     7,
                                     szFirstDate,
                                     szSecondDate,
                                     szFirstTime,
                                     szSecondTime,
                                     k.nMaxLevel,
                                     k.nMinLevel,
                                     static_cast<int>(kPrizes.size()) };
    kRow.resize(34);
    for (size_t i = 0; i < kPrizes.size(); ++i) {
        kRow[11 + 5 * i] = kPrizes[i].nValue;
        kRow[12 + 5 * i] = std::wstring(kPrizes[i].szName);
        kRow[13 + 5 * i] = L"not read";
        kRow[14 + 5 * i] = kPrizes[i].nCode;
    }
    kRow[33] = k.nCountMode;
    return kRow;
}

// An item group row: the id, then the ten first and second values in pairs.
inline std::vector<test::Cell> GroupRow(const CsGotchaMng::sITEM_GROUP& k)
{
    std::vector<test::Cell> kRow = { k.nGroupID };
    for (int i = 0; i < 10; ++i) {
        kRow.push_back(k.aFirst[i]);
        kRow.push_back(k.aSecond[i]);
    }
    return kRow;
}

} // namespace gotcha_data
