#include "Password.h"
#include "UDM.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The program's command line: creating databases.
class TestApp : public QObject
{
    Q_OBJECT

private:
    static int Create(const QStringList &arguments, const QByteArray &password = QByteArray(), QString *output = nullptr)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DORVANA_ADMIN_PASSWORD"));
        if (!password.isNull())
            environment.insert(QStringLiteral("DORVANA_ADMIN_PASSWORD"), QString::fromUtf8(password));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(DORVANA_PROGRAM), arguments);
        process.closeWriteChannel();
        process.waitForFinished(60000);
        if (output)
            *output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        return process.exitCode();
    }

    static int Count(TDM &dm, const QString &sql)
    {
        QSqlQuery query(dm.Koneksi());
        query.exec(sql);
        return query.next() ? query.value(0).toInt() : -1;
    }

private slots:
    void createsAnEmptyDatabaseWithThePasswordFromTheEnvironment()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sekolah/baru.db"));
        QCOMPARE(Create({QStringLiteral("--create-database"), path}, "Rahasia-2026"), 0);
        TDM dm;
        QVERIFY(dm.ConnectDatabase(path));
        QCOMPARE(Count(dm, QStringLiteral("SELECT COUNT(*) FROM tblsiswa")), 0);
        QCOMPARE(Count(dm, QStringLiteral("SELECT COUNT(*) FROM tblmenu WHERE dgroup='Administrator' AND flag=true")), 32);
        dm.LoginUser = QStringLiteral("admin");
        dm.LoginPassword = QStringLiteral("Rahasia-2026");
        QVERIFY(dm.CheckLogin());
        dm.LoginPassword = QStringLiteral("admin");
        QVERIFY(!dm.CheckLogin());
    }

    void demoDatabaseHoldsASchoolYear()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DEMODorvana.db"));
        QCOMPARE(Create({QStringLiteral("--create-database"), path, QStringLiteral("--demo")}), 0);
        TDM dm;
        QVERIFY(dm.ConnectDatabase(path));
        QCOMPARE(Count(dm, QStringLiteral("SELECT COUNT(*) FROM tbltahunajaran WHERE aktif=true AND semester='GANJIL'")), 1);
        QCOMPARE(Count(dm, QStringLiteral("SELECT COUNT(DISTINCT tingkat) FROM tblkelas")), 3);
        QVERIFY(Count(dm, QStringLiteral("SELECT COUNT(*) FROM Qmutasi")) >= 30);
        QCOMPARE(Count(dm, QStringLiteral("SELECT COUNT(DISTINCT JenisPembayaran) FROM tblJenisPembayaran")), 3);
        QCOMPARE(Count(dm, QStringLiteral("SELECT COUNT(*) FROM tblBank")), 2);
        QVERIFY(Count(dm, QStringLiteral("SELECT COUNT(*) FROM Qbilling WHERE StatusBilling='LUNAS'")) > 0);
        QVERIFY(Count(dm, QStringLiteral("SELECT COUNT(*) FROM Qbilling WHERE StatusBilling='BELUM LUNAS'")) > 0);
        QCOMPARE(Count(dm, QStringLiteral("SELECT COUNT(*) FROM tblidentitas WHERE length(logo1) > 0")), 1);
        dm.LoginUser = QStringLiteral("admin");
        dm.LoginPassword = QStringLiteral("admin");
        QVERIFY(dm.CheckLogin());
    }

    void refusesAnExistingFileAndLeavesIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ada.db"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("catatan penting");
        file.close();
        QString output;
        QCOMPARE(Create({QStringLiteral("--create-database"), path}, "x", &output), 1);
        QVERIFY(output.contains(QStringLiteral("sudah ada")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("catatan penting"));
    }

    void refusesAnEmptyPassword()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kosong.db"));
        QCOMPARE(Create({QStringLiteral("--create-database"), path}, ""), 1);
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TestApp)
#include "tst_app.moc"
