#pragma once

// Workbooks made by hand for the reader's tests: a zip written from part name
// to content, and the few parts every .xlsx and .ods needs around its cells.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

using ZipParts = QList<QPair<QString, QByteArray>>;

// Writes the parts in order, deflated (the first stored when it is "mimetype", as an .ods needs).
void WriteZip(const QString &path, const ZipParts &parts);

// Sets the uncompressed size the zip declares for a part, in its local header and its central directory.
void DeclareSize(const QString &path, const QString &part, quint32 size);

// An .xlsx with one sheet "Data" holding `sheetData` (the rows), the shared
// strings `sharedStrings` (the <si> elements) and the cell formats `cellXfs`
// (the <xf> elements; numFmts in `numFmts`). `workbookPr` goes inside <workbookPr .../>.
ZipParts XlsxParts(const QByteArray &sheetData, const QByteArray &sharedStrings = {}, const QByteArray &cellXfs = {},
                   const QByteArray &numFmts = {}, const QByteArray &workbookPr = {});

// An .ods whose content holds `tables` (the <table:table> elements) after `settings`.
ZipParts OdsParts(const QByteArray &tables, const QByteArray &settings = {});
