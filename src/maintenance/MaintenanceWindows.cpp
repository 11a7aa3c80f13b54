#include "MaintenanceWindows.h"

#include "UTestPrint.h"
#include "WindowRegistry.h"

void RegisterMaintenanceWindows()
{
    RegisterWindow(51, [](QWidget *parent) { return new TFrmTestPrint(parent); });
}
