#pragma once

// Makes the report windows known to the main window by their menu Tags.
void RegisterReportWindows();

class QTableView;

#include <functional>

// A table view says nothing of a click when it has no row; the report lists answer
// such a click all the same (with "Data Kosong"), through the handler given.
void CallOnClickOfEmptyGrid(QTableView *grid, std::function<void()> handler);
