#include "MaintenanceWindows.h"

#include "WindowRegistry.h"

void RegisterMaintenanceWindows()
{
}
