/*
 * Runs select twice, first on a throwaway set on the same connection, so only a read that passed
 * reaches the shown set.
 */
#include "ShownRows.h"

#include "DataSet.h"

void OpenShown(DataSet &shown, const std::function<void(DataSet &)> &select,
               const std::function<void(const DataSet &)> &check)
{
    DataSet trial(shown.Name());
    trial.SetConnectionName(shown.Connection().connectionName());
    select(trial);
    trial.Open();
    if (check)
        check(trial);
    select(shown);
    shown.Open();
}
