#include "PaymentWindows.h"

#include "UPembayaranSiswa.h"
#include "WindowRegistry.h"

void RegisterPaymentWindows()
{
    RegisterWindow(55, [](QWidget *parent) -> QDialog * { return new TFrmPembayaranSiswa(parent); });
}
