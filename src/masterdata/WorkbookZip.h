#pragma once

// The zip package of an .xlsx or .ods, and its XML parts read as a stream:
// a part is unpacked in small chunks into the XML reader and never held whole.
// Internal to the workbook reader.

#include <QString>
#include <QXmlStreamReader>

#include <zip.h>

// Counts the bytes unpacked for one sheet (or the sheet list) against
// WorkbookLimits::MaxUnpackedBytes, first as the zip declares them, then as
// they really come, since a zip may lie about its sizes.
class UnpackBudget
{
public:
    explicit UnpackBudget(const QString &sheetName) : sheetName_(sheetName) { }
    void Declare(qint64 bytes);
    void Spend(qint64 bytes);

private:
    QString sheetName_;
    qint64 declared_ = 0;
    qint64 spent_ = 0;
};

class ZipPackage
{
public:
    // Throws WorkbookError (Unreadable) for a file that is no zip or a damaged one.
    explicit ZipPackage(const QString &path);
    ~ZipPackage();
    ZipPackage(const ZipPackage &) = delete;
    ZipPackage &operator=(const ZipPackage &) = delete;

    // Part names are compared without letter case, as the package formats do.
    bool Has(const QString &name) const { return Find(name) >= 0; }
    qint64 Find(const QString &name) const;
    qint64 DeclaredSize(const QString &name) const;
    // The start of a small part (the mimetype of an .ods), at most `bytes` long.
    QByteArray Head(const QString &name, int bytes) const;

    zip_t *Handle() const { return zip_; }

private:
    zip_t *zip_ = nullptr;
};

// One XML part, read token by token. Elements are told by their local name
// (prefixes and namespaces differ between writers). Throws WorkbookError:
// Unreadable for a missing part or bad XML, TooLarge when the budget runs out.
class XmlPart
{
public:
    XmlPart(const ZipPackage &zip, const QString &name, UnpackBudget &budget);
    ~XmlPart();
    XmlPart(const XmlPart &) = delete;
    XmlPart &operator=(const XmlPart &) = delete;

    QXmlStreamReader::TokenType Next();
    // The next element that starts inside the element open at `depth` (0: the
    // document); false once that element ends. Characters in between are passed over.
    bool NextChild(int depth);
    // Passes over the rest of the element just started.
    void Skip();
    int Depth() const { return depth_; }
    QStringView Name() const { return xml_.name(); }
    // The first attribute of that local name, whatever its namespace.
    QStringView Attribute(QLatin1String localName) const;
    QStringView Attribute(QLatin1String namespaceUri, QLatin1String localName) const;
    QStringView Text() const { return xml_.text(); }

private:
    bool Feed();

    QString name_;
    zip_file_t *file_ = nullptr;
    UnpackBudget &budget_;
    QXmlStreamReader xml_;
    int depth_ = 0;
    bool rootSeen_ = false;
    bool exhausted_ = false;
};
