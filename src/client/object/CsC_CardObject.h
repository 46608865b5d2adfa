#pragma once
// The card object: only its type record (id 4) and its free list exist; no object of the class is made
// anywhere, but the delete thread dispatches on its id.

#include "client/object/CsC_AvObject.h"

class CsC_CardObject : public CsC_AvObject
{
public:
    static const CsC_ClassRTTI ms_kRTTI;

    int32_t GetClassID() const override { return ms_kRTTI.nClassID; }
    const CsC_ClassRTTI* GetClassRTTI() const override { return &ms_kRTTI; }
};
