#pragma once

#include <QString>

class DataSet;

// What the arrears list, its reports and the reminder letters read of a bill.
namespace Arrears {

// The bill view's columns and "Tunggakan", what is still owed on the bill (never
// below 0); the templates print that column and sum it.
QString Columns();

// Writes every listed bill credited beyond its amount to the log (it is listed as owing 0).
void LogOvercredited(const DataSet &list);

}  // namespace Arrears
