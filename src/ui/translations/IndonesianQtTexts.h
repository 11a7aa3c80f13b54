#pragma once

// Puts Qt's own texts (standard buttons, file and print dialogs, context menus) into
// Indonesian for the whole application, from the translation built into the program.
// Call once the application object exists; false when the translation cannot be read.
bool InstallIndonesianQtTexts();
