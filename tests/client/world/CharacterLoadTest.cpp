// The model files of the character loads: a model id the model table lacks gets an empty path, so the
// loader's dummy stands in, and the critical log names the id once.
#include "client/world/CharacterLoad.h"

#include "base/CsLogFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

TEST(CharacterLoad, AModelIdTheTableLacksGivesAnEmptyPathAndOneLogLinePerId)
{
    test::TempDir kDir;
    test::ScopedCurrentDirectory kCwd(kDir.Path());
    CsLogFile kLog;
    kLog.Open(L"CriticalLog", false, true);
    CsLogFile* const pPrevious = std::exchange(g_pCriticalLog, &kLog);
    const std::string kFirst = CharacterModelPath(987001);
    const std::string kAgain = CharacterModelPath(987001);
    const std::string kOther = CharacterModelPath(987002);
    g_pCriticalLog = pPrevious;
    EXPECT_EQ(kFirst, "");
    EXPECT_EQ(kAgain, "");
    EXPECT_EQ(kOther, "");
    EXPECT_EQ(test::ReadFileBytes(kDir / "Log" / "CriticalLog.txt"),
              "Characters: model 987001 is not in the model table\r\n"
              "Characters: model 987002 is not in the model table\r\n");
}
