#pragma once

#include <QString>

// --create-database PATH [--demo]: checks the path and the first user's password, then
// writes the database beside PATH under a temporary name and gives it PATH only when it
// is complete. Returns the exit code; messages go to stdout and stderr.
int CreateDatabaseCommand(int &argc, char **argv, const QString &path, bool demo);
