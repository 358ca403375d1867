#include "app_hooks.h"

// Nothing to set up or take down beyond what WinMain does itself; the hooks mark where such work
// would go.
void AppInit() {}

void AppShutdown() {}
