// The class-kind test walks an object's class record chain.
#include "client/object/CsC_EffectObject.h"
#include "client/object/CsC_EventTamerObject.h"

#include <gtest/gtest.h>

namespace {

// Each object must answer for its own class and for its bases, up to CSC_OBJECT.
TEST(ObjectKind, AnObjectIsOfEveryKindAlongItsClassRecordChainAndNoOther)
{
    CsC_EventTamerObject kActor;
    CsC_EffectObject kEffect;
    struct sCASE
    {
        const CsC_Object* pObject;
        int32_t nKind;
        bool bExpected;
    };
    // The false rows ask for classes beside the chain. An event tamer object comes from the part
    // object, not from the event object, despite its name; an effect object shares the AV object
    // with it but is no part object.
    const sCASE kCases[] = {
        { &kActor, CSC_EVENTTAMEROBJECT, true }, { &kActor, CSC_PARTOBJECT, true },
        { &kActor, CSC_AVOBJECT, true },         { &kActor, CSC_OBJECT, true },
        { &kActor, CSC_EVENTOBJECT, false },     { &kActor, CSC_EFFECTOBJECT, false },
        { &kEffect, CSC_EFFECTOBJECT, true },    { &kEffect, CSC_AVOBJECT, true },
        { &kEffect, CSC_OBJECT, true },          { &kEffect, CSC_PARTOBJECT, false },
        { &kEffect, 14, false },
    };
    for (const sCASE& kCase : kCases)
        EXPECT_EQ(kCase.pObject->IsKindOf(kCase.nKind), kCase.bExpected)
            << kCase.pObject->GetClassRTTI()->nClassID << " of kind " << kCase.nKind;
}

} // namespace
