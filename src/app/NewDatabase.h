#pragma once

#include <QString>

// --create-database PATH [--demo]: checks the path and the first user's password, then
// writes the database beside PATH under a temporary name and gives it PATH only when it
// is complete. Returns the exit code; messages go to stdout and stderr.
// PATH may also be a server database "postgresql://user@host:port/name", which must hold no tables.
int CreateDatabaseCommand(int &argc, char **argv, const QString &path, bool demo);

// --copy-database FROM TO: copies a whole database into a new one (a file that does not
// exist yet, or an empty server database), checking rows and money on both sides.
int CopyDatabaseCommand(int &argc, char **argv, const QString &from, const QString &to);
