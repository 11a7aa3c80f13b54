/*
 * Registers two placement dialog factories, each under its own numeric tag, building the dialog
 * with the given parent.
 */
#include "PlacementWindows.h"

#include "UMutasiSiswa.h"
#include "USiswaNonAktif.h"
#include "WindowRegistry.h"

void RegisterPlacementWindows()
{
    RegisterWindow(45, [](QWidget *parent) -> QDialog * { return new TFrmMutasiSiswa(parent); });
    RegisterWindow(46, [](QWidget *parent) -> QDialog * { return new TFrmMutasiIndividu(parent); });
}
