#pragma once
// The pauses of the patch sequence and its worker. The defaults are the launcher's own (the retry pause
// comes from the settings file, NetworkSettings.h); tests shorten them so that a whole sequence of
// patches runs in a fraction of a second.

#include <cstdint>

struct sPATCH_TIMING {
    uint32_t uiWorkerIdleMs = 100;  // the worker's pause while no request may be taken
    uint32_t uiUnzipDelayMs = 200;  // before the worker opens a downloaded archive
    uint32_t uiStepPauseMs = 200;   // the dialog's pause between steps (old archive deleted, unzip or pack done)
    uint32_t uiStopPauseMs = 100;   // before the dialog stops the worker
    uint32_t uiRetryPauseMs = 3000; // before a failed patch is tried again (0: at once); a short network
                                    // blip must not use up the attempts
};
