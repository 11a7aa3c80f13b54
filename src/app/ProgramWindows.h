#pragma once

#include "BillingWindows.h"
#include "CoreWindows.h"
#include "MaintenanceWindows.h"
#include "MasterDataWindows.h"
#include "PaymentWindows.h"
#include "PlacementWindows.h"
#include "ReportWindows.h"

// Makes every window of the program known to the main window by its menu Tag; the
// program, the tools that picture it and the check of its texts all see the same set.
inline void RegisterProgramWindows()
{
    RegisterCoreWindows();
    RegisterMasterDataWindows();
    RegisterPlacementWindows();
    RegisterBillingWindows();
    RegisterPaymentWindows();
    RegisterMaintenanceWindows();
    RegisterReportWindows();
}
