// One cashier desk of the key race: inserts banks named PREFIX1..PREFIXn into the
// database at LOCATION as fast as it can. Exit code 0 only when every row went in.
//   key-race LOCATION PREFIX COUNT

#include "DataSet.h"
#include "UDM.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    TDM dm;
    if (!dm.ConnectDatabase(args.at(1))) {
        QTextStream(stderr) << dm.ConnectionFailure() << Qt::endl;
        return 1;
    }
    try {
        for (int i = 1; i <= args.at(3).toInt(); ++i) {
            DataSet &insert = dm.Ainsert;
            insert.SetSQL(QStringLiteral("INSERT INTO tblBank (idBank, NamaBank) VALUES (:id, :nama)"));
            insert.ParamByName(QStringLiteral("nama"), args.at(2) + QString::number(i));
            ExecInsertWithNewKey(insert, QStringLiteral("id"), QStringLiteral("tblBank"), QStringLiteral("idBank"));
        }
    } catch (const DatabaseError &e) {
        QTextStream(stderr) << e.what() << Qt::endl;
        return 1;
    }
    return 0;
}
