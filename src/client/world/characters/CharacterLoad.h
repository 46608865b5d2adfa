#pragma once
// The model load requests of the character manager and its classes: one request of a kind for an object,
// with the object's creation record, handed to the character loader (dropped when there is none).

#include "client/object/CsC_AvObject.h"

#include <cstdint>


// The model file of a model id; empty for an id the model table lacks (the loader's dummy then applies),
// which the critical log names once per id. Main thread only.
const char* CharacterModelPath(uint32_t nModelID);
// Queues a request of the kind for the file, with the sequence model id of the request (0: the model's
// own).
void QueueCharacterLoad(CsC_AvObject* pObject, int32_t nKind, const char* szPath, uint32_t nSeqModelID = 0);
// The world's character geometry option: the standard one (2 while character shaders are on, else 0) or
// the alternative one (3, else 0).
uint32_t CharacterGeomOption(bool bAlternative);
// The creation record of a character: the two load-flag words and the standard geometry option.
CsC_AvObject::sCREATE_INFO CharacterCreateInfo(uint32_t dwPropFlags, uint32_t dwLoadOption);
