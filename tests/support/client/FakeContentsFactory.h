#pragma once
// The contents a test makes: for its lifetime every content id (0 to 43) is made by the test's factory
// (null for the ids it does not make), in place of what the contents registry held, which is put back
// when it goes.

#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"

namespace test {

class FakeContentsFactory final
{
public:
    using MakeFn = IUIContentBase* (*)(int nContentsID);

    explicit FakeContentsFactory(MakeFn pfnMake) : m_kSaved(ContentsCreators().Save())
    {
        for (int nID = 0; nID <= CONTENTS_LAST; ++nID)
            ContentsCreators().Register(nID, [pfnMake, nID] { return pfnMake(nID); });
    }
    ~FakeContentsFactory() { ContentsCreators().Restore(m_kSaved); }
    FakeContentsFactory(const FakeContentsFactory&) = delete;
    FakeContentsFactory& operator=(const FakeContentsFactory&) = delete;

private:
    Registry<ContentsCreator>::Table m_kSaved;
};

} // namespace test
