/*
 * Builds workbook files on disk for the reader's tests. XlsxParts and OdsParts return a list of
 * part name and content pairs that holds the minimal package around cell XML supplied by the
 * caller. WriteZip writes such a list as a zip archive at a path. DeclareSize can then rewrite the
 * uncompressed size that the archive claims for one part. The helpers share no state, but
 * DeclareSize patches a finished archive in place, so it must run after WriteZip on the same path.
 */
#include "WorkbookFiles.h"

#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <zip.h>

// When QVERIFY and QCOMPARE fail here, they return from this helper only, and the calling test
// goes on unless it checks for failure itself. ZIP_TRUNCATE drops any entries an older file at the
// path held.
void WriteZip(const QString &path, const ZipParts &parts)
{
    QFile::remove(path);
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    QVERIFY(zip);
    for (const auto &[name, content] : parts) {
        // With freep 0, libzip reads these bytes only when zip_close writes the archive. The
        // contents of `parts` must therefore stay alive until then, and they do, as a reference
        // held by the caller.
        zip_source_t *source = zip_source_buffer(zip, content.constData(), zip_uint64_t(content.size()), 0);
        const zip_int64_t index = zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        QVERIFY(index >= 0);
        QCOMPARE(zip_set_file_compression(zip, zip_uint64_t(index),
                                          name == QLatin1String("mimetype") ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0),
                 0);
    }
    // Compression and writing happen in zip_close, so a failure to write the file shows up here
    // and not at zip_file_add.
    QCOMPARE(zip_close(zip), 0);
}

void DeclareSize(const QString &path, const QString &part, quint32 size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The whole archive is read into memory, patched and written back from offset 0. Its length
    // never changes, so the file needs no truncation.
    QByteArray bytes = file.readAll();
    const QByteArray name = part.toUtf8();
    int patched = 0;
    // local header: signature, size at 22, name length at 26, name at 30;
    // central directory: signature, size at 24, name length at 28, name at 46
    for (const auto &[signature, sizeAt, nameAt] :
         {std::tuple<QByteArray, int, int>{QByteArray("PK\x03\x04"), 22, 30}, {QByteArray("PK\x01\x02"), 24, 46}}) {
        // Every occurrence of the signature is tried, stepping past its four bytes. The same byte
        // pattern can turn up inside compressed data, so a hit counts only when the part name
        // follows at the expected offset.
        for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 4)) {
            // Only the first name.size() bytes are compared. A part whose name begins with `part`,
            // as `a.xml.rels` does with `a.xml`, also matches and pushes the count past two.
            if (bytes.mid(at + nameAt, name.size()) != name)
                continue;
            // The size is written as four little-endian bytes: 1000 becomes E8 03 00 00 at at + 22
            // in a local header, or at at + 24 in a directory entry.
            qToLittleEndian<quint32>(size, bytes.data() + at + sizeAt);
            ++patched;
        }
    }
    // Exactly one local header and one central directory entry must have matched; a count of zero
    // means the part name was not found.
    QCOMPARE(patched, 2);
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
}

ZipParts XlsxParts(const QByteArray &sheetData, const QByteArray &sharedStrings, const QByteArray &cellXfs,
                   const QByteArray &numFmts, const QByteArray &workbookPr)
{
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // Relationship ids are scoped to each rels part, so rId1 names the workbook in _rels/.rels and
    // the sheet in xl/_rels/workbook.xml.rels. Caller text is pasted in unescaped: a `workbookPr`
    // of `x="1"` yields `<workbookPr x="1"/>`, and an empty one yields `<workbookPr />`.
    ZipParts parts{
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\""
             + relationships + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + relationships + "\"><workbookPr "
                                + workbookPr
                                + "/><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\""
             + relationships + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\""
             + relationships + "/sharedStrings\" Target=\"sharedStrings.xml\"/><Relationship Id=\"rId3\" Type=\""
             + relationships + "/styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet xmlns=\"" + main + "\"><sheetData>" + sheetData + "</sheetData></worksheet>"},
        {"xl/sharedStrings.xml", "<sst xmlns=\"" + main + "\">" + sharedStrings + "</sst>"},
        {"xl/styles.xml", "<styleSheet xmlns=\"" + main + "\"><numFmts>" + numFmts + "</numFmts><cellXfs>" + cellXfs
                              + "</cellXfs></styleSheet>"},
    };
    return parts;
}

ZipParts OdsParts(const QByteArray &tables, const QByteArray &settings)
{
    // content.xml declares the office, table, text, calcext and xlink prefixes, so the `tables`
    // and `settings` passed in may use them. `settings` is placed before `tables` inside
    // office:spreadsheet.
    return {
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"content.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
                        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                        "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" "
                        "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><office:body><office:spreadsheet>"
                            + settings + tables + "</office:spreadsheet></office:body></office:document-content>"},
    };
}
