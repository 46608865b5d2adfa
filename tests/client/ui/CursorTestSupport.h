#pragma once
// The cursor tests' set-up: a cursor (g_pCursor), a settings object whose handedness byte the test sets,
// and the recording fakes of the cursor's and the message boxes' seams. No game window and no window
// manager exist; the game window is put back afterwards.

#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/table/cItemData.h"
#include "client/ui/CCursor.h"
#include "client/ui/cGameInput.h"
#include "support/client/FakeCursorHost.h"
#include "support/client/FakeMessageBoxes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {

class CursorTest : public testing::Test {
public:
    static std::vector<std::pair<int, std::wstring>> s_kPrinted;  // (code, first argument as text)

protected:
    void SetUp() override;
    void TearDown() override;

    // The handedness byte: true makes the left button primary.
    void SetLeftPrimary(bool bLeft) { m_kResist.m_Global.bRightHanded = bLeft ? 1 : 0; }

    cResist m_kResist;
    FakeCursorHost m_kWorld;       // what the layers above the cursor answer and saw
    FakeMessageBoxes m_kMessages;  // the message boxes: the codes printed, the open-box count
    cGameInput m_kInput;       // the game input the cursor ends camera drags and clears the modifier of
    std::unique_ptr<CCursor> m_pCursor;

private:
    void* m_pSavedAppWindow = nullptr;
};

} // namespace test
