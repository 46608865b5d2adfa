#pragma once
// Small services the whole engine uses: the engine clock, bounded formatting and the message hook
// through which engine code and the application report fatal problems.

#include <cstdarg>
#include <cstddef>

#if defined(__MINGW_PRINTF_FORMAT)
#define NI_PRINTF_FORMAT(fmt, args) __attribute__((format(__MINGW_PRINTF_FORMAT, fmt, args)))
#else
#define NI_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#endif

// Seconds since the first call. The first call is not guarded: make it on the main thread during
// start-up (EngineStartup does).
float EngineClockSeconds();

// Formats into `buffer`, never beyond `size` bytes, always terminated. Returns the characters
// written, or -1 when the text was cut. Size 0 writes nothing and returns 0.
int SafeFormat(char* buffer, size_t size, const char* format, ...) NI_PRINTF_FORMAT(3, 4);
int SafeFormatV(char* buffer, size_t size, const char* format, va_list args) NI_PRINTF_FORMAT(3, 0);

// Reports a problem to the user or the application: (text, caption, context) -> int.
// The default shows a topmost OK box through SystemMessageBoxA and returns 0.
using EngineMessageHookFn = int (*)(const char* text, const char* caption, void* context);
extern EngineMessageHookFn EngineMessageHook;

// Installs a hook (null restores the default) and returns the previous one.
// Install during start-up, before other threads run.
EngineMessageHookFn SetEngineMessageHook(EngineMessageHookFn hook);
int EngineDefaultMessageHook(const char* text, const char* caption, void* context);
