/*
 * Wraps libzip to open a package read-only and stream one XML part at a time. XmlPart pulls its
 * part in 64 KiB chunks, and only when QXmlStreamReader runs short of data, charging each chunk to
 * the sheet's UnpackBudget. It also counts element depth, so NextChild and Skip can walk the tree
 * without keeping it. Declared and real unpacked bytes are counted separately, each against the
 * same limit.
 */
#include "WorkbookZip.h"

#include "WorkbookFormats.h"

#include <QFile>

using WorkbookFormats::Unreadable;

namespace {

constexpr int ChunkBytes = 64 * 1024;

QString ZipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

}  // namespace

void UnpackBudget::Declare(qint64 bytes)
{
    declared_ += bytes;
    if (declared_ > WorkbookLimits::MaxUnpackedBytes)
        throw WorkbookFormats::TooLargeUnpacked(sheetName_);
}

void UnpackBudget::Spend(qint64 bytes)
{
    spent_ += bytes;
    if (spent_ > WorkbookLimits::MaxUnpackedBytes)
        throw WorkbookFormats::TooLargeUnpacked(sheetName_);
}

ZipPackage::ZipPackage(const QString &path)
{
    int code = 0;
    zip_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip_)
        throw Unreadable(QStringLiteral("zip: ") + ZipErrorText(code));
}

ZipPackage::~ZipPackage()
{
    // zip_discard closes the archive without writing anything back.
    zip_discard(zip_);
}

qint64 ZipPackage::Find(const QString &name) const
{
    // A missing part gives a negative index, which Has() and the callers test for.
    return zip_name_locate(zip_, name.toUtf8().constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
}

qint64 ZipPackage::DeclaredSize(const QString &name) const
{
    zip_stat_t stat;
    const qint64 index = Find(name);
    // A missing part, or one whose size the zip does not state, gives 0, so declaring it takes
    // nothing from the budget.
    if (index < 0 || zip_stat_index(zip_, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return 0;
    return qint64(stat.size);
}

QByteArray ZipPackage::Head(const QString &name, int bytes) const
{
    const qint64 index = Find(name);
    zip_file_t *file = index < 0 ? nullptr : zip_fopen_index(zip_, zip_uint64_t(index), 0);
    if (!file)
        return {};
    QByteArray head(bytes, Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, head.data(), zip_uint64_t(bytes));
    zip_fclose(file);
    // A failed read gives an empty head, and a part shorter than `bytes` gives a shorter one.
    head.truncate(read < 0 ? 0 : int(read));
    return head;
}

XmlPart::XmlPart(const ZipPackage &zip, const QString &name, UnpackBudget &budget) : name_(name), budget_(budget)
{
    const qint64 index = zip.Find(name);
    if (index < 0)
        throw Unreadable(QStringLiteral("part %1 missing").arg(name));
    file_ = zip_fopen_index(zip.Handle(), zip_uint64_t(index), 0);
    if (!file_)
        throw Unreadable(QStringLiteral("%1: %2").arg(name, QString::fromUtf8(zip_strerror(zip.Handle()))));
}

XmlPart::~XmlPart()
{
    zip_fclose(file_);
}

bool XmlPart::Feed()
{
    if (exhausted_)
        return false;
    QByteArray chunk(ChunkBytes, Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file_, chunk.data(), ChunkBytes);
    if (read < 0)
        throw Unreadable(QStringLiteral("%1: %2").arg(name_, QString::fromUtf8(zip_file_strerror(file_))));
    if (read == 0) {
        exhausted_ = true;
        return false;
    }
    budget_.Spend(read);
    chunk.truncate(int(read));
    xml_.addData(chunk);
    return true;
}

QXmlStreamReader::TokenType XmlPart::Next()
{
    for (;;) {
        const QXmlStreamReader::TokenType token = xml_.readNext();
        switch (token) {
        case QXmlStreamReader::Invalid:
            // The data ran out mid-document, so another chunk is fed and the token read again.
            if (xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
                if (Feed())
                    continue;
                if (rootSeen_ && depth_ == 0)  // all read; the reader cannot know no more data comes
                    return QXmlStreamReader::EndDocument;
            }
            // Any other error, or running dry before the root element has closed, means the XML is
            // bad or cut off.
            throw Unreadable(
                QStringLiteral("%1, line %2: %3").arg(name_).arg(xml_.lineNumber()).arg(xml_.errorString()));
        case QXmlStreamReader::StartElement:
            // Depth is raised before the token is returned, so once the root has started, Depth()
            // is 1.
            ++depth_;
            rootSeen_ = true;
            break;
        case QXmlStreamReader::EndElement:
            --depth_;
            break;
        default:
            break;
        }
        return token;
    }
}

bool XmlPart::NextChild(int depth)
{
    for (;;) {
        switch (Next()) {
        case QXmlStreamReader::StartElement:
            // For example, NextChild(1) called inside the root returns each element at depth 2 and
            // passes over deeper ones. The root's end brings depth_ to 0, below 1, and returns
            // false.
            if (depth_ == depth + 1)
                return true;
            break;
        case QXmlStreamReader::EndElement:
            if (depth_ < depth)
                return false;
            break;
        case QXmlStreamReader::EndDocument:
            return false;
        default:
            break;
        }
    }
}

void XmlPart::Skip()
{
    // Skip is called just after a start element, so depth_ is that element's depth; reading stops
    // once its end element lowers depth_ below it.
    const int depth = depth_;
    while (depth_ >= depth) {
        if (Next() == QXmlStreamReader::EndDocument)
            return;
    }
}

QStringView XmlPart::Attribute(QLatin1String localName) const
{
    for (const QXmlStreamAttribute &attribute : xml_.attributes()) {
        if (attribute.name() == localName)
            return attribute.value();
    }
    return {};
}

QStringView XmlPart::Attribute(QLatin1String namespaceUri, QLatin1String localName) const
{
    return xml_.attributes().value(namespaceUri, localName);
}
