#pragma once

#include <QDialog>

#include <functional>

// Which window a menu item opens, by the item's Tag. Each subsystem registers
// its windows at start-up, so the main window opens them without knowing them.
using WindowFactory = std::function<QDialog *(QWidget *parent)>;

void RegisterWindow(int tag, WindowFactory factory);
bool HasWindow(int tag);
// A new window for the tag, or nullptr when none is registered.
QDialog *CreateWindow(int tag, QWidget *parent);
