/*
 * Gives the window registry one factory per payment window: Tag 55 builds TFrmPembayaranSiswa and
 * Tag 56 builds TFrmKoreksi.
 */
#include "PaymentWindows.h"

#include "UKoreksi.h"
#include "UPembayaranSiswa.h"
#include "WindowRegistry.h"

void RegisterPaymentWindows()
{
    RegisterWindow(55, [](QWidget *parent) -> QDialog * { return new TFrmPembayaranSiswa(parent); });
    RegisterWindow(56, [](QWidget *parent) -> QDialog * { return new TFrmKoreksi(parent); });
}
