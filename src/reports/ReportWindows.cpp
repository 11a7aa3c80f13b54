#include "ReportWindows.h"

#include "ULapSiswa.h"
#include "WindowRegistry.h"

void RegisterReportWindows()
{
    RegisterWindow(61, [](QWidget *parent) -> QDialog * { return new TFrmLapSiswa(parent); });
}
