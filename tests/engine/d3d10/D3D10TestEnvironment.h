#pragma once
// What the test environment saw of the library order while the engine started: a probe library
// registered between the Direct3D 9 and the Direct3D 10 library looks at both when the engine starts
// it (and, checked by the environment itself, when the engine shuts it down).

struct ObservedStartUp {
    bool probeRan = false;
    bool dx9Started = false;
    bool d3d10Started = false;
};

const ObservedStartUp& GetObservedStartUp();
