#pragma once

// Registers the master-data windows with the main window, by their menu Tags.
void RegisterMasterDataWindows();
