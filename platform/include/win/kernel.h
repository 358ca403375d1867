// Kernel services: pausing the thread, the program's module handle, the last error, and the
// entry function that the process start-up code calls.
#pragma once

#include "win/types.h"

// Error codes left by failing calls, read with GetLastError.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;  // GetModuleHandleA: no module of that name
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;  // no icon or pointer of that name
constexpr DWORD ERROR_NOT_ENOUGH_QUOTA = 1816;         // the thread's queue is full
constexpr DWORD ERROR_DEVICE_NOT_AVAILABLE = 4319;

// Pauses the calling thread for the given number of milliseconds.
void WINAPI Sleep(DWORD milliseconds);

// The handle of the program's own module for a null name; null for any other name.
HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName);

// The code left by the calling thread's last failing call.
DWORD WINAPI GetLastError();
void WINAPI SetLastError(DWORD code);

// Not a service of the original platform: the stand-in's one-line text on why the last failing
// call failed (a device's own reason where it gave one). Empty when nothing failed.
LPCSTR LastErrorText();

// The program's entry function, defined by the program and called once by the start-up code.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCmd);
