#pragma once
// The benchmarks of the animation library, run one after the other by AnimationBenchMain.cpp on a
// started engine whose allocator is the tracking allocator passed in.

class NiTrackingAllocator;

int RunKeyLookupBench();
int RunKfmActorBench(NiTrackingAllocator& tracker);
