// Windows and messages: window classes, windows, the window procedure's default handling,
// painting, and the calling thread's message queue.
#pragma once

#include "win/types.h"

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASSEXA {
  UINT cbSize;  // must be sizeof(WNDCLASSEXA)
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;

// Window styles and extended styles.
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_EX_TOPMOST = 0x00000008u;

// Message numbers.
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;

// PeekMessageA options.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Show states handed to the entry function.
constexpr int SW_SHOWDEFAULT = 10;

// Registers a window class; the class atom, or 0 when the record is refused.
ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc);

// Creates a top-level window (parent null) of a registered class; WM_CREATE reaches its procedure
// before this returns.
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param);

// Destroys a window; WM_DESTROY reaches its procedure during the call. The handle is then invalid.
BOOL WINAPI DestroyWindow(HWND window);

// Default handling of a message; WM_CLOSE destroys the window.
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Takes (PM_REMOVE) or looks at the next message of the thread's queue; never waits. The window
// must be null and the range 0, 0: the whole queue. Non-zero when a message was found.
BOOL WINAPI PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMsg);

// Turns key messages into character messages; non-zero when it posted one. The device posts no
// key messages, so there is never one to post.
BOOL WINAPI TranslateMessage(const MSG* msg);

// Runs the window procedure of the message's window; its result.
LRESULT WINAPI DispatchMessageA(const MSG* msg);

// Queues a message for a window and returns at once; zero when the window does not exist.
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Asks for WM_QUIT with the given code once nothing else waits in the queue.
void WINAPI PostQuitMessage(int exitCode);

// Begins painting a window: the window counts as painted from here on.
HDC WINAPI BeginPaint(HWND window, PAINTSTRUCT* paint);

// Ends the painting begun by BeginPaint.
BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint);
