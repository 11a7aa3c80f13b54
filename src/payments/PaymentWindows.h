#pragma once

// Registers the payment windows with the main window, by their menu Tags.
void RegisterPaymentWindows();
