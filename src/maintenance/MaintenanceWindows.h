#pragma once

// Registers the maintenance windows with the main window, by their menu Tags.
void RegisterMaintenanceWindows();
