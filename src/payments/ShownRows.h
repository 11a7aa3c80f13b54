#pragma once

#include <functional>

class DataSet;

// Opens the data set a grid shows with the statement select writes into it, but
// only after the same statement was read on a data set of its own and check (when
// given) accepted those rows: a failed read, or rows check throws on, leave the
// grid showing what it showed.
void OpenShown(DataSet &shown, const std::function<void(DataSet &)> &select,
               const std::function<void(const DataSet &)> &check = {});
