#pragma once
// The tutorial model's stand-in for the tests of what asks it: content 36 with the one query the other
// contents and the application ask (whether the tutorial runs), answered by the flag the test sets
// (Running(), shared by every stand-in; a test puts it back). Header only; main thread only.

#include "client/shell/contents/AdaptTutorialQuest.h"
#include "client/shell/contents/IUIContentBase.h"
#include "client/shell/contents/eContentsID.h"

namespace test {

class TutorialStandIn final : public IUIContentBase, public ITutorialQuery
{
public:
    static bool& Running()
    {
        static bool s_bRunning = false;
        return s_bRunning;
    }

    int GetContentsID() const override { return CONTENTS_TUTORIAL; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    bool IsTutorialRunning() const override { return Running(); }
};

} // namespace test
