// The model files of the character loads: a model id the model table lacks gets an empty path, so the
// loader's dummy stands in, and the critical log names the id once.
#include "client/world/characters/CharacterLoad.h"

#include "support/CriticalLogCapture.h"

#include <gtest/gtest.h>

#include <string>

TEST(CharacterLoad, AModelIdTheTableLacksGivesAnEmptyPathAndOneLogLinePerId)
{
    test::CriticalLogCapture kLog;
    EXPECT_STREQ(CharacterModelPath(987001), "");
    EXPECT_STREQ(CharacterModelPath(987001), "");
    EXPECT_STREQ(CharacterModelPath(987002), "");
    EXPECT_EQ(kLog.Text(), "Characters: model 987001 is not in the model table\r\n"
                           "Characters: model 987002 is not in the model table\r\n");
}
