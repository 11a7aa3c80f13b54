/*
 * Registers, against three menu Tags, factories that create the backup, restore and test printer
 * dialogs, each under the parent it is given.
 */
#include "MaintenanceWindows.h"

#include "Frm_Backup.h"
#include "UTestPrint.h"
#include "U_RestoreDatabase.h"
#include "WindowRegistry.h"

void RegisterMaintenanceWindows()
{
    RegisterWindow(22, [](QWidget *parent) { return new TFrmBackup(parent); });
    RegisterWindow(23, [](QWidget *parent) { return new TFrmRestoreDatabase(parent); });
    RegisterWindow(51, [](QWidget *parent) { return new TFrmTestPrint(parent); });
}
