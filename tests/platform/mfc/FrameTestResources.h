#pragma once
// Numbers of the test dialog in FrameTest.rc.

constexpr unsigned int kTestDialog = 300;
constexpr int kTestStatic = 301;
constexpr int kTestProgress = 302;
constexpr int kMissingControl = 399;
