#include "ReportWindows.h"

#include "ULapPembayaran.h"
#include "ULapSiswa.h"
#include "ULapTunggakan.h"
#include "WindowRegistry.h"

void RegisterReportWindows()
{
    RegisterWindow(61, [](QWidget *parent) -> QDialog * { return new TFrmLapSiswa(parent); });
    RegisterWindow(62, [](QWidget *parent) -> QDialog * { return new TFrmLapPembayaran(parent); });
    RegisterWindow(63, [](QWidget *parent) -> QDialog * { return new TFrmLapTunggakan(parent); });
}
