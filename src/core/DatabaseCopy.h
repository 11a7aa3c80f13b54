#pragma once

#include <QString>

// Moves a school's whole database between a file and a server (or file to file,
// server to server), so that a school that began on one desk can grow.
namespace DatabaseCopy {

// Copies every row of the database at from into a new database at to (which must
// not exist, or be an empty server database), in one transaction on the target,
// and checks before committing that every table holds as many rows, and the bills
// the same sums of money, as the source. Throws DatabaseError with the reason;
// the target is then left as it was. The source is read inside one read-only
// transaction, so a database in use is copied as it stood at one moment.
void Copy(const QString &from, const QString &to);

// Replaces every row of the server database at to (a database of this program in
// the current version) by the rows of the database at from, in one transaction on
// the server, checked as Copy checks. Throws DatabaseError; the server is then left as it was.
void ReplaceServerContents(const QString &from, const QString &to);

}
