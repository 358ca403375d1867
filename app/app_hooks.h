// The application hooks around the main loop.
#pragma once

// Runs once, after the display is open and before the first pass of the main loop.
void AppInit();

// Runs once, after the display has been closed, as the last step before WinMain returns.
void AppShutdown();
