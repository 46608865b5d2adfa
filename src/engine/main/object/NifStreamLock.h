#pragma once
// The one lock, shared by every NifStream, held while a stream drops the references it holds (the
// previous load's top objects and strings, the object and link lists at the end of a load, and in
// its destructor). Re-entrant for its owner.

#include "engine/system/NiCriticalSection.h"

NiCriticalSection& NifStreamLock();
