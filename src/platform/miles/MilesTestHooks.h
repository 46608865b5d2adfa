#pragma once
// Hooks for tests of the sound layer and of code above it. Not for the game.
//
// The call log records every AIL_ call while it is on, in order, as one line per call:
//   AIL_quick_startup(1, 0, 44100, 16, 16)
// Numbers print as written (floats with %g), texts in double quotes, handles as "#N" (N counts the
// handles of one process from 1) or "0" when empty, out addresses as "&" or "0" when null.

#include "platform/miles/Miles.h"

#include <cstdint>
#include <string>
#include <vector>

struct IDirectSoundBuffer;
struct IDirectSound3DBuffer;
struct IDirectSound3DListener;

namespace MilesTestHooks {

void SetCallLogEnabled(bool enabled);  // also clears the log
const std::vector<std::string>& GetCallLog();
void ClearCallLog();
// The calls of the log whose function name is `name`, argument lists included.
std::vector<std::string> FindCalls(const std::string& name);

// While set, AIL_quick_startup fails as when DirectSound cannot be created.
void SetFailStartup(bool fail);

// DirectSound's own objects behind a handle (null when there is none), to read back what reached it.
IDirectSoundBuffer* GetSampleBuffer(HSAMPLE sample);
IDirectSound3DBuffer* GetSample3DBuffer(HSAMPLE sample);  // mono data only
IDirectSound3DListener* GetListener(HDIGDRIVER driver);

// Bytes of sound the sample has played since its last start (or seek), counting every pass of its loop count
// and not the silence after the last one.
uint64_t GetBytesPlayed(HSAMPLE sample);
// Whether the driver's feeding thread runs, and how many sound files are open for streams.
bool IsFeederRunning(HDIGDRIVER driver);
int GetOpenStreamFileCount();

}  // namespace MilesTestHooks
