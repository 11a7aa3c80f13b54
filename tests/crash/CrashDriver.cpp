// One real action of the program on a database given on the command line, for the
// crash suite to kill part way. It says "begin" on its output just before the
// action starts writing and "end" once it has returned.
//   crash-driver billing   <location> <itemId> <itemName>
//   crash-driver payment   <location> <billId>
//   crash-driver promotion <location> <classId> <yearId> <fromClassId>
//   crash-driver import    <location> <classId> <yearId> <count>
//   crash-driver restore   <location> <backup> <safetyCopy>
//   crash-driver copy      <file> <server>

#include "Admission.h"
#include "BackupRestore.h"
#include "BillingRun.h"
#include "DatabaseCopy.h"
#include "PaymentPosting.h"
#include "PlacementMove.h"
#include "ReceiptRegister.h"
#include "UDM.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <exception>

namespace {

void Say(const char *word)
{
    std::fputs(word, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The active placements with their students, of one class or of every class: the
// fixture holds only those the action works on.
QVector<BillingRun::Placement> ActivePlacements(const Desk &desk, const QString &classId = QString())
{
    LedgerQuery q(desk);
    q.Add(QStringLiteral("SELECT idmutasi, Noinduk FROM tblmutasi WHERE flagaktif = :aktif"));
    if (!classId.isEmpty())
        q.Add(QStringLiteral("AND idkelas = :kelas"));
    q.Add(QStringLiteral("ORDER BY Noinduk"));
    q.ParamByName(QStringLiteral("aktif"), true);
    if (!classId.isEmpty())
        q.ParamByName(QStringLiteral("kelas"), classId);
    q.Open();
    QVector<BillingRun::Placement> placements;
    for (q.First(); !q.Eof(); q.Next())
        placements.append({q.FieldByName(QStringLiteral("idmutasi")).AsString(),
                           q.FieldByName(QStringLiteral("Noinduk")).AsString()});
    return placements;
}

void Billing(const Desk &desk, const QStringList &args)
{
    const BillOrder order{args.at(0), args.at(1), Bills::Kind::OneOff,        std::nullopt,
                          150000,     0,          QStringLiteral("2026/2027")};
    const auto placements = ActivePlacements(desk);
    Say("begin");
    BillingRun(desk, order).Run(placements, [](int) {});
}

// A cashier's receipt: the receipt opened, the whole month of the bill paid at once, the receipt closed.
void Payment(const Desk &desk, const QStringList &args)
{
    const QString billId = args.at(0);
    const auto month = PaymentPosting::MonthOf(desk, billId, Bills::Status::Open);
    Money total = 0;
    for (const auto &bill : month)
        total = AddMoney(total, bill.owed);
    Say("begin");
    const QString receipt = ReceiptRegister::Open(desk);
    const auto result =
        PaymentPosting(desk, receipt, Bills::Text(Bills::Channel::Cash)).PayMonth(billId, 0, month.size(), total);
    if (result != PaymentPosting::Result::Done)
        throw std::runtime_error("the month was not paid");
    ReceiptRegister::Close(desk, receipt);
}

// Every student still in the class moves up, one transaction each, as the promotion window runs it.
void Promotion(const Desk &desk, const QStringList &args)
{
    const auto placements = ActivePlacements(desk, args.at(2));
    PlacementMove move(desk, PlacementMove::Kind::Promotion, args.at(0), args.at(1));
    Say("begin");
    for (const auto &placement : placements) {
        if (move.Move(placement.idMutasi, placement.noInduk) != PlacementMove::Result::Moved)
            throw std::runtime_error("a student was not moved");
    }
}

// A workbook's students admitted in one transaction, as the import window does.
void Import(const Desk &desk, const QStringList &args)
{
    const int count = args.at(2).toInt();
    Say("begin");
    TransactionGuard transaction(desk.Database());
    for (int i = 0; i < count; ++i) {
        Admission::Student student;
        student.noInduk = QStringLiteral("9%1").arg(i, 5, 10, QLatin1Char('0'));
        student.nama = QStringLiteral("Siswa Impor %1").arg(i);
        student.jenisKelamin = QStringLiteral("P");
        student.imported = true;
        Admission::Admit(desk, student, args.at(0), args.at(1));
    }
    transaction.Commit();
}

void Restore(TDM &dm, const QString &location, const QStringList &args)
{
    Say("begin");
    BackupRestore::RestoreCandidate candidate(args.at(0), QFileInfo(args.at(1)).absolutePath());
    if (!candidate.Refusal().isEmpty())
        throw std::runtime_error(candidate.Refusal().toStdString());
    BackupRestore::Restore(dm, location, candidate, args.at(1));
}

int Run(const QStringList &args)
{
    const QString action = args.value(0);
    const QString location = args.value(1);
    const QStringList rest = args.mid(2);
    if (action == QLatin1String("copy")) {
        Say("begin");
        DatabaseCopy::Copy(location, rest.at(0));
        return 0;
    }
    TDM dm;
    DM = &dm;
    if (!dm.ConnectDatabase(location))
        throw std::runtime_error(dm.ConnectionFailure().toStdString());
    dm.LoginUser = QStringLiteral("kasir");
    dm.LoginFullName = QStringLiteral("Kasir Satu");
    const Desk desk = Desk::Of(dm);
    if (action == QLatin1String("billing"))
        Billing(desk, rest);
    else if (action == QLatin1String("payment"))
        Payment(desk, rest);
    else if (action == QLatin1String("promotion"))
        Promotion(desk, rest);
    else if (action == QLatin1String("import"))
        Import(desk, rest);
    else if (action == QLatin1String("restore"))
        Restore(dm, location, rest);
    else
        throw std::runtime_error("unknown action");
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        Run(app.arguments().mid(1));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    Say("end");
    return 0;
}
