#pragma once

// Registers the class placement windows with the main window, by their menu Tags.
void RegisterPlacementWindows();
