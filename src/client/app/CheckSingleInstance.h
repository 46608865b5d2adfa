#pragma once
// The single-instance check of start-up: other processes that run a module named like this program's
// (exactly, case-sensitive) are counted; a copy under another file name is not found.

// True when start-up may go on. Acts on the nCount-th process found (start-up passes 1): with
// bAskToClose false it shows the already-running box and fails; with it set it offers to end that
// process and every further one (OK ends it, any other answer fails). False without a message when
// this program's module or the process list cannot be read.
bool CheckSingleInstance(int nCount, bool bAskToClose);
