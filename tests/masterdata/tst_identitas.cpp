/*
 * Tests the school identity form TFrmIdentitas, which shows and edits a row of tblidentitas along
 * with two logos. AddSchool seeds rows whose texts are each column's name plus a suffix, so any
 * shown field can be checked against its column, and StoredSchools and StoredLogo read the table
 * back. InEditMode and InViewMode check the buttons and groups that make up each mode. The tests
 * cover which row is shown and saved, the five required fields, the logo size limit and conversion
 * to JPEG, unreadable or transparent pictures, and Batal restoring the stored record.
 */
#include "TestMasterData.h"

#include "Driver.h"
#include "PictureFiles.h"
#include "Pictures.h"
#include "TestSupport.h"
#include "identitas.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Edit, column, in screen order.
const QList<QPair<QString, QString>> IdentityFields = {
    {"Enamasekolah", "namasekolah"},
    {"Ekapalasekolah", "kepSek"},
    {"Enipkepsek", "NIPkepSek"},
    {"EnamaTU", "namaTu"},
    {"EnipTU", "NIPTu"},
    {"Enrs", "Noregistrasisekolah"},
    {"Etelpon", "notelp"},
    {"Ealamat", "alamat"},
    {"Ekecamatan", "kecamatan"},
    {"Ekota", "kota"},
    {"Eemail", "email"},
    {"Ewebsite", "website"},
    {"Ekodepos", "kodepos"},
    {"Efax", "fax"},
};

// A school row whose every text is its column name followed by the suffix.
void AddSchool(TestWorld &world, const QString &suffix, const QByteArray &logo1 = {}, const QByteArray &logo2 = {})
{
    QStringList columns;
    QVariantList values;
    for (const auto &field : IdentityFields) {
        columns.append(field.second);
        // With suffix A, column `kota` gets the text `kota A`.
        values.append(field.second + QLatin1Char(' ') + suffix);
    }
    columns << "logo1"
            << "logo2";
    // Logos are bound as byte arrays. An empty argument reads back empty, which
    // identitasStoredLogos relies on for logo2.
    values << logo1 << logo2;
    // The INSERT gets one placeholder per column: the 14 text columns plus logo1 and logo2 give 16
    // `?` marks, bound in the same order as the values.
    world.Exec(QStringLiteral("INSERT INTO tblidentitas (%1) VALUES (%2)")
                   .arg(columns.join(','), QStringList(columns.size(), QStringLiteral("?")).join(',')),
               values);
}

QStringList StoredSchools(TestWorld &world)
{
    // Returns name, city and fax for each row, with nulls as empty, sorted by name. A saved row
    // without a fax ends in `|`.
    return Column(world,
                  QStringLiteral(
                      "SELECT namasekolah || '|' || COALESCE(kota, '') || '|' || COALESCE(fax, '') FROM tblidentitas"
                      " ORDER BY namasekolah"));
}

QByteArray StoredLogo(TestWorld &world, const QString &column)
{
    // Reads the raw bytes of one logo column; the column name is pasted into the query.
    return world.Scalar(QStringLiteral("SELECT %1 FROM tblidentitas").arg(column)).toByteArray();
}

bool InEditMode(const TFrmIdentitas &window)
{
    // isVisible is true only while the window itself is shown, so these checks need the form shown
    // first, which ShowActive does.
    return window.BtnSimpan->isVisible() && window.BtnBatal->isVisible() && !window.BtnUbah->isVisible()
           && window.GBinfo->isEnabled() && window.BtnLogoKiri->isEnabled() && window.BtnLogoKanan->isEnabled()
           && window.findChild<QLabel *>(QStringLiteral("lblbt5"))->isVisible();
}

bool InViewMode(const TFrmIdentitas &window)
{
    // View mode is the reverse: only Ubah is shown and enabled, and the info and logo groups are
    // disabled.
    return !window.BtnSimpan->isVisible() && !window.BtnBatal->isVisible() && window.BtnUbah->isVisible()
           && window.BtnUbah->isEnabled() && !window.GBinfo->isEnabled() && !window.GroupBox1->isEnabled()
           && !window.GBlogo2->isEnabled() && !window.findChild<QLabel *>(QStringLiteral("lblbt1"))->isVisible();
}

}  // namespace

void TestMasterData::identitasShowsTheFirstSchoolByName()
{
    TestWorld world;
    // B is inserted before A, yet the fields show A: the form picks the first school by name.
    AddSchool(world, QStringLiteral("B"));
    AddSchool(world, QStringLiteral("A"));
    TFrmIdentitas window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);

    QVERIFY(InViewMode(window));
    for (const auto &field : IdentityFields)
        QCOMPARE(ui.Find<QLineEdit>(field.first)->text(), field.second + QStringLiteral(" A"));
}

void TestMasterData::identitasSavesTheShownRowOrTheFirstOne()
{
    TestWorld world;
    TFrmIdentitas window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);

    // An empty table gets its first row.
    ui.Run({"BtnUbah"});
    QVERIFY(InEditMode(window));
    // Edit mode puts the focus on the school name. Return in a field moves the focus to the next
    // field in screen order.
    QCOMPARE(window.focusWidget(), window.Enamasekolah);
    window.Ekapalasekolah->setFocus();
    QTest::keyClick(window.Ekapalasekolah, Qt::Key_Return);
    QCOMPARE(window.focusWidget(), window.Enipkepsek);
    ui.Run({"Enamasekolah=SMP A", "Ekapalasekolah=Drs. Kepala", "Enipkepsek=1968", "EnamaTU=Bu Keuangan", "EnipTU=1976",
            "Ekota=Bandung", "BtnSimpan"});
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{"message: Data Sudah Disimpan!"});
    QVERIFY(InViewMode(window));
    // No fax was typed, so the stored row ends with an empty fax.
    QCOMPARE(StoredSchools(world), QStringList{"SMP A|Bandung|"});

    // With two rows, the one shown is the one changed.
    world.Exec(QStringLiteral("INSERT INTO tblidentitas (namasekolah, kota, fax) VALUES ('SMP B', 'Garut', '')"));
    // SMP B sorts after SMP A, so the form still shows SMP A, and this save changes that row only.
    ui.Run({"BtnUbah", "Ekota=Cimahi", "Efax=catatan", "BtnSimpan"});
    QCOMPARE(StoredSchools(world), (QStringList{"SMP A|Cimahi|catatan", "SMP B|Garut|"}));
    QCOMPARE(window.Ekota->text(), QStringLiteral("Cimahi"));
}

// Each row blanks one of the five required fields. The head teacher row shows that spaces alone
// count as empty.
void TestMasterData::identitasRequiresFiveFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("school name empty") << "Enamasekolah"
                                       << "";
    QTest::newRow("head teacher blanks") << "Ekapalasekolah"
                                         << "   ";
    QTest::newRow("head teacher's number empty") << "Enipkepsek"
                                                 << "";
    QTest::newRow("finance officer empty") << "EnamaTU"
                                           << "";
    QTest::newRow("finance officer's number empty") << "EnipTU"
                                                    << "";
}

void TestMasterData::identitasRequiresFiveFields()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    TestWorld world;
    AddSchool(world, QStringLiteral("A"));
    TFrmIdentitas window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);

    // Ekota is changed too. An unchanged stored city then proves that the whole save was refused,
    // not just the blank field.
    ui.Run({"BtnUbah", "Ekota=Bogor", field + QLatin1Char('=') + text, "BtnSimpan"});
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{"message: Silahkan Lengkapi Data !"});
    QVERIFY(InEditMode(window));
    // The focus goes to the offending field, and the form stays in edit mode.
    QCOMPARE(window.focusWidget(), ui.Find(field));
    QCOMPARE(StoredSchools(world), QStringList{"namasekolah A|kota A|fax A"});
}

void TestMasterData::identitasLogoLimitAndForm_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("accepted");

    // 45000 bytes is the largest logo accepted, and one byte more is refused. These JPEGs are
    // written to a file with no extension.
    QTest::newRow("left JPEG of 45000 bytes kept as it is") << "BtnLogoKiri"
                                                            << "logo1" << JpegOfSize(45000) << true;
    QTest::newRow("right JPEG of 45000 bytes kept as it is") << "BtnLogoKanan"
                                                             << "logo2" << JpegOfSize(45000) << true;
    QTest::newRow("left JPEG of 45001 bytes refused") << "BtnLogoKiri"
                                                      << "logo1" << JpegOfSize(45001) << false;
    QTest::newRow("right JPEG of 45001 bytes refused") << "BtnLogoKanan"
                                                       << "logo2" << JpegOfSize(45001) << false;
    // A BMP has to be converted, so this row is checked by colour rather than by bytes.
    QTest::newRow("bitmap stored as JPEG") << "BtnLogoKanan"
                                           << "logo2" << Encoded(Picture(Qt::red), "BMP") << true;
}

void TestMasterData::identitasLogoLimitAndForm()
{
    QFETCH(QString, button);
    QFETCH(QString, column);
    QFETCH(QByteArray, file);
    QFETCH(bool, accepted);

    TestWorld world;
    const QByteArray old = Encoded(Picture(Qt::blue), "JPG");
    AddSchool(world, QStringLiteral("A"), old, old);
    TFrmIdentitas window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);

    // The written file's path is queued on dialogs.files, which supplies the file that the logo
    // button picks.
    world.dialogs.files.enqueue(WriteFile(world, QStringLiteral("logo"), file));
    ui.Run({"BtnUbah", button, "BtnSimpan"});
    const QByteArray stored = StoredLogo(world, column);
    // A refused logo still lets the save go through, and the old logo is kept byte for byte.
    if (!accepted) {
        QCOMPARE(ShownWithKinds(world.dialogs), (QStringList{"error: Ukuran Terlalu Foto terlalu Besar, maksimal 43kb",
                                                             "message: Data Sudah Disimpan!"}));
        QCOMPARE(stored, old);
        return;
    }
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{"message: Data Sudah Disimpan!"});
    // Every accepted logo is stored with the JPEG start bytes and decodes at 24 by 24.
    QVERIFY(stored.startsWith("\xFF\xD8"));
    QImage decoded;
    QVERIFY(decoded.loadFromData(stored, "JPG"));
    QCOMPARE(decoded.size(), QSize(24, 24));
    // A JPEG within the limit is stored unchanged. A converted bitmap is checked at its centre
    // with a tolerance, because JPEG is lossy.
    if (file.startsWith("\xFF\xD8"))
        QCOMPARE(stored, file);
    else
        QVERIFY(qRed(decoded.pixel(12, 12)) > 200 && qBlue(decoded.pixel(12, 12)) < 60);
}

// JPEG has no transparency: a see-through logo is laid on white paper, and a file
// that is no picture is told so and leaves the logo as it was.
void TestMasterData::identitasLogoWithTransparencyOrNoPicture()
{
    TestWorld world;
    const QByteArray old = Encoded(Picture(Qt::blue), "JPG");
    AddSchool(world, QStringLiteral("A"), old, old);
    TFrmIdentitas window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);
    // Builds a transparent 24 by 24 image with an opaque red square where x and y run from 8 to
    // 15.
    QImage seeThrough(24, 24, QImage::Format_ARGB32);
    seeThrough.fill(Qt::transparent);
    for (int x = 8; x < 16; ++x)
        for (int y = 8; y < 16; ++y)
            seeThrough.setPixel(x, y, qRgb(255, 0, 0));
    // Files are handed out in queue order: the PNG goes to BtnLogoKiri and the text file to
    // BtnLogoKanan.
    world.dialogs.files.enqueue(WriteFile(world, QStringLiteral("logo.png"), Encoded(seeThrough, "PNG")));
    world.dialogs.files.enqueue(WriteFile(world, QStringLiteral("catatan.jpg"), "bukan gambar"));
    ui.Run({"BtnUbah", "BtnLogoKiri", "BtnLogoKanan", "BtnSimpan"});
    QCOMPARE(ShownWithKinds(world.dialogs),
             (QStringList{"message: File yang dipilih bukan gambar atau tidak bisa dibaca.",
                          "message: Data Sudah Disimpan!"}));
    QImage stored;
    QVERIFY(stored.loadFromData(StoredLogo(world, QStringLiteral("logo1")), "JPG"));
    // Pixel (1,1) was transparent and must come out near white, while the centre stays red.
    QVERIFY(qGray(stored.pixel(1, 1)) > 240);
    QVERIFY(qRed(stored.pixel(12, 12)) > 200 && qGreen(stored.pixel(12, 12)) < 60);
    // The file that is no picture leaves logo2 as it was.
    QCOMPARE(StoredLogo(world, QStringLiteral("logo2")), old);
}

void TestMasterData::identitasStoredLogos_data()
{
    QTest::addColumn<QByteArray>("logo1");
    QTest::addColumn<bool>("leftShown");

    // logo2 is empty in both rows; the rows differ only in whether the left logo decodes.
    QTest::newRow("left JPEG, right empty") << Encoded(Picture(Qt::blue), "JPG") << true;
    QTest::newRow("left unreadable, right empty") << QByteArray("bukan gambar") << false;
}

// An empty right logo shows nothing beside the left one; a logo that does not decode
// shows nothing but neither stops the texts from loading nor is lost by a save.
void TestMasterData::identitasStoredLogos()
{
    QFETCH(QByteArray, logo1);
    QFETCH(bool, leftShown);
    TestWorld world;
    AddSchool(world, QStringLiteral("A"), logo1);
    TFrmIdentitas window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);

    // Image2 shows the left logo and logotambahan the right one, which is empty here.
    QCOMPARE(!window.Image2->pixmap().isNull(), leftShown);
    QVERIFY(window.logotambahan->pixmap().isNull());
    QCOMPARE(window.Efax->text(), QStringLiteral("fax A"));

    ui.Run({"BtnUbah", "Ekota=Depok", "BtnSimpan"});
    QCOMPARE(StoredSchools(world), QStringList{"namasekolah A|Depok|fax A"});
    // The save writes logo1 back exactly, even when it does not decode.
    QCOMPARE(StoredLogo(world, QStringLiteral("logo1")), logo1);
    QVERIFY(StoredLogo(world, QStringLiteral("logo2")).isEmpty());
}

void TestMasterData::identitasBatalShowsTheStoredRecord()
{
    TestWorld world;
    const QByteArray logo = Encoded(Picture(Qt::blue), "JPG");
    AddSchool(world, QStringLiteral("A"), logo);
    TFrmIdentitas window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);

    world.dialogs.files.enqueue(WriteFile(world, QStringLiteral("baru.bmp"), Encoded(Picture(Qt::red), "BMP")));
    // A bitmap picked for the right logo is shown at once, before any save.
    ui.Run({"BtnUbah", "Ekota=Depok", "Enamasekolah=SMP Baru", "BtnLogoKanan"});
    QVERIFY(!window.logotambahan->pixmap().isNull());
    // Batal reloads from the table. The typed texts and the picked logo are dropped, LeftLogo
    // matches the stored bytes, nothing is written and no dialog appears.
    ui.Run({"BtnBatal"});
    QVERIFY(InViewMode(window));
    QCOMPARE(window.Ekota->text(), QStringLiteral("kota A"));
    QCOMPARE(window.Enamasekolah->text(), QStringLiteral("namasekolah A"));
    QCOMPARE(window.LeftLogo(), logo);
    QVERIFY(window.RightLogo().isEmpty());
    QVERIFY(window.logotambahan->pixmap().isNull());
    QVERIFY(world.dialogs.shown.isEmpty());
    QCOMPARE(StoredSchools(world), QStringList{"namasekolah A|kota A|fax A"});
}
