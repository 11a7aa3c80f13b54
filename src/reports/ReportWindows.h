#pragma once

// Makes the report windows known to the main window by their menu Tags.
void RegisterReportWindows();
