// The cursor's question what kind of world object is under the mouse, answered by the application for
// other players' tamers (with their state flags, so an open shop shows the shop cursor), monsters and
// hired-shop employees; anything else is of no special kind.
#include "client/ui/ICursorHost.h"
#include "client/world/characters/CEmployment.h"
#include "client/world/characters/CMonster.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/cStateFlags.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

namespace {

class CursorTarget : public testing::Test
{
protected:
    CursorTarget() { app_test::InstallCursorHost(); }
    ~CursorTarget() override { app_test::RemoveCursorHost(); }

    static bool Describe(CsC_AvObject* pObject, UI::sCURSOR_TARGET& kOut)
    {
        return UI::GetCursorHost().DescribeTarget(pObject, kOut);
    }
};

} // namespace

TEST_F(CursorTarget, TamersMonstersAndEmployeesAreDescribedByTheirClass)
{
    CTamer kTamer;
    CMonster kMonster;
    CEmployment kEmployee;
    struct sCASE
    {
        CsC_AvObject* pObject;
        int nKind;
    };
    for (const sCASE& kCase : { sCASE{ &kTamer, 14 }, sCASE{ &kMonster, 15 }, sCASE{ &kEmployee, 17 } }) {
        UI::sCURSOR_TARGET kOut;
        kOut.nNpcType = 9;
        ASSERT_TRUE(Describe(kCase.pObject, kOut)) << kCase.nKind;
        EXPECT_EQ(kOut.nClassKind, kCase.nKind);
        EXPECT_EQ(kOut.nNpcType, 0) << "nothing left over from an earlier answer";
        EXPECT_EQ(kOut.uStateFlags, 0u);
    }

    CsC_AvObject kPlain;
    UI::sCURSOR_TARGET kOut;
    EXPECT_FALSE(Describe(&kPlain, kOut)) << "an object of no special kind";
}

TEST_F(CursorTarget, ATamerCarriesItsStateFlagsSoAnOpenShopIsSeen)
{
    CTamer kTamer;
    kTamer.GetStateFlags()->Set(cStateFlags::SHOP_OPEN);
    UI::sCURSOR_TARGET kOut;
    ASSERT_TRUE(Describe(&kTamer, kOut));
    EXPECT_EQ(kOut.uStateFlags & cStateFlags::SHOP_OPEN, cStateFlags::SHOP_OPEN);
}
