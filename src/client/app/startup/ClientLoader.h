#pragma once
// The character loader in the client's life: made in the global initialisation, asked once for the
// start-up table load (a file-table request the "LoadChar" thread serves through the loader's host,
// LoaderHostApp, while this thread polls the answer every 100 ms), and ended in the global teardown.

#include <cstdint>

// Creates the loader (once; a loader already started stays).
void StartCharacterLoader();
// Pushes the one file-table request and waits for its answer: CTableLoadResult::LOADED or FAILED
// (FAILED also when the load thread is gone without answering).
int32_t RunStartUpTableLoad();
// Stops the loader's threads, frees the layer's pools and then the effect table (which the global
// set-up made; objects still queued for deletion hold effect properties that point into it).
void StopCharacterLoader();
