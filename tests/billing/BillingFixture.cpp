/*
 * Builds the data the billing tests work on, through TestWorld: a school with three years, two
 * classes and four payment items, students placed in a class, and bills inserted straight into
 * tblbilling with SQL. BillRows and Listed turn the bill table or a window's grid into lines of
 * text that tests compare as plain lists.
 */
#include "TestBilling.h"

#include "Ids.h"
#include "TestSupport.h"

#include <QAbstractItemModel>
#include <QSqlQuery>
#include <QTableView>

School MakeSchool(TestWorld &world)
{
    School school;
    school.lastYear = world.AddYear(QStringLiteral("2025/2026"), QStringLiteral("GANJIL"));
    // Only this GANJIL row is created as the active year, the row the bill runs work against.
    school.ganjil = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
    school.genap = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GENAP"));
    school.viiA = world.AddClass(QStringLiteral("VII-A"), 7);
    school.viiB = world.AddClass(QStringLiteral("VII-B"), 7);
    school.spp = world.AddItem(QStringLiteral("BULANAN"), QStringLiteral("SPP"));
    school.danaSpp = world.AddItem(QStringLiteral("BULANAN"), QStringLiteral("DANA SPP"));
    school.seragam = world.AddItem(QStringLiteral("INSIDENTIL"), QStringLiteral("SERAGAM"));
    school.gedung = world.AddItem(QStringLiteral("ANGSURAN"), QStringLiteral("GEDUNG"));
    return school;
}

QString AddStudentIn(TestWorld &world, const QString &noInduk, const QString &name, const QString &classId,
                     const QString &yearId)
{
    // The student comes first, since the placement refers to the student's number.
    world.AddStudent(noInduk, name);
    return world.AddPlacement(noInduk, classId, yearId);
}

QString AddBillRow(TestWorld &world, const BillRow &bill)
{
    const QString id = Ids::NewId();
    // Every bill gets the amount 150000 and the same fixed billing date; only the fields of
    // BillRow vary from one bill to the next.
    world.Exec(QStringLiteral("INSERT INTO tblbilling (idBilling, idJenisPembayaran, idMutasi, NamaBilling,"
                              " KeteranganBilling, BesarPembayaran, jumlahBayar, StatusBilling, tglBilling,"
                              " BillingTahunAjaran) VALUES (?, ?, ?, ?, ?, 150000, ?, ?, '2026-07-13', ?)"),
               {id, bill.item, bill.placement, bill.name, bill.remark, bill.paid, bill.status, bill.year});
    return id;
}

QStringList BillRows(TestWorld &world)
{
    QSqlQuery q(world.Dm().Koneksi());
    // The inner join supplies the student number and drops any bill without a matching placement;
    // the ordering keeps the list stable, so tests can compare it as a whole.
    q.exec(QStringLiteral("SELECT m.Noinduk, b.NamaBilling, b.KeteranganBilling, b.BesarPembayaran, b.LamaAngsuran,"
                          " b.StatusBilling, b.tglBilling, b.BillingTahunAjaran FROM tblbilling b"
                          " JOIN tblmutasi m ON m.idmutasi = b.idMutasi"
                          " ORDER BY m.Noinduk, b.BillingTahunAjaran, b.KeteranganBilling"));
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        // Eight columns, with NULL shown as "-" so an unset LamaAngsuran still fills its place and
        // the words stay aligned.
        for (int i = 0; i < 8; ++i) {
            const QVariant value = q.value(i);
            // Column 6 is the billing date, passed through Field so it prints as an ISO date
            // whatever form the database returns it in.
            cells.append(value.isNull() ? QStringLiteral("-")
                         : i == 6       ? Field(value).AsDate().toString(Qt::ISODate)
                                        : value.toString());
        }
        rows.append(cells.join(QLatin1Char(' ')));
    }
    return rows;
}

QStringList Listed(QWidget *window, const QString &grid, int column)
{
    // The grid is found by its object name; its texts are read in model order, one per row of the
    // given column.
    const QAbstractItemModel *model = window->findChild<QTableView *>(grid)->model();
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    return texts;
}
