/*
 * Registers each menu Tag with a factory that builds its window under the given parent: 21
 * database connection, 32 groups, 33 users, 71 about.
 */
#include "CoreWindows.h"

#include "Frm_KoneksiDB.h"
#include "UAbout.h"
#include "UGroup.h"
#include "UUser.h"
#include "WindowRegistry.h"

void RegisterCoreWindows()
{
    RegisterWindow(21, [](QWidget *parent) { return new TFrmKoneksiDB(parent); });
    RegisterWindow(32, [](QWidget *parent) { return new TFrmGroup(parent); });
    RegisterWindow(33, [](QWidget *parent) { return new TFrmUser(parent); });
    RegisterWindow(71, [](QWidget *parent) { return new TFrmAbout(parent); });
}
