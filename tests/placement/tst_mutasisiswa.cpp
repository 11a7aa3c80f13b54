/*
 * Drives the class-placement window TFrmMutasiSiswa through its three outcomes against a TestWorld
 * database: promotion (RBNaik), kept back (RBTidak) and graduation (RBAlumni). It then checks the
 * rows left in tblmutasi. Each test builds a school with MakeSchool and AddStudentIn and shows the
 * window. A Driver moves students from the source grid grData into the picked grid DBGrid1 and
 * presses BtnProses, and the test compares the dialogs FakeDialogs recorded and the Placements
 * rows. Picks are stored in the database as flagKelas = false, so a second window opened under
 * AtDesk, or a second process running RunOtherDesk, sees and competes for the same picks. The
 * tests also check that picks are released, that stale lists and concurrent desks move each
 * student once, and that a failing write stops the run with the rest still picked.
 */
#include "TestPlacement.h"

#include "Driver.h"
#include "OtherDesk.h"
#include "PlacementWindows.h"
#include "TestSupport.h"
#include "UMutasiSiswa.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// Expected dialog texts, written with the kind prefix that ShownWithKinds puts before each
// recorded dialog. SecondMove is the refusal for a student who already has a placement in the
// active year. The student's name and number are appended after it.
const QString SecondMove = QStringLiteral(
    "message: Dalam Satu Tahun Ajaran Tidak Bisa Naik Kelas 2 Kali, Aktifkan Tahun Ajaran Selanjutnya !");
// One confirmation per outcome, asked before anything is written: a No leaves the placements
// untouched.
const QString AskPromotion = QStringLiteral("confirm: Apakah Kelas Tujuan dan Tahun Ajaran Sudah Benar ?");
const QString AskKeptBack = QStringLiteral("confirm: Tahun Ajaran Sudah Benar ?");
const QString AskGraduation = QStringLiteral("confirm: Apakah Tahun Ajaran Sudah Benar untuk PROSES ALUMNI ?");
// Shown at the end of a run that got through, also when some students were refused on the way.
const QString PromotionDone = QStringLiteral("message: Proses Naik Kelas Selesai");
const QString KeptBackDone = QStringLiteral("message: Proses TIDAK Naik Berhasil");
const QString GraduationDone = QStringLiteral("message: Proses Alumni Berhasil");

// Last school year, this school year in two semesters, and classes of three levels.
struct School
{
    QString lastYear;
    // This year's GENAP row, used to place a student who joined in the active year, as Citra does.
    QString genap;
    QString viiA;
    QString viiiA;
    QString ixA;
};

// The active row is this year's semester named; "" leaves no year active, and
// "GENAP only" makes this year a GENAP row without its GANJIL row.
School MakeSchool(TestWorld &world, const QString &active = QStringLiteral("GANJIL"))
{
    School school;
    school.lastYear = world.AddYear(QStringLiteral("2025/2026"), QStringLiteral("GANJIL"));
    // "GENAP only" takes this branch. Any other value builds both rows and marks at most one of
    // them active, so "" marks none.
    if (active == QLatin1String("GENAP only")) {
        school.genap = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GENAP"), true);
    } else {
        world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), active == QLatin1String("GANJIL"));
        school.genap =
            world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GENAP"), active == QLatin1String("GENAP"));
    }
    // Three levels. IX-A is the highest, so promotion from it has no target class. VIII-B gives
    // promotion a target other than the default VIII-A.
    school.viiA = world.AddClass(QStringLiteral("VII-A"), 7);
    school.viiiA = world.AddClass(QStringLiteral("VIII-A"), 8);
    world.AddClass(QStringLiteral("VIII-B"), 8);
    school.ixA = world.AddClass(QStringLiteral("IX-A"), 9);
    return school;
}

// Adds the student with one placement. Placements shows it as a "Siswa Baru" row that stays active
// until a run retires it, as Eko's row does.
void AddStudentIn(TestWorld &world, const QString &noInduk, const QString &name, const QString &classId,
                  const QString &yearId)
{
    world.AddStudent(noInduk, name);
    world.AddPlacement(noInduk, classId, yearId);
}

// Every placement as "Noinduk class year semester remark date", then "aktif" or
// "lama" and, while picked, "dipilih"; by student, oldest first.
QStringList Placements(TestWorld &world)
{
    // Joins class and year so rows compare by name rather than by id.
    QSqlQuery q(world.Dm().Koneksi());
    q.exec(
        QStringLiteral("SELECT m.Noinduk, k.kelas, t.TahunAjaran, t.semester, m.KeteranganMutasi, m.tglmutasiKelas,"
                       " m.flagaktif, m.flagKelas FROM tblmutasi m JOIN tblkelas k ON k.idKelas = m.idkelas"
                       " JOIN tbltahunajaran t ON t.idTahunAjaran = m.idtahunajaran ORDER BY m.Noinduk, m.idmutasi"));
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        // The first five columns are taken as text. The date is printed in ISO form and the flags
        // become words, so a row reads like "1001 VII-A <year> GANJIL Siswa Baru <date> lama".
        for (int i = 0; i < 5; ++i)
            cells.append(q.value(i).toString());
        cells.append(Field(q.value(5)).AsDate().toString(Qt::ISODate));
        cells.append(Field(q.value(6)).AsBoolean() ? QStringLiteral("aktif") : QStringLiteral("lama"));
        // A pick is stored as flagKelas = false on the placement row itself, which is why every
        // desk, and these rows, see it.
        if (!Field(q.value(7)).AsBoolean())
            cells.append(QStringLiteral("dipilih"));
        rows.append(cells.join(QLatin1Char(' ')));
    }
    return rows;
}

// Students with more than one active placement.
int Doubled(TestWorld &world)
{
    // Counts the Noinduk groups with two or more active rows. A result of 0 means each student
    // holds at most one active placement, which a half-done or repeated promotion would break.
    return world
        .Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT Noinduk FROM tblmutasi WHERE flagaktif = ?"
                               " GROUP BY Noinduk HAVING COUNT(*) > 1) d"),
                {true})
        .toInt();
}

int PickCount(TestWorld &world)
{
    // Counts picks in the whole database, made by any desk, because a pick is only the flagKelas
    // mark on a placement row.
    return world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblmutasi WHERE flagKelas = ?"), {false}).toInt();
}

// The names a list of the window shows.
QStringList Listed(QWidget *window, FakeDialogs &dialogs, const QString &grid)
{
    // Reads column 1 through a fresh Driver; in both grids of this window that column holds the
    // names.
    return Driver(window, dialogs, grid).GridColumn(1);
}

void Choose(QWidget *window, const QString &option)
{
    // option is the radio button's object name, such as RBAlumni, and it sets the outcome the next
    // BtnProses runs.
    window->findChild<QRadioButton *>(option)->setChecked(true);
}

// Makes DM another desk's data module for as long as it lives.
class AtDesk
{
public:
    // Windows built or driven while an AtDesk lives use dm, whose own connection to the same file
    // makes them a second desk. The destructor puts the previous DM back, also when a QCOMPARE
    // inside the scope returns early.
    explicit AtDesk(TDM &dm) : previous_(DM) { DM = &dm; }
    ~AtDesk() { DM = previous_; }

private:
    TDM *previous_;
};

}  // namespace

void TestPlacement::windowIsRegisteredByTag()
{
    TestWorld world;
    // Registers first, then asks CreateWindow for tag 45, which must yield a TFrmMutasiSiswa; the
    // unique_ptr deletes the window afterwards.
    RegisterPlacementWindows();
    std::unique_ptr<QDialog> window(CreateWindow(45, nullptr));
    QVERIFY(qobject_cast<TFrmMutasiSiswa *>(window.get()));
}

void TestPlacement::mutasiRunsEachOutcome_data()
{
    // Each row gives the active semester, the outcome button, the dialogs expected, every
    // placement row afterwards, and the names grData lists for VII-A afterwards.
    QTest::addColumn<QString>("semester");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("placements");
    QTest::addColumn<QStringList>("sourceList");

    // Adi and Budi sit in VII-A since last year; Citra joined VII-A this year
    // (in its GENAP semester); Eko is not picked.
    const QString adiBefore = QStringLiteral("1001 VII-A 2025/2026 GANJIL Siswa Baru 2026-07-13 lama");
    const QString budiBefore = QStringLiteral("1002 VII-A 2025/2026 GANJIL Siswa Baru 2026-07-13 lama");
    const QString citra = QStringLiteral("1003 VII-A 2026/2027 GENAP Siswa Baru 2026-07-13 aktif");
    const QString eko = QStringLiteral("1005 VII-A 2025/2026 GANJIL Siswa Baru 2026-07-13 aktif");
    // Citra already has a placement in the active year, so promotion and kept back refuse her with
    // this text and leave her row as it was. Graduation does not refuse her: it retires her GENAP
    // row instead.
    const QString citraRefused = SecondMove + QStringLiteral("\n\nCitra (1003)");
    // In both semesters the new rows land on this year's GANJIL row, so the expected rows are the
    // same.
    for (const QString &semester : {QStringLiteral("GANJIL"), QStringLiteral("GENAP")}) {
        // newRow takes a C string, so the row name is built as bytes.
        const QByteArray in = (QStringLiteral(" in ") + semester).toUtf8();
        // Promotion retires the old row and adds an active one in VIII-B. grData, still on VII-A,
        // then lists only Citra and Eko.
        QTest::newRow("promotion" + in)
            << semester << "RBNaik" << QStringList{AskPromotion, citraRefused, PromotionDone}
            << QStringList{adiBefore,  "1001 VIII-B 2026/2027 GANJIL Naik Kelas 2026-12-12 aktif",
                           budiBefore, "1002 VIII-B 2026/2027 GANJIL Naik Kelas 2026-12-12 aktif",
                           citra,      eko}
            << QStringList{"Citra", "Eko"};
        // Kept back adds a new active row in the same class, so all four are still listed in
        // VII-A.
        QTest::newRow("kept back" + in) << semester << "RBTidak" << QStringList{AskKeptBack, citraRefused, KeptBackDone}
                                        << QStringList{adiBefore,
                                                       "1001 VII-A 2026/2027 GANJIL Tidak Naik 2026-12-12 aktif",
                                                       budiBefore,
                                                       "1002 VII-A 2026/2027 GANJIL Tidak Naik 2026-12-12 aktif",
                                                       citra,
                                                       eko}
                                        << QStringList{"Adi", "Budi", "Citra", "Eko"};
        // The ALUMNI row is itself not active, leaving a graduate with no active placement, so
        // only Eko stays listed.
        QTest::newRow("graduation" + in) << semester << "RBAlumni" << QStringList{AskGraduation, GraduationDone}
                                         << QStringList{adiBefore,
                                                        "1001 VII-A 2026/2027 GANJIL ALUMNI 2026-12-12 lama",
                                                        budiBefore,
                                                        "1002 VII-A 2026/2027 GANJIL ALUMNI 2026-12-12 lama",
                                                        "1003 VII-A 2026/2027 GENAP Siswa Baru 2026-07-13 lama",
                                                        "1003 VII-A 2026/2027 GANJIL ALUMNI 2026-12-12 lama",
                                                        eko}
                                         << QStringList{"Eko"};
    }
}

void TestPlacement::mutasiRunsEachOutcome()
{
    QFETCH(QString, semester);
    QFETCH(QString, option);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, placements);
    QFETCH(QStringList, sourceList);

    TestWorld world;
    const School school = MakeSchool(world, semester);
    AddStudentIn(world, QStringLiteral("1001"), QStringLiteral("Adi"), school.viiA, school.lastYear);
    AddStudentIn(world, QStringLiteral("1002"), QStringLiteral("Budi"), school.viiA, school.lastYear);
    AddStudentIn(world, QStringLiteral("1003"), QStringLiteral("Citra"), school.viiA, school.genap);
    AddStudentIn(world, QStringLiteral("1005"), QStringLiteral("Eko"), school.viiA, school.lastYear);
    TFrmMutasiSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);
    // Whichever semester is active, the year field shows this year and the target defaults to
    // VIII-A, one level above VII-A, with promotion chosen.
    QCOMPARE(window.etahunajaran->text(), QStringLiteral("2026/2027"));
    QCOMPARE(window.CbKelasRight->currentText(), QStringLiteral("VIII-A"));
    QVERIFY(window.RBNaik->isChecked());
    QVERIFY(!DM->AselectLeft.FieldNames().contains(QStringLiteral("Foto"), Qt::CaseInsensitive));

    // The search "i" hides Eko, and btnleftall moves only the rows shown, so Adi, Budi and Citra
    // are picked and Eko is not.
    ui.Run({"CbKelasRight=VIII-B", "eSearch=i", "btnleftall"});
    QCOMPARE(Listed(&window, world.dialogs, "DBGrid1"), (QStringList{"Adi", "Budi", "Citra"}));
    QCOMPARE(ui.Text("lblRight"), QStringLiteral("Jumlah Data : 3"));
    // The source class cannot be changed while picks exist.
    QVERIFY(!window.Cbkelas->isEnabled());

    // Records every value the bar takes. Each pick is one step, Citra's refusal included, so three
    // picks give 0, 1, 2, 3 and a maximum of 3.
    QList<int> progress;
    connect(window.pbProses, &QProgressBar::valueChanged, [&progress](int value) { progress.append(value); });
    Choose(&window, option);
    // The search is cleared first so grData lists the whole class afterwards, as sourceList
    // expects.
    ui.Run({"eSearch=", "BtnProses"});
    QCOMPARE(ShownWithKinds(world.dialogs), shown);
    QCOMPARE(Placements(world), placements);
    QCOMPARE(Listed(&window, world.dialogs, "grData"), sourceList);
    // Every pick is released after the run, whether its student moved or was refused.
    QCOMPARE(Listed(&window, world.dialogs, "DBGrid1"), QStringList());
    QCOMPARE(progress, (QList<int>{0, 1, 2, 3}));
    QCOMPARE(window.pbProses->maximum(), 3);
    QVERIFY(window.pbProses->isHidden());
    QVERIFY(window.Cbkelas->isEnabled());
    QVERIFY(window.BtnProses->isEnabled());

    if (option == QLatin1String("RBNaik")) {
        // The promoted students are the target class's, active and not picked.
        ui.Set(QStringLiteral("Cbkelas"), QStringLiteral("VIII-B"));
        QCOMPARE(Listed(&window, world.dialogs, "grData"), (QStringList{"Adi", "Budi"}));
    }
}

void TestPlacement::mutasiRefusesWithoutWriting_data()
{
    // active goes to MakeSchool, pick decides whether btnleftall runs, and answer is given to
    // every confirmation.
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("sourceClass");
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("pick");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("shown");

    // IX-A is the highest level, so promoting Iwan from it has no target class.
    QTest::newRow("promotion without a target class")
        << "GANJIL"
        << "IX-A"
        << "RBNaik" << true << true << QStringList{"message: KELAS TUJUAN KOSONG"};
    QTest::newRow("promotion with nobody picked")
        << "GANJIL"
        << "VII-A"
        << "RBNaik" << false << true << QStringList{"message: Anda Belum Memilih siswa"};
    QTest::newRow("kept back with nobody picked")
        << "GANJIL"
        << "VII-A"
        << "RBTidak" << false << true << QStringList{"message: Anda Belum Memilih siswa"};
    // Graduation with no picks shows nothing at all, unlike the other two outcomes.
    QTest::newRow("graduation with nobody picked") << "GANJIL"
                                                   << "VII-A"
                                                   << "RBAlumni" << false << true << QStringList();
    // A No to the confirmation ends the run with only the question shown.
    QTest::newRow("promotion answered No") << "GANJIL"
                                           << "VII-A"
                                           << "RBNaik" << true << false << QStringList{AskPromotion};
    QTest::newRow("graduation answered No") << "GANJIL"
                                            << "IX-A"
                                            << "RBAlumni" << true << false << QStringList{AskGraduation};
    // "" leaves every year inactive.
    QTest::newRow("no active year")
        << ""
        << "VII-A"
        << "RBNaik" << true << true
        << QStringList{"message: Belum ada Tahun Ajaran yang aktif. Aktifkan Tahun Ajaran di menu Data Siswa > Tahun"
                       " Ajaran, lalu ulangi."};
    // "GENAP only" has an active year but no GANJIL row to place on. Graduation from IX-A needs no
    // target class, so the missing GANJIL row is what refuses.
    QTest::newRow("active year without its GANJIL row")
        << "GENAP only"
        << "IX-A"
        << "RBAlumni" << true << true
        << QStringList{"message: Tahun Ajaran 2026/2027 belum memiliki semester GANJIL. Siswa selalu ditempatkan pada"
                       " semester GANJIL; tambahkan semester itu di menu Data Siswa > Tahun Ajaran, lalu ulangi."};
}

void TestPlacement::mutasiRefusesWithoutWriting()
{
    QFETCH(QString, active);
    QFETCH(QString, sourceClass);
    QFETCH(QString, option);
    QFETCH(bool, pick);
    QFETCH(bool, answer);
    QFETCH(QStringList, shown);

    TestWorld world;
    const School school = MakeSchool(world, active);
    AddStudentIn(world, QStringLiteral("1001"), QStringLiteral("Adi"), school.viiA, school.lastYear);
    AddStudentIn(world, QStringLiteral("1009"), QStringLiteral("Iwan"), school.ixA, school.lastYear);
    TFrmMutasiSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);
    ui.Set(QStringLiteral("Cbkelas"), sourceClass);
    Choose(&window, option);
    if (pick)
        ui.Click(QStringLiteral("btnleftall"));
    // Taken after picking, so the comparison also shows that a refusal leaves the "dipilih" picks
    // in place.
    const QStringList before = Placements(world);
    world.dialogs.defaultAnswer = answer;

    ui.Click(QStringLiteral("BtnProses"));
    QCOMPARE(ShownWithKinds(world.dialogs), shown);
    QCOMPARE(Placements(world), before);
}

void TestPlacement::mutasiHighestClassNeedsNoTarget()
{
    TestWorld world;
    const School school = MakeSchool(world);
    AddStudentIn(world, QStringLiteral("1007"), QStringLiteral("Gita"), school.ixA, school.lastYear);
    AddStudentIn(world, QStringLiteral("1008"), QStringLiteral("Hadi"), school.ixA, school.lastYear);
    TFrmMutasiSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);

    // Choosing the highest class empties the target list and switches to graduation. Choosing
    // VIII-A again fills the target with IX-A and switches back to promotion.
    ui.Set(QStringLiteral("Cbkelas"), QStringLiteral("IX-A"));
    QCOMPARE(window.CbKelasRight->count(), 0);
    QVERIFY(window.RBAlumni->isChecked());
    ui.Set(QStringLiteral("Cbkelas"), QStringLiteral("VIII-A"));
    QCOMPARE(window.CbKelasRight->currentText(), QStringLiteral("IX-A"));
    QVERIFY(window.RBNaik->isChecked());

    // The outcomes that keep the students' class run with the target empty.
    ui.Run({"Cbkelas=IX-A", "eSearch=Gita", "btnleftall", "BtnProses"});
    // Hadi is kept back by hand, again with the target list empty.
    Choose(&window, QStringLiteral("RBTidak"));
    ui.Run({"eSearch=Hadi", "btnleftall", "BtnProses"});
    QCOMPARE(ShownWithKinds(world.dialogs), (QStringList{AskGraduation, GraduationDone, AskKeptBack, KeptBackDone}));
    // Gita's ALUMNI row is not active, while Hadi's kept-back row stays in IX-A and active.
    QCOMPARE(Placements(world), (QStringList{"1007 IX-A 2025/2026 GANJIL Siswa Baru 2026-07-13 lama",
                                             "1007 IX-A 2026/2027 GANJIL ALUMNI 2026-12-12 lama",
                                             "1008 IX-A 2025/2026 GANJIL Siswa Baru 2026-07-13 lama",
                                             "1008 IX-A 2026/2027 GANJIL Tidak Naik 2026-12-12 aktif"}));
}

void TestPlacement::mutasiPicksAreSharedAndNeverLeftBehind()
{
    TestWorld world;
    const School school = MakeSchool(world);
    for (const auto &[no, name] : {std::pair{"1001", "Adi"}, {"1002", "Budi"}, {"1003", "Citra"}, {"1005", "Eko"}})
        AddStudentIn(world, QString::fromLatin1(no), QString::fromLatin1(name), school.viiA, school.lastYear);
    // A desk that went away while Eko was picked.
    world.Exec(QStringLiteral("UPDATE tblmutasi SET flagKelas = ? WHERE Noinduk = '1005'"), {false});

    // otherDm opens its own connection to the same database file and plays a second computer.
    TDM otherDm;
    QVERIFY(otherDm.ConnectDatabase(world.DatabasePath()));
    std::unique_ptr<TFrmMutasiSiswa> other;
    {
        // Opening the second window clears picks left in the database, so Eko's stale pick is gone
        // before this desk starts.
        const AtDesk desk(otherDm);
        other = std::make_unique<TFrmMutasiSiswa>();
        ShowActive(other.get());
    }
    QCOMPARE(Listed(other.get(), world.dialogs, "DBGrid1"), QStringList());
    QCOMPARE(PickCount(world), 0);

    TFrmMutasiSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);
    // Picks Adi, Budi and Citra through the "i" search, then clears the search so only Eko is left
    // in grData.
    ui.Run({"eSearch=i", "btnleftall", "eSearch="});
    QCOMPARE(Listed(&window, world.dialogs, "grData"), QStringList{"Eko"});
    auto *left = ui.Find<QTableView>(QStringLiteral("grData"));
    // Clicks the centre of Eko's name cell and then double-clicks it. The double-click picks that
    // one student.
    const QPoint eko = left->visualRect(left->model()->index(0, 1)).center();
    QTest::mouseClick(left->viewport(), Qt::LeftButton, {}, eko);
    QTest::mouseDClick(left->viewport(), Qt::LeftButton, {}, eko);
    QCOMPARE(Listed(&window, world.dialogs, "DBGrid1"), (QStringList{"Adi", "Budi", "Citra", "Eko"}));
    // btnright returns the one student the search shows back to grData.
    ui.Run({"eSearchr=Eko", "btnright", "eSearchr="});
    QCOMPARE(Listed(&window, world.dialogs, "grData"), QStringList{"Eko"});
    {
        const AtDesk desk(otherDm);
        // Setting the other desk's search reloads its list, which now shows the picks made on this
        // desk.
        Driver(other.get(), world.dialogs).Set(QStringLiteral("eSearchr"), QStringLiteral("i"));
    }
    QCOMPARE(Listed(other.get(), world.dialogs, "DBGrid1"), (QStringList{"Adi", "Budi", "Citra"}));

    // "<<" moves what the list shows; the class stays chosen while a pick is hidden by the search.
    ui.Run({"eSearchr=Budi", "btnrightall", "eSearchr=Adi"});
    QCOMPARE(Listed(&window, world.dialogs, "DBGrid1"), QStringList{"Adi"});
    // Budi went back, so Adi and Citra stay picked, with Citra hidden by the search.
    QCOMPARE(PickCount(world), 2);
    QVERIFY(!window.Cbkelas->isEnabled());
    // Even with no pick shown at all, the class stays locked while picks exist.
    ui.Run({"eSearchr=zzz"});
    QVERIFY(!window.Cbkelas->isEnabled());

    // Leaving by BtnKeluar releases every pick this desk made, and the other desk finds none after
    // reloading.
    ui.Click(QStringLiteral("BtnKeluar"));
    QVERIFY(!window.isVisible());
    QCOMPARE(PickCount(world), 0);
    {
        const AtDesk desk(otherDm);
        Driver(other.get(), world.dialogs).Set(QStringLiteral("eSearchr"), QString());
    }
    QCOMPARE(Listed(other.get(), world.dialogs, "DBGrid1"), QStringList());
    // None of these steps showed a dialog.
    QVERIFY(world.dialogs.shown.isEmpty());
}

// A desk whose list is out of date graduates nobody a second time.
void TestPlacement::mutasiStaleListMovesNobodyTwice()
{
    TestWorld world;
    const School school = MakeSchool(world);
    AddStudentIn(world, QStringLiteral("1007"), QStringLiteral("Gita"), school.ixA, school.lastYear);
    AddStudentIn(world, QStringLiteral("1008"), QStringLiteral("Hadi"), school.ixA, school.lastYear);
    TDM otherDm;
    QVERIFY(otherDm.ConnectDatabase(world.DatabasePath()));
    FakeDialogs otherDialogs;
    std::unique_ptr<TFrmMutasiSiswa> other;
    {
        // The other desk opens on IX-A before any pick exists.
        const AtDesk desk(otherDm);
        other = std::make_unique<TFrmMutasiSiswa>();
        ShowActive(other.get());
        Driver(other.get(), otherDialogs).Set(QStringLiteral("Cbkelas"), QStringLiteral("IX-A"));
    }
    TFrmMutasiSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);
    // This desk picks Gita and Hadi.
    ui.Run({"Cbkelas=IX-A", "btnleftall"});
    {
        const AtDesk desk(otherDm);
        // The other desk reloads and lists both picks. It keeps that list while this desk
        // graduates them.
        Driver(other.get(), otherDialogs).Set(QStringLiteral("eSearchr"), QStringLiteral("a"));
    }
    ui.Click(QStringLiteral("BtnProses"));
    QCOMPARE(ShownWithKinds(world.dialogs), (QStringList{AskGraduation, GraduationDone}));

    // The other desk's dialogs go to otherDialogs for its run, and world.dialogs is installed
    // again afterwards.
    Dialogs::Install(&otherDialogs);
    {
        const AtDesk desk(otherDm);
        QCOMPARE(Listed(other.get(), otherDialogs, "DBGrid1"), (QStringList{"Gita", "Hadi"}));
        Driver(other.get(), otherDialogs).Click(QStringLiteral("BtnProses"));
    }
    Dialogs::Install(&world.dialogs);
    const QString elsewhere =
        QStringLiteral("message: Siswa ini sudah dipindahkan dari komputer lain, sehingga tidak diproses lagi.\n\n");
    // The stale desk asks, refuses each student already moved (naming him), and still ends with
    // the done message. Two ALUMNI rows exist in all, and no picks are left.
    QCOMPARE(ShownWithKinds(otherDialogs),
             (QStringList{AskGraduation, elsewhere + "Gita (1007)", elsewhere + "Hadi (1008)", GraduationDone}));
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblmutasi WHERE KeteranganMutasi = 'ALUMNI'")).toInt(),
             2);
    QCOMPARE(PickCount(world), 0);
}

void TestPlacement::mutasiFailureStopsTheRunCleanly_data()
{
    QTest::addColumn<QString>("option");
    // event and condition set when the injected fault fires: on Budi's new row for promotion, on
    // retiring Budi's row for graduation. Either way Adi has already moved and Budi is the first
    // to fail.
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("budiMoved");

    // A promotion retires first and then inserts; a graduation inserts and then retires.
    QTest::newRow("promotion, new placement refused") << "RBNaik"
                                                      << "INSERT"
                                                      << "NEW.Noinduk = '1002'"
                                                      << "1002 VIII-A 2026/2027 GANJIL Naik Kelas 2026-12-12 aktif";
    QTest::newRow("graduation, retirement refused") << "RBAlumni"
                                                    << "UPDATE OF flagaktif"
                                                    << "OLD.Noinduk = '1002'"
                                                    << "1002 VII-A 2026/2027 GANJIL ALUMNI 2026-12-12 lama";
}

void TestPlacement::mutasiFailureStopsTheRunCleanly()
{
    QFETCH(QString, option);
    QFETCH(QString, event);
    QFETCH(QString, condition);
    QFETCH(QString, budiMoved);

    TestWorld world;
    const School school = MakeSchool(world);
    for (const auto &[no, name] : {std::pair{"1001", "Adi"}, {"1002", "Budi"}, {"1003", "Citra"}})
        AddStudentIn(world, QString::fromLatin1(no), QString::fromLatin1(name), school.viiA, school.lastYear);
    TFrmMutasiSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);
    Choose(&window, option);
    ui.Click(QStringLiteral("btnleftall"));
    // Taken with the picks already made, so Budi's and Citra's rows must match it exactly, picks
    // included.
    const QStringList before = Placements(world);
    // Adds a fault named gagal_mutasi on tblmutasi for the given event and condition; that name
    // must appear in the error shown.
    world.InjectFault(QStringLiteral("gagal_mutasi"), QStringLiteral("tblmutasi"), event, condition);

    ui.Click(QStringLiteral("BtnProses"));
    // Two dialogs only: the confirmation, then the error, with no done message.
    QCOMPARE(world.dialogs.shown.size(), 2);
    QCOMPARE(world.dialogs.shown.at(1).kind, QStringLiteral("error"));
    QVERIFY2(world.dialogs.shown.at(1).text.contains(QStringLiteral("gagal_mutasi")),
             qPrintable(world.dialogs.LastText()));
    // Adi moved before the failure; Budi and Citra are as they were, and still picked.
    const QStringList after = Placements(world);
    // One row more, for Adi's new placement; his retirement changed a row that already existed.
    QCOMPARE(after.size(), before.size() + 1);
    // Budi's rows equal those taken before, so the write that did succeed for him was undone with
    // the failed one.
    QCOMPARE(after.filter(QStringLiteral("1002 ")), before.filter(QStringLiteral("1002 ")));
    QCOMPARE(after.filter(QStringLiteral("1003 ")), before.filter(QStringLiteral("1003 ")));
    QCOMPARE(Doubled(world), 0);
    // The run stops at Budi. Budi and Citra stay picked, the class stays locked, and the window
    // can run again.
    QCOMPARE(Listed(&window, world.dialogs, "DBGrid1"), (QStringList{"Budi", "Citra"}));
    QVERIFY(!window.Cbkelas->isEnabled());
    QVERIFY(window.pbProses->isHidden());
    QVERIFY(window.BtnProses->isEnabled());

    // Once the cause is gone, the same picks run to the end.
    world.RemoveFault(QStringLiteral("gagal_mutasi"), QStringLiteral("tblmutasi"));
    ui.Click(QStringLiteral("BtnProses"));
    QVERIFY(Placements(world).contains(budiMoved));
    // Three rows more than before: one new placement each for Adi, Budi and Citra.
    QCOMPARE(Placements(world).size(), before.size() + 3);
    QCOMPARE(Doubled(world), 0);
    QCOMPARE(PickCount(world), 0);
}

void TestPlacement::mutasiTwoDesksPromoteEachStudentOnce()
{
    constexpr int Students = 40;
    TestWorld world;
    const School school = MakeSchool(world);
    // Forty students with numbers 2000 to 2039 and names "Siswa 00" to "Siswa 39", all in VII-A
    // last year.
    for (int i = 0; i < Students; ++i)
        AddStudentIn(world, QString::number(2000 + i), QStringLiteral("Siswa %1").arg(i, 2, 10, QLatin1Char('0')),
                     school.viiA, school.lastYear);

    QProcess other;
    // Starts RunOtherDesk as a separate process on the same database; a start failure is a test
    // failure, and the test stops there.
    StartOtherDesk(other, world.DatabasePath());
    if (QTest::currentTestFailed())
        return;

    TFrmMutasiSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);
    ui.Click(QStringLiteral("btnleftall"));
    QCOMPARE(PickCount(world), Students);
    // The other desk is released only after all forty picks exist, so both desks process the same
    // forty at the same time.
    LetOtherDeskGo(other);
    ui.Click(QStringLiteral("BtnProses"));
    QString otherOutput;
    FinishOtherDesk(other, otherOutput);
    if (QTest::currentTestFailed())
        return;
    const QStringList otherShown = otherOutput.split(QLatin1Char('\n'));

    // Each student was promoted by one desk and refused by the other.
    const int refusedHere = ShownWithKinds(world.dialogs).filter(SecondMove).size();
    const int refusedThere = otherShown.filter(SecondMove).size();
    QCOMPARE(refusedHere + refusedThere, Students);
    QVERIFY(ShownWithKinds(world.dialogs).contains(PromotionDone));
    QVERIFY(otherShown.contains(PromotionDone));
    // Forty promotions in all, forty active rows in VIII-A, no student doubled and no pick left.
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblmutasi WHERE KeteranganMutasi = 'Naik Kelas'"))
                 .toInt(),
             Students);
    QCOMPARE(world
                 .Scalar(QStringLiteral("SELECT COUNT(*) FROM tblmutasi WHERE flagaktif = ? AND idkelas = ?"),
                         {true, school.viiiA})
                 .toInt(),
             Students);
    QCOMPARE(Doubled(world), 0);
    QCOMPARE(PickCount(world), 0);
}

int RunOtherDesk(int argc, char **argv)
{
    OtherDeskSide desk(argc, argv);
    // Returns 1 when the desk could not connect to the database given.
    if (!desk.Connected())
        return 1;
    TFrmMutasiSiswa window;
    window.show();
    desk.WaitForTheFirstDesk();
    // The list is loaded only after the first desk's signal, because the picks it processes are
    // made by the first desk in the meantime.
    window.LoadSelectedList();
    window.BtnProses->click();
    desk.PrintShown();
    return 0;
}
