#pragma once
// A Windows event. Construction creates it; check IsValid() and GetLastErrorCode() (a named event that
// existed already gives ERROR_ALREADY_EXISTS with a valid handle).

#include "base/CsWaitableObject.h"

class CsEvent : public CsWaitableObject
{
public:
    // `szName` may be null (unnamed); `pSecurityAttributes` is a SECURITY_ATTRIBUTES* or null.
    CsEvent(bool bManualReset, bool bInitialState, const wchar_t* szName = nullptr,
            void* pSecurityAttributes = nullptr);

    bool Set();   // signals the event
    bool Reset(); // clears a manual-reset event
};
