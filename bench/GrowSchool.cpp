// grow-school LOCATION [STUDENTS] [YEARS]: a new database of this program at LOCATION
// (a new .db path, or the URL of an empty server database) holding a school's history.

#include "BigSchool.h"
#include "DatabaseError.h"
#include "DatabaseLocation.h"
#include "Dialect.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace {

// Connection name shared by DatabaseLocation::Prepare and by the QSqlDatabase::removeDatabase call
// in main, which runs after Grow has returned and its handle has gone out of scope.
const QString Connection = QStringLiteral("grow-school");

// Builds its SQL from the table name as given, so it is only called with the fixed names in Grow;
// COUNT(*) yields one row, so a failed exec or next throws DatabaseError.
qint64 CountOf(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !query.next())
        throw DatabaseError(query.lastError().text());
    return query.value(0).toLongLong();
}

void Grow(const QString &location, int students, int years, QTextStream &out)
{
    // Creates the database first, then opens it and starts the session; the admin account made
    // here is the login printed at the end.
    Schema::CreateDatabase(location,
                           {QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("Administrator")});
    QSqlDatabase db = DatabaseLocation::Prepare(Connection, location, 5000);
    if (!db.open())
        throw DatabaseError(db.lastError().text());
    // An invalid QSqlError means the session started without error.
    const QSqlError session = Dialect::StartSession(db, 5000);
    if (session.isValid())
        throw DatabaseError(session.text());
    // The timer covers only BigSchool::Grow, not the creation before it or the counts after it.
    QElapsedTimer clock;
    clock.start();
    BigSchool::Grow(db, students, years, 1);
    out << QStringLiteral("grown in %1 ms\n").arg(clock.elapsed());
    // arg(table, -10) pads the name on the right to ten characters, so "tblmutasi" prints as
    // "tblmutasi : " and the counts line up.
    for (const QString &table : {QStringLiteral("tblsiswa"), QStringLiteral("tblmutasi"), QStringLiteral("tblbilling"),
                                 QStringLiteral("tblfaktur")})
        out << QStringLiteral("%1: %2\n").arg(table, -10).arg(CountOf(db, table));
    // A bill counts as paid when its FakturBayar is set.
    QSqlQuery paid(db);
    paid.prepare(QStringLiteral("SELECT COUNT(*) FROM tblbilling WHERE FakturBayar IS NOT NULL"));
    if (!paid.exec() || !paid.next())
        throw DatabaseError(paid.lastError().text());
    out << QStringLiteral("paid bills: %1\n").arg(paid.value(0).toLongLong());
    out << QStringLiteral("login: admin / admin\n");
    db.close();
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The first argument is the program itself, so two to four entries mean LOCATION plus at most
    // STUDENTS and YEARS.
    if (args.size() < 2 || args.size() > 4) {
        err << "usage: grow-school LOCATION [STUDENTS] [YEARS]\n";
        return 2;
    }
    // toInt gives 0 for text that is not a number, so "abc" becomes 0 and the check below exits
    // with 2.
    const int students = args.size() > 2 ? args.at(2).toInt() : 5000;
    const int years = args.size() > 3 ? args.at(3).toInt() : 10;
    if (students < 1 || years < 1) {
        err << "STUDENTS and YEARS must be positive numbers\n";
        return 2;
    }
    // Exit codes: 2 for bad arguments, 1 for a database error, 0 for success.
    int status = 0;
    try {
        Grow(args.at(1), students, years, out);
    } catch (const DatabaseError &e) {
        err << e.Message() << '\n';
        status = 1;
    }
    QSqlDatabase::removeDatabase(Connection);
    return status;
}
