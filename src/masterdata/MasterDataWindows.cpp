/*
 * Registers seven master-data dialogs with RegisterWindow, each under its own numeric tag. Each
 * factory lambda builds a new dialog of that kind on the parent it is handed, so a window is
 * created only when its tag is asked for.
 */
#include "MasterDataWindows.h"

#include "UBank.h"
#include "UImportSiswa.h"
#include "UJenisPembayaran.h"
#include "UKelas.h"
#include "UPeriode.h"
#include "USiswa.h"
#include "WindowRegistry.h"
#include "identitas.h"

void RegisterMasterDataWindows()
{
    RegisterWindow(31, [](QWidget *parent) -> QDialog * { return new TFrmIdentitas(parent); });
    RegisterWindow(41, [](QWidget *parent) -> QDialog * { return new TFrmPeriode(parent); });
    RegisterWindow(42, [](QWidget *parent) -> QDialog * { return new TFrmKelas(parent); });
    RegisterWindow(43, [](QWidget *parent) -> QDialog * { return new TFrmSiswa(parent); });
    RegisterWindow(44, [](QWidget *parent) -> QDialog * { return new TFrmImportSiswa(parent); });
    RegisterWindow(52, [](QWidget *parent) -> QDialog * { return new TFrmBank(parent); });
    RegisterWindow(53, [](QWidget *parent) -> QDialog * { return new TFrmJenisPembayaran(parent); });
}
