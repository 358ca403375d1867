// Stock objects and screen metrics: the stock icon, pointer and brush, and the screen's size.
#pragma once

#include "win/types.h"

#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDC_ARROW MAKEINTRESOURCEA(32512)

constexpr int BLACK_BRUSH = 4;
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

// A stock icon when instance is null and name is a stock resource number; null otherwise.
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name);

// A stock pointer when instance is null and name is a stock resource number; null otherwise.
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);

// A stock brush, pen or font by number; null for an unknown number.
HGDIOBJ WINAPI GetStockObject(int object);

// The screen's width (SM_CXSCREEN) or height (SM_CYSCREEN) in pixels; 0 for other indices.
int WINAPI GetSystemMetrics(int index);
