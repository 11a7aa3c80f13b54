/*
 * Registers the billing process window under menu Tag 54.
 */
#include "BillingWindows.h"

#include "UBilling.h"
#include "WindowRegistry.h"

void RegisterBillingWindows()
{
    RegisterWindow(54, [](QWidget *parent) -> QDialog * { return new TFrmBilling(parent); });
}
