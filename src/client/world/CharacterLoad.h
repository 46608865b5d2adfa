#pragma once
// The model load requests of the character manager and its classes: one request of a kind for an object,
// with the object's creation record, handed to the character loader (dropped when there is none).

#include <cstdint>

class CsC_AvObject;

// The model file of a model id; empty for an id the model table lacks (the loader's dummy then applies).
const char* CharacterModelPath(uint32_t nModelID);
// Queues a request of the kind for the file, with the sequence model id of the request (0: the model's
// own).
void QueueCharacterLoad(CsC_AvObject* pObject, int32_t nKind, const char* szPath, uint32_t nSeqModelID = 0);
