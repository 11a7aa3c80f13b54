#pragma once

// Registers the windows of the application core with the main window, by their menu Tags.
void RegisterCoreWindows();
