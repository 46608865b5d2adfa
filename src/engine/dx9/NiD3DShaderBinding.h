#pragma once
// Binds the shader system's process-wide parts to the renderer that starts and unbinds them when it
// ends: the pass, stage and render-state list classes, every live shader program, and the render-
// state manager's defaults, the program creators, and the program factory (made by Attach if there is
// none, deleted by Detach).
//
// Attach runs in the renderer's initialisation once its render-state manager exists; Detach in its
// destruction, before the device is released, so that nothing the classes hold keeps the device.

class NiDX9Renderer;

class NiD3DShaderBinding
{
public:
    static void Attach(NiDX9Renderer* renderer);
    static void Detach();
    static NiDX9Renderer* GetAttachedRenderer();
};
