// The used range of each sheet of an .xls, read from the file's own records
// (the DIMENSIONS record of each sheet) without freexl, which makes room for
// every cell of those ranges as soon as it opens a file, even for its sheet list.

#include "XlsRanges.h"

#include "WorkbookFormats.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <optional>
#include <memory>
#include <vector>

using WorkbookFormats::Unreadable;

namespace {

constexpr uint32_t EndOfChain = 0xFFFFFFFE;
// Sector numbers up to this value name real sectors. Larger values end a chain or mark table slots
// to pass over, so every loop over a chain stops at them.
constexpr uint32_t MaxSector = 0xFFFFFFFA;

uint16_t U16(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

uint32_t U32(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The loop stops at the end of the bytes, so a length that runs past the data gives a shorter
// string instead of reading beyond it.
QString Utf16(const QByteArray &bytes, int at, int length)
{
    QString text;
    for (int i = 0; i < length && at + 2 * i + 2 <= bytes.size(); ++i)
        text += QChar(U16(bytes, at + 2 * i));
    return text;
}

// A stream of the compound file: its sectors, found through the file's
// allocation table, either in the file itself or in the mini stream.
class Stream
{
public:
    // With no container, the sectors are sectors of the file. Otherwise they are 64-byte sectors
    // inside the container stream. size_ may be less than the chain's sectors times sectorSize,
    // and reads stop at it.
    Stream(QFile &file, const Stream *container, uint32_t sectorSize, std::vector<uint32_t> sectors, qint64 size)
        : file_(file), container_(container), sectorSize_(sectorSize), sectors_(std::move(sectors)), size_(size)
    {
    }

    qint64 Size() const { return size_; }

    QByteArray Read(qint64 at, int bytes) const
    {
        QByteArray data;
        while (bytes > 0 && at < size_) {
            // Example: with 512-byte sectors, reading 100 bytes at 1000 takes 24 bytes from offset
            // 488 of the chain's second sector, then 76 from the start of its third. If the chain
            // or size ends first, the result comes back shorter.
            const size_t index = size_t(at / sectorSize_);
            if (index >= sectors_.size())
                break;
            const int inner = int(at % sectorSize_);
            const int take = std::min<qint64>({bytes, qint64(sectorSize_) - inner, size_ - at});
            const qint64 place = qint64(sectors_[index]) * sectorSize_ + inner;
            // File sector n starts at (n + 1) times the sector size, because the first
            // sector-sized block holds the header. Mini sectors are read instead as offsets into
            // the container stream.
            data += container_ ? container_->Read(place, take) : ReadFile(place + sectorSize_, take);
            at += take;
            bytes -= take;
        }
        return data;
    }

private:
    QByteArray ReadFile(qint64 at, int bytes) const
    {
        // A failed seek gives no bytes, so Read returns short rather than throwing.
        if (!file_.seek(at))
            return {};
        return file_.read(bytes);
    }

    QFile &file_;
    const Stream *container_;
    uint32_t sectorSize_;
    std::vector<uint32_t> sectors_;
    qint64 size_;
};

class CompoundFile
{
public:
    explicit CompoundFile(const QString &path) : file_(path)
    {
        if (!file_.open(QIODevice::ReadOnly))
            throw Unreadable(file_.errorString());
        header_ = file_.read(512);
        if (header_.size() < 512)
            throw Unreadable(QStringLiteral("compound file header cut short"));
        // The header gives the sector size as a power of two: 9 gives 512 bytes and 12 gives 4096.
        // The allocation table is then read in full before any stream is built.
        const int shift = U16(header_, 30);
        if (shift != 9 && shift != 12)
            throw Unreadable(QStringLiteral("compound file sector size"));
        sectorSize_ = 1u << shift;
        ReadAllocationTable();
    }

    // The workbook stream ("Workbook", or "Book" of Excel 5).
    Stream Workbook()
    {
        // The directory is a chain of regular sectors starting at the sector the header gives at
        // offset 48. Its length is the whole chain, read in 128-byte entries.
        const Stream directory = Chain(U32(header_, 48), nullptr, sectorSize_, -1);
        for (qint64 at = 0; at + 128 <= directory.Size(); at += 128) {
            const QByteArray entry = directory.Read(at, 128);
            if (entry.size() < 128)
                break;
            // The name's byte length includes one terminating character, so 18 bytes gives 8
            // characters. The clamp keeps a damaged length between 0 and 31 characters.
            const QString name = Utf16(entry, 0, std::clamp<int>(U16(entry, 64), 2, 64) / 2 - 1);
            const uint32_t start = U32(entry, 116);
            const qint64 size = U32(entry, 120);
            // An entry of type 5 holds the mini stream. It has to come before a small workbook
            // entry, or ReadMiniTable finds no mini stream and throws.
            if (entry.at(66) == 5) {
                miniStream_ = std::make_unique<Stream>(Chain(start, nullptr, sectorSize_, size));
            } else if (entry.at(66) == 2
                       && (name.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) == 0
                           || name.compare(QLatin1String("Book"), Qt::CaseInsensitive) == 0)) {
                // A stream at least as long as the header's cutoff at offset 56 lives in regular
                // sectors; a shorter one lives in the mini stream, chained through the mini table.
                // The returned Stream refers to this object's file and mini stream, so the
                // CompoundFile must outlive it.
                if (size >= U32(header_, 56))
                    return Chain(start, nullptr, sectorSize_, size);
                ReadMiniTable();
                return Chain(start, miniStream_.get(), 64, size);
            }
        }
        throw Unreadable(QStringLiteral("no workbook stream"));
    }

private:
    std::vector<uint32_t> Sectors(uint32_t start, const std::vector<uint32_t> &table) const
    {
        std::vector<uint32_t> sectors;
        // The chain is followed through the table until a value above MaxSector; for example,
        // table[3] = 7 and table[7] = EndOfChain give {3, 7}. An index outside the table, or more
        // steps than the table has entries (a loop), throws.
        for (uint32_t s = start; s <= MaxSector; s = table[s]) {
            if (s >= table.size() || sectors.size() > table.size())
                throw Unreadable(QStringLiteral("compound file chain broken"));
            sectors.push_back(s);
        }
        return sectors;
    }

    // size -1: as long as the chain.
    Stream Chain(uint32_t start, const Stream *container, uint32_t sectorSize, qint64 size)
    {
        std::vector<uint32_t> sectors = Sectors(start, container ? miniTable_ : table_);
        const qint64 length = size < 0 ? qint64(sectors.size()) * sectorSize : size;
        return Stream(file_, container, sectorSize, std::move(sectors), length);
    }

    QByteArray Sector(uint32_t sector)
    {
        if (!file_.seek((qint64(sector) + 1) * sectorSize_))
            throw Unreadable(QStringLiteral("compound file cut short"));
        const QByteArray data = file_.read(sectorSize_);
        if (data.size() < int(sectorSize_))
            throw Unreadable(QStringLiteral("compound file cut short"));
        return data;
    }

    void ReadAllocationTable()
    {
        std::vector<uint32_t> tableSectors;
        // The header lists the first 109 table sectors from offset 76. Further ones sit in a chain
        // of extra sectors that starts at the sector given at offset 68 and is as long as the
        // count at offset 72. Each of those holds sector numbers except its last 4 bytes, which
        // name the next.
        for (int i = 0; i < 109; ++i)
            tableSectors.push_back(U32(header_, 76 + 4 * i));
        uint32_t next = U32(header_, 68);
        for (uint32_t count = U32(header_, 72); count > 0 && next <= MaxSector; --count) {
            const QByteArray sector = Sector(next);
            for (int i = 0; i + 4 < int(sectorSize_); i += 4)
                tableSectors.push_back(U32(sector, i));
            next = U32(sector, int(sectorSize_) - 4);
        }
        const qint64 fileSectors = file_.size() / sectorSize_;
        for (const uint32_t s : tableSectors) {
            if (s > MaxSector)
                continue;
            // The table cannot list more sectors than the file holds, which stops a damaged header
            // from growing it without bound.
            if (qint64(table_.size()) > fileSectors)
                throw Unreadable(QStringLiteral("compound file allocation table too long"));
            const QByteArray sector = Sector(s);
            for (int i = 0; i < int(sectorSize_); i += 4)
                table_.push_back(U32(sector, i));
        }
    }

    void ReadMiniTable()
    {
        if (!miniStream_)
            throw Unreadable(QStringLiteral("no mini stream"));
        // The mini table's chain starts at the sector given at header offset 60, and its read is
        // capped at 64 MiB.
        const Stream table = Chain(U32(header_, 60), nullptr, sectorSize_, -1);
        const QByteArray bytes = table.Read(0, int(std::min<qint64>(table.Size(), 64 * 1024 * 1024)));
        for (int i = 0; i + 4 <= bytes.size(); i += 4)
            miniTable_.push_back(U32(bytes, i));
    }

    QFile file_;
    QByteArray header_;
    uint32_t sectorSize_ = 512;
    std::vector<uint32_t> table_;
    std::vector<uint32_t> miniTable_;
    std::unique_ptr<Stream> miniStream_;
};

struct Record
{
    uint16_t type = 0;
    QByteArray data;
};

Record ReadRecord(const Stream &stream, qint64 &at)
{
    const QByteArray head = stream.Read(at, 4);
    if (head.size() < 4)
        throw Unreadable(QStringLiteral("workbook stream cut short"));
    // A record is a 16-bit type, a 16-bit body length, then the body. A body cut off by the
    // stream's end comes back shorter, yet `at` still moves past the stated length, so the
    // callers' `at < Size()` test ends their loop.
    Record record{U16(head, 0), stream.Read(at + 4, U16(head, 2))};
    at += 4 + U16(head, 2);
    return record;
}

constexpr uint16_t EofRecord = 0x000A;
constexpr uint16_t BoundSheetRecord = 0x0085;
constexpr uint16_t DimensionsRecord = 0x0200;

constexpr uint16_t BofRecord = 0x0809;
constexpr uint16_t FormatRecord = 0x041E;
constexpr uint16_t XfRecord = 0x00E0;
constexpr uint16_t FormulaRecord = 0x0006;
constexpr uint16_t StringRecord = 0x0207;
constexpr uint16_t ContinueRecord = 0x003C;

// The sheet's name in a BOUNDSHEET record: 8-bit in Excel 5, compressed or UTF-16 in Excel 97.
QString SheetName(const QByteArray &data, bool biff8)
{
    if (data.size() < 8)
        return {};
    // Byte 6 holds the character count. In the Excel 97 layout, bit 0 of byte 7 chooses UTF-16,
    // and Excel 5 text starts at byte 7 with no flag.
    const int length = quint8(data.at(6));
    if (biff8 && (data.at(7) & 1))
        return Utf16(data, 8, length);
    const int at = biff8 ? 8 : 7;
    return QString::fromLatin1(data.constData() + at, std::min<int>(length, data.size() - at));
}

// The rows and columns a sheet's DIMENSIONS record gives (last row and column + 1).
XlsRange SheetRange(const Stream &stream, qint64 at, const QString &name)
{
    // The walk starts at the sheet's BOF offset and goes to its EOF, at most 10000 records. A
    // 14-byte DIMENSIONS record has a 32-bit row at 4 and a column at 10, and a shorter one 16-bit
    // values at 2 and 6. A sheet without the record gives 0 rows and 0 columns.
    for (int records = 0; records < 10000 && at < stream.Size(); ++records) {
        const Record record = ReadRecord(stream, at);
        if (record.type == EofRecord)
            break;
        if (record.type == DimensionsRecord && record.data.size() >= 14)
            return {name, U32(record.data, 4), U16(record.data, 10)};
        if (record.type == DimensionsRecord && record.data.size() >= 10)
            return {name, U16(record.data, 2), U16(record.data, 6)};
    }
    return {name, 0, 0};
}

// A text of the workbook's records: a 16-bit length (8-bit in Excel 5), then in
// Excel 97 a flag byte telling 8-bit or UTF-16 characters; a text longer than its
// record goes on in CONTINUE records, each starting with its own flag byte.
class RecordText
{
public:
    RecordText(bool biff8, const QByteArray &data, int at, bool shortLength = false) : biff8_(biff8)
    {
        // With too few bytes for the length, the text stays empty and already complete.
        if (data.size() < at + (shortLength ? 1 : 2))
            return;
        remaining_ = shortLength ? quint8(data.at(at)) : U16(data, at);
        Take(data, at + (shortLength ? 1 : 2));
    }

    bool Complete() const { return remaining_ == 0; }
    void Continue(const QByteArray &data) { Take(data, 0); }
    const QString &Text() const { return text_; }

private:
    void Take(const QByteArray &data, int at)
    {
        bool wide = false;
        // Each piece, the first and every CONTINUE, starts with its own flag byte. `available`
        // counts characters, so 7 bytes after a wide flag hold 3.
        if (biff8_ && at < data.size())
            wide = data.at(at++) & 1;
        const int available = wide ? (data.size() - at) / 2 : data.size() - at;
        const int take = std::max(0, std::min(remaining_, available));
        text_ += wide ? Utf16(data, at, take) : QString::fromLatin1(data.constData() + at, take);
        remaining_ -= take;
        // A piece that yields nothing ends the text, so a text cut short finishes with what it has
        // instead of waiting for more records.
        if (take == 0)
            remaining_ = 0;
    }

    bool biff8_;
    int remaining_ = 0;
    QString text_;
};

QString ErrorText(int code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    default:
        // Any code not listed reads as "#N/A".
        return QStringLiteral("#N/A");
    }
}

struct Globals
{
    bool biff8 = true;
    // Filled in XF record order, so an XF index looks up its entry directly.
    std::vector<bool> dateStyles;  // by XF index
    QHash<QString, qint64> sheetStarts;
};

// The workbook's own part: its sheets and, for each cell format, whether it shows a date.
Globals ReadGlobals(const Stream &workbook)
{
    Globals globals;
    qint64 at = 0;
    const Record bof = ReadRecord(workbook, at);
    if (bof.type != BofRecord || bof.data.size() < 2)
        throw Unreadable(QStringLiteral("workbook stream without BOF"));
    // A BOF version of 0x0600 selects the Excel 97 layout; any other version is read as Excel 5,
    // whose format texts have an 8-bit length.
    globals.biff8 = U16(bof.data, 0) == 0x0600;
    QHash<int, bool> customFormats;
    std::vector<int> styleFormats;
    for (int records = 0; at < workbook.Size() && records < 1000000; ++records) {
        const Record record = ReadRecord(workbook, at);
        if (record.type == EofRecord)
            break;
        if (record.type == BoundSheetRecord && record.data.size() >= 4)
            globals.sheetStarts.insert(SheetName(record.data, globals.biff8), U32(record.data, 0));
        else if (record.type == FormatRecord && record.data.size() >= 3)
            customFormats.insert(U16(record.data, 0),
                                 WorkbookFormats::DateFormatCode(
                                     RecordText(globals.biff8, record.data, 2, !globals.biff8).Text()));
        else if (record.type == XfRecord && record.data.size() >= 4)
            styleFormats.push_back(U16(record.data, 2));
    }
    // Each XF's format id is checked first among the workbook's own formats, then among the
    // built-in date formats. Resolving after the loop means the lookup does not depend on the
    // order of the records.
    for (const int id : styleFormats)
        globals.dateStyles.push_back(customFormats.value(id, WorkbookFormats::BuiltInDateFormat(id)));
    return globals;
}

// A FORMULA record's saved result: a number, or a mark that the result is a text
// (in the STRING record after it), a boolean, an error or an empty text.
QVariant FormulaResult(const QByteArray &data, bool &textFollows, bool dateStyle, const QDate &origin)
{
    textFollows = false;
    // The result is an 8-byte double at offset 6 unless bytes 12 to 13 are 0xFFFF. A date-styled
    // number becomes a QDate, but stays a number when DayOfSerial gives no valid day.
    if (U16(data, 12) != 0xFFFF) {
        const double number = qFromLittleEndian<double>(data.constData() + 6);
        const QDate date = dateStyle ? WorkbookFormats::DayOfSerial(origin, number) : QDate();
        return date.isValid() ? QVariant(date) : QVariant(number);
    }
    // Byte 6 tags the result: 0 means a text in the next STRING record, 1 a boolean and 2 an error
    // code (both in byte 8); any other tag gives an invalid value.
    switch (quint8(data.at(6))) {
    case 0:
        textFollows = true;
        return {};
    case 1:
        return data.at(8) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case 2:
        return ErrorText(quint8(data.at(8)));
    default:
        return {};
    }
}

}  // namespace

XlsFormulaResults ReadXlsFormulaResults(const QString &path, const QString &sheetName, const QDate &origin)
{
    // The file and its globals are read afresh on each call. A sheet name that is not found gives
    // empty results.
    CompoundFile file(path);
    const Stream workbook = file.Workbook();
    const Globals globals = ReadGlobals(workbook);
    XlsFormulaResults results;
    if (!globals.sheetStarts.contains(sheetName))
        return results;
    qint64 at = globals.sheetStarts.value(sheetName);
    qint64 pending = -1;  // the cell whose text result is still to come
    std::optional<RecordText> text;
    for (int records = 0; at < workbook.Size() && records < 10000000; ++records) {
        const Record record = ReadRecord(workbook, at);
        if (record.type == EofRecord)
            break;
        // The XF index is at offset 4; one beyond the known XFs counts as not date-styled. The key
        // comes from the record's first two 16-bit fields through XlsCellKey.
        if (record.type == FormulaRecord && record.data.size() >= 14) {
            const int xf = U16(record.data, 4);
            const bool dateStyle = xf < int(globals.dateStyles.size()) && globals.dateStyles[size_t(xf)];
            bool textFollows = false;
            const QVariant value = FormulaResult(record.data, textFollows, dateStyle, origin);
            const qint64 key = XlsCellKey(U16(record.data, 0), U16(record.data, 2));
            // pending is set or cleared on every FORMULA record, so a STRING record is only taken
            // for the formula just before it.
            pending = textFollows ? key : -1;
            // A result that is still a double equal to 0 is stored with an invalid value and
            // false. Other results are stored only when valid and not waiting for a text.
            if (value.typeId() == QMetaType::Double && value.toDouble() == 0)
                results.insert(key, {QVariant(), false});
            else if (!textFollows && value.isValid())
                results.insert(key, {value});
        } else if (record.type == StringRecord && pending >= 0) {
            // The STRING record's text starts at offset 0 with a 16-bit length. If it is longer
            // than the record, the CONTINUE records after it finish it before it is stored.
            text.emplace(globals.biff8, record.data, 0);
            if (text->Complete())
                results.insert(pending, {text->Text()});
        } else if (record.type == ContinueRecord && text && !text->Complete()) {
            text->Continue(record.data);
            if (text->Complete())
                results.insert(pending, {text->Text()});
        }
    }
    return results;
}

QVector<XlsRange> ReadXlsRanges(const QString &path)
{
    CompoundFile file(path);
    const Stream workbook = file.Workbook();
    QVector<XlsRange> ranges;
    qint64 at = 0;
    const Record bof = ReadRecord(workbook, at);
    if (bof.type != BofRecord || bof.data.size() < 2)
        throw Unreadable(QStringLiteral("workbook stream without BOF"));
    const bool biff8 = U16(bof.data, 0) == 0x0600;
    for (int records = 0; at < workbook.Size() && records < 1000000; ++records) {
        const Record record = ReadRecord(workbook, at);
        if (record.type == EofRecord)
            break;
        // Each BOUNDSHEET record gives the offset of its sheet's BOF, where SheetRange reads the
        // dimensions, so the ranges come in the order the records list the sheets.
        if (record.type == BoundSheetRecord && record.data.size() >= 4)
            ranges.append(SheetRange(workbook, U32(record.data, 0), SheetName(record.data, biff8)));
    }
    return ranges;
}
