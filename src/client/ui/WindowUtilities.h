#pragma once
// Small helpers the windows and contents of every library above this one share: releasing an owned
// object held in a pointer slot, and turning a screen point into design coordinates.

#include "client/ui/UITypes.h"

// Deletes the slot's object (through its virtual destructor when it has one) and empties the slot; an
// empty slot is left alone, so a second call does nothing.
template <class T> void SafeDeletePtr(T*& pSlot)
{
    if (pSlot == nullptr)
        return;
    delete pSlot;
    pSlot = nullptr;
}

// (x / factor, y / factor), each truncated toward zero: (-7, 9) by 2 is (-3, 4).
CsPoint ScalePoint(CsPoint kPoint, float fFactor);
