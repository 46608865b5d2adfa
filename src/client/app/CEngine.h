#pragma once
// The game's front to the scene-graph engine and the Direct3D 9 renderer (one instance, g_pEngine).
// Here: starting and stopping the engine for the whole process.

#include "engine/system/NiMemObject.h"

class CEngine : public NiMemObject
{
public:
    CEngine() = default;
    virtual ~CEngine() = default;

    CEngine(const CEngine&) = delete;
    CEngine& operator=(const CEngine&) = delete;

    // Starts the engine once, before anything else touches it: the core library's start-up installed,
    // the memory-tracking allocator over a standard allocator (the engine's own default when the tracker
    // cannot be made), every registered library started, the full image loader installed, default
    // mipmapping and renderer data on load switched on.
    static void StartEngine();
    // Stops the engine (the last step of teardown) and frees the allocator StartEngine made.
    static void ShutdownEngine();
};

extern CEngine* g_pEngine;
