#pragma once

// Registers the bill windows with the main window, by their menu Tags.
void RegisterBillingWindows();
