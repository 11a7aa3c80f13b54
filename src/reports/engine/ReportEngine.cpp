/*
 * Turns a report template and its data sets into a PreparedReport of positioned page items.
 * Preparation first compiles every band and object, parsing and binding their expressions so that
 * unknown names fail before any page is made. It then runs one pass over the main data set, and a
 * second when the report asks for two passes or uses totalpages. A pass turns rows into a stream
 * of entries (bands, group open and close markers, page breaks, numbering restarts). Entries go
 * through a buffer for keep-together groups and a hold for keep-with-next chains before PutBand
 * places them at the running y on the current page and column. Preparation is also the
 * ExpressionScope that serves fields, variables, SUM and tallies from its evaluation state.
 */
#include "ReportEngine.h"

#include "Barcode.h"
#include "Clock.h"
#include "DataSet.h"
#include "DisplayFormat.h"
#include "Expression.h"
#include "ReportError.h"
#include "TextMeasure.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace {

// Space between a text object's edge and its text (mm).
constexpr double PaddingX = 0.8;
// Vertical padding at the top and bottom of a text object (mm).
constexpr double PaddingY = 0.3;
// Tolerance for comparing millimetre and point values, so rounding does not decide whether
// something fits.
constexpr double Epsilon = 0.01;
// How far a text that does not fit may shrink: to this share of its size, never below the minimum (points).
constexpr double TextFloor = 0.55;
// Floor for any shrunk text. For example, a 10 pt text has a floor of max(4, 5.5) = 5.5 pt, and an
// amount always has a floor of 4 pt.
constexpr double MinimumFontSize = 4;
// Each shrinking step lowers the font by this many points and registers a new style.
constexpr double FontStep = 0.25;

// A template object ready to render. parts holds a text object's pieces, source the expression of
// a picture or barcode, and highlight the optional condition that switches to highlightStyle and
// the highlight fill. style and highlightStyle index the output report's style table.
struct CompiledObject
{
    const ReportObject *object = nullptr;
    std::vector<TextPart> parts;
    std::unique_ptr<Expr> source;
    std::unique_ptr<Expr> highlight;
    bool singleExpression = false;
    int style = 0;
    int highlightStyle = 0;
};

// A template band with its compiled objects. For a group header, condition is evaluated as the
// group's key. hasStretch tells Render whether the positions of objects must be recomputed after
// some of them grow.
struct CompiledBand
{
    const ReportBand *band = nullptr;
    std::vector<CompiledObject> objects;
    std::unique_ptr<Expr> condition;
    bool hasStretch = false;
    // These kinds are placed inside the current column. Every other band spans the page from the
    // left margin.
    bool InColumns() const
    {
        return band->kind == BandKind::DataHeader || band->kind == BandKind::GroupHeader || band->kind == BandKind::Data
               || band->kind == BandKind::GroupFooter;
    }
};

// A rendered band whose items are still in band-local millimetres. PutBand later moves them to the
// page.
struct BandInstance
{
    double height = 0;
    bool inColumns = false;
    QVector<PageItem> items;
};

// One step of the body as it goes onto the pages.
struct Entry
{
    // Band places a rendered band. OpenGroup and CloseGroup set and clear a header to repeat.
    // PageBreak forces a new page. NewSegment restarts page numbering.
    enum class Type { Band, OpenGroup, CloseGroup, PageBreak, NewSegment };
    Type type = Type::Band;
    BandInstance band;
    int level = 0;
    // A keepWithNext band is held until a later band without the flag arrives, and then the whole
    // chain must fit together. reprint marks an OpenGroup whose band is repeated at the top of
    // continued pages or columns.
    bool keepWithNext = false;
    bool reprint = false;
};

// What a rendered object gave: its items at the object's own place, and how much it grew.
struct ObjectOutput
{
    QVector<PageItem> items;
    double grow = 0;
};

// Owns all compiling, evaluation and placement state for one report. It is used once, through Run.
class Preparation : public ExpressionScope
{
public:
    // Keeps references to the template and the sources, so both must outlive the object. Only the
    // report name is copied into the output.
    Preparation(const ReportTemplate &report, const QVector<ReportSource> &sources) : report_(report), sources_(sources)
    {
        out_.name = report.name;
    }

    // Compiling can throw ReportError before any page exists. Counter names are keyed in lower
    // case, the same way Variable and Count look them up.
    PreparedReport Run()
    {
        Compile();
        for (const QString &counter : report_.counters)
            counters_.insert(counter.toLower(), 0);
        RunPass();
        // The first pass learns how many pages each numbering segment has. The second pass,
        // starting from scratch, can then print totalpages. During the first pass totalpages
        // evaluates to 0.
        if (report_.twoPass || usesTotalPages_) {
            firstPassSegments_ = SegmentSizes();
            RunPass();
        }
        return std::move(out_);
    }

private:
    // ---- compiling ------------------------------------------------------------

    void Compile()
    {
        // A single-kind band that appears twice replaces the earlier pointer, although both stay
        // owned by bands_. Group headers and footers keep their template order, which sets their
        // nesting level.
        for (const ReportBand &band : report_.bands) {
            CompiledBand compiled = CompileBand(band);
            switch (band.kind) {
            case BandKind::ReportTitle:
                title_ = Store(std::move(compiled));
                break;
            case BandKind::PageHeader:
                pageHeader_ = Store(std::move(compiled));
                break;
            case BandKind::DataHeader:
                dataHeader_ = Store(std::move(compiled));
                break;
            case BandKind::GroupHeader:
                groupHeaders_.push_back(Store(std::move(compiled)));
                break;
            case BandKind::Data:
                data_ = Store(std::move(compiled));
                break;
            case BandKind::GroupFooter:
                groupFooters_.push_back(Store(std::move(compiled)));
                break;
            case BandKind::Summary:
                summary_ = Store(std::move(compiled));
                break;
            case BandKind::PageFooter:
                pageFooter_ = Store(std::move(compiled));
                break;
            }
        }
        // Only the data band's data set drives rows. Groups without a data band are rejected
        // because they would have no rows to split.
        if (data_)
            mainSet_ = SourceIndex(data_->band->dataSet, QStringLiteral("band data"));
        else if (!groupHeaders_.empty())
            Fail(QStringLiteral("band groupHeader"), QStringLiteral("grup memerlukan band data"));
    }

    // Each compiled band sits behind its own unique_ptr, so the raw pointers handed out stay valid
    // while bands_ grows.
    CompiledBand *Store(CompiledBand compiled)
    {
        bands_.push_back(std::make_unique<CompiledBand>(std::move(compiled)));
        return bands_.back().get();
    }

    CompiledBand CompileBand(const ReportBand &band)
    {
        CompiledBand compiled;
        compiled.band = &band;
        // The band's name is used in error messages, or the generic word when it has none.
        const QString where = band.name.isEmpty() ? QStringLiteral("band") : band.name;
        if (!band.condition.isEmpty())
            compiled.condition = CompileExpression(band.condition, where);
        for (const ReportObject &object : band.objects) {
            compiled.objects.push_back(CompileObject(object));
            compiled.hasStretch = compiled.hasStretch || object.stretch;
        }
        return compiled;
    }

    // Both the normal and the highlight styles are registered. Without a highlight colour they are
    // equal, so StyleIndex returns the same index for both.
    CompiledObject CompileObject(const ReportObject &object)
    {
        CompiledObject compiled;
        compiled.object = &object;
        const QString where =
            QStringLiteral("objek %1").arg(object.name.isEmpty() ? QStringLiteral("tanpa nama") : object.name);
        if (object.kind == ObjectKind::Text) {
            try {
                compiled.parts = ParseTextTemplate(object.text);
            } catch (const ReportError &e) {
                Fail(where, e.Message());
            }
            for (TextPart &part : compiled.parts) {
                if (part.expression)
                    Bind(*part.expression, where);
            }
            // True only for a text made of exactly one expression and no literal pieces. Only such
            // a text can count as an amount.
            compiled.singleExpression = compiled.parts.size() == 1 && compiled.parts.front().expression;
        } else if (object.kind == ObjectKind::Picture || object.kind == ObjectKind::Barcode) {
            compiled.source = CompileExpression(object.text, where);
        }
        if (!object.highlight.isEmpty())
            compiled.highlight = CompileExpression(object.highlight, where);
        TextStyle style{object.font, object.alignment};
        compiled.style = out_.StyleIndex(style);
        if (object.highlightColor.isValid())
            style.font.color = object.highlightColor;
        compiled.highlightStyle = out_.StyleIndex(style);
        return compiled;
    }

    // Fail always throws, so Bind is never reached with a null expression.
    std::unique_ptr<Expr> CompileExpression(const QString &text, const QString &where)
    {
        std::unique_ptr<Expr> expr;
        try {
            expr = ParseExpression(text);
        } catch (const ReportError &e) {
            Fail(where, e.Message());
        }
        Bind(*expr, where);
        return expr;
    }

    // Every compile and evaluation error carries the report name and the place where it happened.
    [[noreturn]] void Fail(const QString &where, const QString &why) const
    {
        throw ReportError(QStringLiteral("Laporan %1, %2: %3").arg(report_.name, where, why));
    }

    // Data set names match case-insensitively, and the first match wins. An unknown name throws.
    int SourceIndex(const QString &name, const QString &where) const
    {
        for (int i = 0; i < sources_.size(); ++i) {
            if (sources_.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        Fail(where, QStringLiteral("data set \"%1\" tidak dikenal").arg(name));
    }

    bool IsTally(const QString &name) const
    {
        for (const Tally &tally : report_.tallies) {
            if (tally.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    // Resolves names once, so that a fault shows before any page is made.
    void Bind(Expr &root, const QString &where)
    {
        VisitExpression(root, [&](Expr &e) {
            if (e.kind == Expr::Kind::Field) {
                e.dataSet = SourceIndex(e.name, where);
                const DataSet *dataSet = sources_.at(e.dataSet).dataSet;
                if (!dataSet || !dataSet->Active())
                    Fail(where, QStringLiteral("data set %1 belum dibuka").arg(e.name));
                e.column = dataSet->FieldIndex(e.field);
                if (e.column < 0)
                    Fail(where, QStringLiteral("field \"%1\" tidak ada pada data set %2").arg(e.field, e.name));
            } else if (e.kind == Expr::Kind::Variable) {
                static const QStringList builtIn = {QStringLiteral("line"), QStringLiteral("line#"),
                                                    QStringLiteral("page"), QStringLiteral("totalpages"),
                                                    QStringLiteral("date"), QStringLiteral("time")};
                const QString name = e.name.toLower();
                if (!builtIn.contains(name) && !report_.counters.contains(e.name, Qt::CaseInsensitive))
                    Fail(where, QStringLiteral("variabel \"%1\" tidak dikenal").arg(e.name));
                usesTotalPages_ = usesTotalPages_ || name == QLatin1String("totalpages");
            } else if (e.kind == Expr::Kind::Call) {
                const bool sum = e.name.compare(QLatin1String("SUM"), Qt::CaseInsensitive) == 0;
                if (!sum && !IsTally(e.name))
                    Fail(where, QStringLiteral("fungsi \"%1\" tidak dikenal").arg(e.name));
                if (e.args.size() != 1)
                    Fail(where, QStringLiteral("fungsi %1 memerlukan satu argumen").arg(e.name));
            }
        });
    }

    // ---- evaluating -------------------------------------------------------------

    ReportValue Field(const Expr &reference) override
    {
        // rows_ holds the current record of each data set. A row outside the set gives a null
        // value instead of failing.
        const DataSet *dataSet = sources_.at(reference.dataSet).dataSet;
        const int row = rows_.at(reference.dataSet);
        if (row < 0 || row >= dataSet->RecordCount())
            return {};
        return ReportValue::FromVariant(dataSet->Value(row, reference.column));
    }

    ReportValue Variable(const Expr &variable) override
    {
        // page is the number printed on the current page within its numbering segment, not its
        // position in the report. Any other name is a declared counter (Bind checked it), looked
        // up in lower case.
        const QString name = variable.name.toLower();
        if (name == QLatin1String("line"))
            return ReportValue::OfInteger(line_);
        if (name == QLatin1String("line#"))
            return ReportValue::OfInteger(lineRunning_);
        if (name == QLatin1String("page"))
            return ReportValue::OfInteger(pages().isEmpty() ? 1 : pages().last().number);
        if (name == QLatin1String("totalpages"))
            return ReportValue::OfInteger(TotalPagesOfCurrentSegment());
        if (name == QLatin1String("date"))
            return ReportValue::OfDate(Clock::Instance().Today());
        if (name == QLatin1String("time"))
            return ReportValue::OfText(Clock::Instance().Now().time().toString(QStringLiteral("HH:mm:ss")));
        return ReportValue::OfInteger(counters_.value(name));
    }

    ReportValue Call(const Expr &call) override
    {
        // SUM receives its unevaluated argument because Sum evaluates it once per row. A tally
        // receives the argument's value.
        if (call.name.compare(QLatin1String("SUM"), Qt::CaseInsensitive) == 0)
            return Sum(*call.args.front());
        return Count(call.name, Evaluate(*call.args.front(), *this));
    }

    // The argument's text is lowered before it is compared with each case's match. The first
    // matching case of a tally with this name adds one to its counter and returns its result.
    // Every evaluation counts, and no match gives empty text.
    ReportValue Count(const QString &function, const ReportValue &argument)
    {
        const QString input = argument.AsText().toLower();
        for (const Tally &tally : report_.tallies) {
            if (tally.name.compare(function, Qt::CaseInsensitive) != 0)
                continue;
            for (const Tally::Case &c : tally.cases) {
                if (c.match == input) {
                    counters_[c.counter.toLower()] += 1;
                    return ReportValue::OfText(c.result);
                }
            }
        }
        return ReportValue::OfText(QString());
    }

    // The sum over the rows of the enclosing group, or of the whole report outside groups.
    ReportValue Sum(const Expr &inner)
    {
        // The cache key is the expression plus the current row range. The same SUM evaluated again
        // for the same group is therefore computed once, while the same SUM in another group is
        // computed separately.
        if (mainSet_ < 0)
            throw ReportError(QStringLiteral("SUM memerlukan band data"));
        const auto key = std::make_tuple(&inner, range_.first, range_.second);
        const auto cached = sums_.find(key);
        if (cached != sums_.end())
            return cached->second;
        // The main row is moved through the range and then restored, so the band being rendered
        // still sees its own row afterwards.
        const int saved = rows_[mainSet_];
        ReportValue total = ReportValue::OfInteger(0);
        for (int row = range_.first; row < range_.second; ++row) {
            rows_[mainSet_] = row;
            const ReportValue v = Evaluate(inner, *this);
            // The total stays an integer until a non-integer, non-null value appears, and from
            // then on it is real. For example, 2, 3 and 1.5 give integer 5 and then real 6.5. Null
            // values are skipped, and an empty range gives integer 0.
            if (v.type == ReportValue::Type::Integer && total.type == ReportValue::Type::Integer) {
                if (__builtin_add_overflow(total.integer, v.integer, &total.integer))
                    throw ReportError(QStringLiteral("jumlah SUM terlalu besar"));
            } else if (!v.IsNull())
                total = ReportValue::OfReal(total.AsReal() + v.AsReal());
        }
        rows_[mainSet_] = saved;
        sums_.emplace(key, total);
        return total;
    }

    // Evaluation errors are reported with the object's name.
    ReportValue EvaluateIn(const Expr &expr, const ReportObject &object)
    {
        try {
            return Evaluate(expr, *this);
        } catch (const ReportError &e) {
            Fail(QStringLiteral("objek %1").arg(object.name), e.Message());
        }
    }

    // ---- rendering bands -------------------------------------------------------------

    BandInstance Render(const CompiledBand &band)
    {
        // Every rendered band, page headers and footers included, takes the next instance number.
        BandInstance instance;
        instance.inColumns = band.InColumns();
        const int number = bandInstances_++;
        std::vector<ObjectOutput> outputs;
        outputs.reserve(band.objects.size());
        for (const CompiledObject &object : band.objects)
            outputs.push_back(RenderObject(object));
        const std::vector<double> shifts =
            band.hasStretch ? Shifts(band, outputs) : std::vector<double>(outputs.size(), 0.0);
        // The band grows by the most that any object grew or moved, keeping the space under it.
        double growth = 0;
        for (size_t i = 0; i < outputs.size(); ++i) {
            growth = qMax(growth, shifts[i] + outputs[i].grow);
            for (PageItem &item : outputs[i].items) {
                if (shifts[i] > 0)
                    Move(item, QPointF(0, shifts[i]));
                item.band = band.band->kind;
                item.bandInstance = number;
                instance.items.append(std::move(item));
            }
        }
        instance.height = band.band->height + growth;
        return instance;
    }

    // Objects below a grown object move down by its growth (and by what moved it).
    static std::vector<double> Shifts(const CompiledBand &band, const std::vector<ObjectOutput> &outputs)
    {
        // Objects are handled from top to bottom. Each one is pushed down by the largest
        // shift-plus-growth of any object that ends at or above its top. Objects that overlap
        // vertically, such as ones side by side, never push each other.
        std::vector<size_t> order(outputs.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return band.objects[a].object->rect.top() < band.objects[b].object->rect.top();
        });
        std::vector<double> shifts(outputs.size(), 0.0);
        for (size_t k = 0; k < order.size(); ++k) {
            const QRectF &rect = band.objects[order[k]].object->rect;
            for (size_t j = 0; j < k; ++j) {
                const size_t above = order[j];
                if (band.objects[above].object->rect.bottom() <= rect.top() + Epsilon)
                    shifts[order[k]] = qMax(shifts[order[k]], shifts[above] + outputs[above].grow);
            }
        }
        return shifts;
    }

    // Both rect and line are moved because line items are drawn from line while rows and frames
    // use rect.
    static void Move(PageItem &item, const QPointF &by)
    {
        item.rect.translate(by);
        item.line.translate(by);
    }

    ObjectOutput RenderObject(const CompiledObject &compiled)
    {
        const ReportObject &object = *compiled.object;
        // The highlight condition is evaluated for every kind of object, but only text and
        // rectangles use it.
        const bool highlighted = compiled.highlight && EvaluateIn(*compiled.highlight, object).IsTrue();
        switch (object.kind) {
        case ObjectKind::Text:
            return RenderText(compiled, highlighted);
        case ObjectKind::Line: {
            PageItem item;
            item.kind = PageItem::Kind::Line;
            // The line runs from the rectangle's top left to its bottom right corner, so a
            // horizontal line is an object with zero height.
            item.line = QLineF(object.rect.topLeft(), object.rect.bottomRight());
            item.rect = object.rect;
            item.penWidth = object.lineWidth;
            item.penColor = object.frameColor;
            return {{item}, 0};
        }
        case ObjectKind::Rectangle:
        case ObjectKind::RoundRectangle: {
            PageItem item;
            item.kind = PageItem::Kind::Rect;
            item.rect = object.rect;
            item.penWidth = object.lineWidth;
            item.penColor = object.frameColor;
            item.fill = highlighted && object.highlightFill.isValid() ? object.highlightFill : object.fill;
            item.radius = object.kind == ObjectKind::RoundRectangle ? object.cornerRadius : 0;
            return {{item}, 0};
        }
        case ObjectKind::Picture:
            return RenderPicture(compiled);
        case ObjectKind::Barcode:
            return RenderBarcode(compiled);
        }
        return {};
    }

    // The literal and evaluated parts are concatenated. single ends up holding the last
    // expression's value, which is the only one when singleExpression is set.
    ObjectOutput RenderText(const CompiledObject &compiled, bool highlighted)
    {
        const ReportObject &object = *compiled.object;
        QString text;
        ReportValue single;
        for (const TextPart &part : compiled.parts) {
            if (!part.expression) {
                text += part.literal;
                continue;
            }
            single = EvaluateIn(*part.expression, object);
            text += FormatValue(single, object.format);
        }
        int style = highlighted ? compiled.highlightStyle : compiled.style;
        const bool amount = compiled.singleExpression && single.IsNumber();
        QStringList lines;
        ObjectOutput output;
        // Empty text gives no lines and no growth, but the background and frame are still
        // produced.
        if (!text.isEmpty()) {
            const Fitted fitted = Fit(text, object, style, amount);
            lines = fitted.lines;
            style = fitted.style;
            output.grow = fitted.grow;
        }
        const double lineHeight = TextMeasure::LineHeight(out_.styles.at(style).font);
        const QRectF box = object.rect.adjusted(0, 0, 0, output.grow);
        AddBackground(object, box, highlighted, output.items);
        const double block = lines.size() * lineHeight;
        // Top alignment keeps the padding. Centring ignores it. For example, a 10 mm box with two
        // 4 mm lines starts at top + 1 mm.
        double y = box.top() + PaddingY;
        if (object.alignment & Qt::AlignVCenter)
            y = box.top() + (box.height() - block) / 2;
        else if (object.alignment & Qt::AlignBottom)
            y = box.bottom() - PaddingY - block;
        for (int i = 0; i < lines.size(); ++i) {
            PageItem item;
            item.kind = PageItem::Kind::Text;
            item.rect = QRectF(box.left() + PaddingX, y + i * lineHeight, box.width() - 2 * PaddingX, lineHeight);
            item.text = lines.at(i);
            item.style = style;
            // Every line except the last is justified, so a paragraph's final line stays ragged.
            item.justify = object.justify && i + 1 < lines.size();
            // The numeric value is kept only when the amount shows as one line, so each number in
            // the output matches exactly one text item.
            if (amount && lines.size() == 1) {
                item.hasNumber = true;
                item.number = single.AsReal();
            }
            output.items.append(item);
        }
        AddFrame(object, box, output.items);
        return output;
    }

    // The result of Fit: the lines to show, the style they use (possibly a shrunk one), and how
    // much the object grows.
    struct Fitted
    {
        QStringList lines;
        int style = 0;
        double grow = 0;
    };

    // Every text shows all of itself: a stretching object grows its band; any other
    // first shrinks its font down to a floor and only past it ends with an ellipsis.
    // An amount is never wrapped nor shortened: it shrinks until it fits.
    Fitted Fit(const QString &text, const ReportObject &object, int style, bool amount)
    {
        // The space available is the object's size minus the padding on both sides.
        const double width = object.rect.width() - 2 * PaddingX;
        const double height = object.rect.height() - 2 * PaddingY;
        const bool wrap = object.wordWrap && !amount;
        TextStyle shrunk = out_.styles.at(style);
        const double floor = amount ? MinimumFontSize : qMax(MinimumFontSize, shrunk.font.size * TextFloor);
        for (;;) {
            const QStringList lines = TextMeasure::Lines(shrunk.font, text, width, wrap);
            const double needed = lines.size() * TextMeasure::LineHeight(shrunk.font);
            // A stretching object never shrinks. It grows by whatever the lines need beyond its
            // height.
            if (object.stretch)
                return {lines, style, qMax(0.0, needed - height)};
            if (Fits(lines, shrunk.font, width, needed, height))
                return {lines, style, 0};
            // The font shrinks one step at a time until the text fits. When another step would go
            // below the floor, the lines are cut with Ellipsised at the current size.
            if (shrunk.font.size - FontStep < floor - Epsilon)
                return {Ellipsised(lines, shrunk.font, width, height), style, 0};
            shrunk.font.size -= FontStep;
            // Every intermediate size is registered, so the returned style always exists in the
            // style table.
            style = out_.StyleIndex(shrunk);
        }
    }

    // A single line is accepted even when it is taller than the box; only its width matters.
    // Several lines must also fit the height. Every line is checked for width because unwrapped
    // text or a very long word can exceed it.
    static bool Fits(const QStringList &lines, const ReportFont &font, double width, double needed, double height)
    {
        if (needed > height + Epsilon && lines.size() > 1)
            return false;
        for (const QString &line : lines) {
            if (TextMeasure::Width(font, line) > width + Epsilon)
                return false;
        }
        return true;
    }

    // The lines that fit, the last one ending in "…" where text had to go.
    static QStringList Ellipsised(QStringList lines, const ReportFont &font, double width, double height)
    {
        // Keeps as many lines as fit the height, but at least one. For example, 9.4 mm of height
        // with 4.5 mm lines gives room for 2.
        const int room = qMax(1, int((height + Epsilon) / TextMeasure::LineHeight(font)));
        const bool cut = lines.size() > room;
        lines = lines.mid(0, room);
        QString &last = lines.last();
        if (!cut && TextMeasure::Width(font, last) <= width + Epsilon)
            return lines;
        const QString ellipsis(QChar(0x2026));
        // Characters are dropped from the end until the text plus the ellipsis fits. The line can
        // end up as the ellipsis alone.
        while (!last.isEmpty() && TextMeasure::Width(font, last + ellipsis) > width + Epsilon)
            last.chop(1);
        last += ellipsis;
        return lines;
    }

    // The background is added before the text, so it is drawn beneath it. The highlight fill
    // replaces the normal fill only when it is valid.
    static void AddBackground(const ReportObject &object, const QRectF &box, bool highlighted, QVector<PageItem> &items)
    {
        const QColor fill = highlighted && object.highlightFill.isValid() ? object.highlightFill : object.fill;
        if (!fill.isValid())
            return;
        PageItem item;
        item.kind = PageItem::Kind::Rect;
        item.rect = box;
        item.fill = fill;
        items.append(item);
    }

    // A full frame becomes one unfilled rectangle. Otherwise each selected side becomes a line
    // item whose rect is the line's bounding box, so Move places both consistently.
    static void AddFrame(const ReportObject &object, const QRectF &box, QVector<PageItem> &items)
    {
        if (object.frame == FrameAll) {
            PageItem item;
            item.kind = PageItem::Kind::Rect;
            item.rect = box;
            item.penWidth = object.frameWidth;
            item.penColor = object.frameColor;
            items.append(item);
            return;
        }
        const std::pair<int, QLineF> sides[] = {{FrameLeft, QLineF(box.topLeft(), box.bottomLeft())},
                                                {FrameTop, QLineF(box.topLeft(), box.topRight())},
                                                {FrameRight, QLineF(box.topRight(), box.bottomRight())},
                                                {FrameBottom, QLineF(box.bottomLeft(), box.bottomRight())}};
        for (const auto &side : sides) {
            if (!(object.frame & side.first))
                continue;
            PageItem item;
            item.kind = PageItem::Kind::Line;
            item.line = side.second;
            item.rect = QRectF(side.second.p1(), side.second.p2()).normalized();
            item.penWidth = object.frameWidth;
            item.penColor = object.frameColor;
            items.append(item);
        }
    }

    // Only a non-empty byte value that decodes to an image gives a picture. The frame is drawn
    // either way.
    ObjectOutput RenderPicture(const CompiledObject &compiled)
    {
        const ReportObject &object = *compiled.object;
        const ReportValue value = EvaluateIn(*compiled.source, object);
        ObjectOutput output;
        if (value.type == ReportValue::Type::Bytes && !value.bytes.isEmpty()) {
            PageItem item;
            item.kind = PageItem::Kind::Picture;
            item.rect = object.rect;
            item.image = Picture(value.bytes);
            if (!item.image.isNull())
                output.items.append(item);
        }
        AddFrame(object, object.rect, output.items);
        return output;
    }

    // Decoded images are cached by their bytes, so the same picture on many rows is decoded once.
    // The returned reference is copied into the item at once.
    const QImage &Picture(const QByteArray &bytes)
    {
        auto it = pictures_.find(bytes);
        if (it == pictures_.end())
            it = pictures_.insert(bytes, QImage::fromData(bytes));
        return *it;
    }

    // An empty code gives nothing at all, not even a frame.
    ObjectOutput RenderBarcode(const CompiledObject &compiled)
    {
        const ReportObject &object = *compiled.object;
        const QString code = EvaluateIn(*compiled.source, object).AsText().trimmed();
        ObjectOutput output;
        if (code.isEmpty())
            return output;
        const double textHeight = object.showCode ? TextMeasure::LineHeight(object.font) : 0;
        PageItem bars;
        bars.kind = PageItem::Kind::Barcode;
        // When the code is shown, the bars leave one text line's height at the bottom for it.
        bars.rect =
            QRectF(object.rect.left(), object.rect.top(), object.rect.width(), object.rect.height() - textHeight);
        bars.code = code;
        try {
            bars.bars = Code39Bars(code, bars.rect.size());
            // The bar area is widened when the generated bars reach past the object's width.
            bars.rect.setWidth(qMax(bars.rect.width(), bars.bars.isEmpty() ? 0.0 : bars.bars.last().right()));
            output.items.append(bars);
        } catch (const ReportError &) {
            // A number Code 39 cannot carry leaves this card without bars, printed as text
            // below; the other cards of the class print as usual.
        }
        // The code is also printed as text when no bars could be made, so the value still appears.
        if (object.showCode || bars.bars.isEmpty()) {
            PageItem text;
            text.kind = PageItem::Kind::Text;
            text.rect = QRectF(object.rect.left(), bars.rect.bottom(), object.rect.width(), textHeight);
            text.text = code;
            text.style = out_.StyleIndex({object.font, Qt::AlignHCenter});
            output.items.append(text);
        }
        return output;
    }

    // ---- one pass over the data ------------------------------------------------------

    QVector<ReportPage> &pages() { return out_.pages; }

    // The range of all main rows, used by bands outside the row loop so that SUM there totals the
    // whole report.
    std::pair<int, int> WholeReport() const
    {
        return {0, mainSet_ >= 0 ? sources_.at(mainSet_).dataSet->RecordCount() : 0};
    }

    // Every piece of placement state is reset, so the second pass starts exactly like the first.
    // Each data set starts at its current record (RecNo is 1-based), or at -1 when it is empty.
    // Only the main set's row is moved during the pass.
    void RunPass()
    {
        out_.pages.clear();
        pageSegments_.clear();
        segment_ = 0;
        pageInSegment_ = 0;
        segmentPending_ = false;
        lineRunning_ = 0;
        line_ = 0;
        reprints_.assign(groupHeaders_.size() + 1, std::nullopt);
        held_.clear();
        heldOpens_.clear();
        buffer_.clear();
        keepDepth_ = 0;
        rows_.clear();
        for (const ReportSource &source : sources_)
            rows_.append(source.dataSet && source.dataSet->RecordCount() > 0 ? source.dataSet->RecNo() - 1 : -1);
        const int rowCount = mainSet_ >= 0 ? sources_.at(mainSet_).dataSet->RecordCount() : 0;
        rowCount_ = rowCount;
        range_ = {0, rowCount};
        StartFirstPage();
        if (mainSet_ >= 0)
            EmitRows(rowCount);
        // The summary sees the last row and sums over all rows.
        if (summary_) {
            if (rowCount > 0)
                rows_[mainSet_] = rowCount - 1;
            range_ = {0, rowCount};
            Place(BandEntry(Render(*summary_)));
        }
        FinishPage();
    }

    // Builds a Band entry; keepWithNext defaults to off.
    static Entry BandEntry(BandInstance band, bool keepWithNext = false)
    {
        Entry entry;
        entry.band = std::move(band);
        entry.keepWithNext = keepWithNext;
        return entry;
    }

    // Builds a marker entry with no band; level is the reprint slot for group markers.
    static Entry Marker(Entry::Type type, int level = 0)
    {
        Entry entry;
        entry.type = type;
        entry.level = level;
        return entry;
    }

    // For each row, the outermost group level whose value differs from the row before
    // (0 for the first row; the number of levels when no group changes).
    std::vector<int> GroupChanges(int rowCount)
    {
        // Example with two levels and keys (A,x), (A,x), (A,y), (B,y): the changes are 0, 2, 1, 0.
        // A change at an outer level stops the search, so inner keys are not consulted for that
        // row.
        const int levels = int(groupHeaders_.size());
        std::vector<int> change(rowCount, levels);
        std::vector<QString> previous(levels);
        for (int row = 0; row < rowCount; ++row) {
            rows_[mainSet_] = row;
            for (int g = 0; g < levels; ++g) {
                const CompiledBand &header = *groupHeaders_[g];
                QString key;
                try {
                    key = Evaluate(*header.condition, *this).AsText();
                } catch (const ReportError &e) {
                    Fail(QStringLiteral("kondisi grup"), e.Message());
                }
                if ((row == 0 || key != previous[g]) && change[row] == levels)
                    change[row] = g;
                previous[g] = key;
            }
            if (row == 0)
                change[row] = 0;
        }
        return change;
    }

    // groupEnd[g][row]: for a row that starts a group of level g, the row after its last.
    static std::vector<std::vector<int>> GroupEnds(const std::vector<int> &change, int levels)
    {
        // A group of level g starts at every row whose change is at or outside g, because a new
        // outer group also opens every inner one. With changes 0, 2, 1, 0, level 1 groups start at
        // rows 0, 2 and 3 and end at 2, 3 and 4.
        const int rowCount = int(change.size());
        std::vector<std::vector<int>> ends(levels, std::vector<int>(rowCount, rowCount));
        for (int g = 0; g < levels; ++g) {
            int next = rowCount;
            for (int row = rowCount - 1; row >= 0; --row) {
                if (change[row] <= g) {
                    ends[g][row] = next;
                    next = row;
                }
            }
        }
        return ends;
    }

    // Rows become entries in order: closed groups, newly opened group headers, and then the data
    // band.
    void EmitRows(int rowCount)
    {
        const int levels = int(groupHeaders_.size());
        const std::vector<int> change = GroupChanges(rowCount);
        const std::vector<std::vector<int>> ends = GroupEnds(change, levels);
        std::vector<int> starts(levels, 0);
        // The data header is rendered once, at the first row, and kept with the next band so it
        // never ends a page alone.
        if (rowCount > 0 && dataHeader_) {
            rows_[mainSet_] = 0;
            range_ = {0, rowCount};
            BandInstance header = Render(*dataHeader_);
            if (dataHeader_->band->reprintOnNewPage) {
                Entry open = Marker(Entry::Type::OpenGroup, DataHeaderSlot);
                open.band = header;
                open.reprint = true;
                // The reprint marker waits in pendingOpens_ and is emitted after the first data
                // row. The header therefore starts repeating only once it has been placed.
                pendingOpens_.push_back(std::move(open));
            }
            Emit(BandEntry(std::move(header), true));
        }
        for (int row = 0; row < rowCount; ++row) {
            if (row > 0)
                CloseGroups(change[row], row, starts);
            for (int g = change[row]; g < levels; ++g) {
                starts[g] = row;
                OpenGroup(g, row, ends[g][row]);
            }
            // line_ restarts whenever any group opens, so it counts rows within the innermost
            // group.
            if (change[row] < levels)
                line_ = 0;
            rows_[mainSet_] = row;
            // Data bands sum over their innermost group, or over all rows without groups.
            range_ = {levels > 0 ? starts[levels - 1] : 0,
                      levels > 0 ? ends[levels - 1][starts[levels - 1]] : rowCount};
            ++line_;
            ++lineRunning_;
            // The last row of a group goes with the group's footer, and the last row of all
            // with the summary, so that no footer or summary stands alone on a page.
            const bool lastOfGroup = levels > 0 && !groupFooters_.empty() && row + 1 == range_.second;
            const bool lastOfAll = summary_ && row + 1 == rowCount;
            Emit(BandEntry(Render(*data_), lastOfGroup || lastOfAll));
            for (Entry &open : pendingOpens_)
                Emit(std::move(open));
            pendingOpens_.clear();
        }
        if (rowCount > 0)
            CloseGroups(0, rowCount, starts);
    }

    // The new-page break is skipped for the first group, which avoids a blank first page.
    void OpenGroup(int level, int start, int end)
    {
        const CompiledBand &header = *groupHeaders_[level];
        if (header.band->startNewPage && start > 0)
            Emit(Marker(Entry::Type::PageBreak));
        if (header.band->resetPageNumbers)
            Emit(Marker(Entry::Type::NewSegment));
        // The depth is raised before the header is emitted, so the header is buffered along with
        // the rest of the group.
        if (header.band->keepTogether)
            ++keepDepth_;
        rows_[mainSet_] = start;
        range_ = {start, end};
        BandInstance instance = Render(header);
        // An open marker is emitted for every group. Without reprint it carries no band and only
        // clears nothing in Place.
        Entry open = Marker(Entry::Type::OpenGroup, GroupSlot(level));
        if (header.band->reprintOnNewPage) {
            open.band = instance;
            open.reprint = true;
        }
        Emit(BandEntry(std::move(instance), true));
        pendingOpens_.push_back(std::move(open));
    }

    // Closes the groups from the innermost down to level, before row end.
    void CloseGroups(int level, int end, const std::vector<int> &starts)
    {
        // Footers pair with headers in reverse order: the first footer closes the innermost group.
        // For example, with 3 headers and 2 footers, level 2 uses footer 0, level 1 uses footer 1,
        // and level 0 has none.
        const int levels = int(groupHeaders_.size());
        for (int g = levels - 1; g >= level; --g) {
            const int footerIndex = levels - 1 - g;
            if (footerIndex < int(groupFooters_.size())) {
                rows_[mainSet_] = end - 1;
                range_ = {starts[g], end};
                // A footer that ends the data is kept with the summary that follows it.
                Emit(BandEntry(Render(*groupFooters_[footerIndex]), summary_ && end == rowCount_));
            }
            Emit(Marker(Entry::Type::CloseGroup, GroupSlot(g)));
            // A kept group is placed only when the outermost open keep-together group closes, so
            // nested kept groups move as one.
            if (groupHeaders_[g]->band->keepTogether && --keepDepth_ == 0)
                FlushKeptGroup();
        }
    }

    // ---- placing onto pages -----------------------------------------------------------

    // Headers repeated on a continued page, in printing order: the data header, then the groups.
    static constexpr int DataHeaderSlot = 0;
    // Slot 0 belongs to the data header, so group level g uses slot g+1.
    static int GroupSlot(int level) { return level + 1; }

    // Inside a keep-together group, entries wait in buffer_ until FlushKeptGroup; outside one they
    // are placed at once.
    void Emit(Entry entry)
    {
        if (keepDepth_ > 0)
            buffer_.push_back(std::move(entry));
        else
            Place(std::move(entry));
    }

    // The group moves to a fresh column or page only when it does not fit here but would fit an
    // empty body. A taller group flows on from where it is.
    void FlushKeptGroup()
    {
        double height = 0;
        for (const Entry &entry : buffer_) {
            if (entry.type == Entry::Type::Band)
                height += entry.band.height;
        }
        std::vector<Entry> entries = std::move(buffer_);
        buffer_.clear();
        if (!Fits(height) && height <= BodyHeight())
            Break();
        for (Entry &entry : entries)
            Place(std::move(entry));
    }

    // A band is held while it is kept with the next one. The first band without the flag places
    // the whole held chain together.
    void Place(Entry entry)
    {
        switch (entry.type) {
        case Entry::Type::Band:
            if (entry.keepWithNext) {
                held_.push_back(std::move(entry.band));
                return;
            }
            held_.push_back(std::move(entry.band));
            PlaceTogether();
            return;
        case Entry::Type::OpenGroup:
            // A header still held back must not be repeated by a break before it is placed.
            if (!held_.empty())
                heldOpens_.push_back(std::move(entry));
            else if (entry.reprint)
                reprints_[entry.level] = std::move(entry.band);
            return;
        case Entry::Type::CloseGroup:
            reprints_[entry.level].reset();
            return;
        case Entry::Type::PageBreak:
            // A page break on a body that is still empty is ignored, so no blank page appears.
            if (bodyHasContent_)
                NewPage();
            return;
        case Entry::Type::NewSegment:
            StartSegment();
            return;
        }
    }

    // The held chain is placed as one block after at most one break. Its bands are not split
    // across further breaks.
    void PlaceTogether()
    {
        double height = 0;
        for (const BandInstance &band : held_)
            height += band.height;
        std::vector<BandInstance> bands = std::move(held_);
        held_.clear();
        if (!Fits(height))
            Break();
        for (BandInstance &band : bands) {
            PutBand(std::move(band));
            bodyHasContent_ = true;
        }
        // Open markers that arrived while bands were held are applied only after those bands are
        // placed, so a break within the chain cannot repeat a header before it first appears.
        std::vector<Entry> opens = std::move(heldOpens_);
        heldOpens_.clear();
        for (Entry &open : opens)
            Place(std::move(open));
    }

    // Example: 297 mm paper with a 10 mm bottom margin and a 15 mm page footer leaves the body
    // ending at 272 mm.
    double BodyBottom() const
    {
        const double footer = pageFooter_ ? pageFooter_->band->height : 0;
        return report_.page.paper.height() - report_.page.margins.bottom() - footer;
    }

    // The height between the top of the columns and the footer.
    double BodyHeight() const { return BodyBottom() - columnTop_; }
    bool Fits(double height) const { return y_ + height <= BodyBottom() + Epsilon; }

    // Moves on to the next column, or to a new page after the last one.
    void Break()
    {
        // A break on an empty body does nothing, so a band taller than the body is placed where it
        // is instead of opening an endless run of pages.
        if (!bodyHasContent_)
            return;
        if (column_ + 1 < report_.page.columns) {
            ++column_;
            y_ = columnTop_;
            Reprint();
            return;
        }
        NewPage();
    }

    // Column bands are shifted by the column's index. For example, column index 1 with a 60 mm
    // width, 5 mm gap and 10 mm margin starts at 75 mm. On a page with several columns, a
    // full-width band starts below the deepest column so it does not overlap any of them.
    void PutBand(BandInstance band)
    {
        double x = report_.page.margins.left();
        if (band.inColumns)
            x += column_ * (report_.page.columnWidth + report_.page.columnGap);
        else if (report_.page.columns > 1)
            y_ = qMax(y_, lowest_);
        const QPointF offset(x, y_);
        QVector<PageItem> &items = pages().last().items;
        for (PageItem &item : band.items) {
            Move(item, offset);
            items.append(std::move(item));
        }
        y_ += band.height;
        lowest_ = qMax(lowest_, y_);
    }

    // On the first page the title is placed before the page header, without any fit check, and it
    // is summed over the whole report.
    void StartFirstPage()
    {
        AddPage();
        if (title_) {
            range_ = WholeReport();
            PutBand(Render(*title_));
        }
        PutPageHeader();
    }

    // The old page gets its footer first. The new page gets its header and then the headers being
    // repeated.
    void NewPage()
    {
        FinishPage();
        AddPage();
        PutPageHeader();
        Reprint();
    }

    // A pending numbering restart takes effect on this new page, which becomes page 1. The segment
    // of each page is recorded for totalpages.
    void AddPage()
    {
        ReportPage page;
        page.size = report_.page.paper;
        if (segmentPending_) {
            ++segment_;
            pageInSegment_ = 0;
            segmentPending_ = false;
        }
        page.number = ++pageInSegment_;
        pageSegments_.push_back(segment_);
        pages().append(page);
        y_ = report_.page.margins.top();
        lowest_ = y_;
        column_ = 0;
        bodyHasContent_ = false;
    }

    // The header appears on the first page only when it asks to. The range is restored afterwards
    // because a page can start in the middle of a group.
    void PutPageHeader()
    {
        if (pageHeader_ && (pages().size() > 1 || pageHeader_->band->printOnFirstPage)) {
            const auto saved = range_;
            range_ = WholeReport();
            PutBand(Render(*pageHeader_));
            range_ = saved;
        }
        // Columns start below the header, or below the title as well on the first page.
        columnTop_ = y_;
    }

    // Repeats the headers in slot order: the data header first, then the groups from outermost to
    // innermost.
    void Reprint()
    {
        for (const std::optional<BandInstance> &header : reprints_) {
            if (header)
                PutBand(*header);
        }
    }

    // The footer always sits at the bottom of the body, whatever the current y. The running
    // position and range are restored for any band that follows.
    void FinishPage()
    {
        if (!pageFooter_ || pages().isEmpty())
            return;
        const double savedY = y_;
        const auto savedRange = range_;
        y_ = BodyBottom();
        range_ = WholeReport();
        PutBand(Render(*pageFooter_));
        y_ = savedY;
        range_ = savedRange;
    }

    // Pages from here on are numbered from 1 again.
    void StartSegment()
    {
        // If the current page is still empty, such as right after a page break, that page itself
        // becomes page 1 of the new segment. Otherwise the restart waits for the next page.
        if (!bodyHasContent_ && !pages().isEmpty()) {
            pageSegments_.back() = ++segment_;
            pageInSegment_ = 1;
            pages().last().number = 1;
            return;
        }
        segmentPending_ = true;
    }

    // Counts the pages in each segment. Run saves these counts from the first pass.
    QVector<int> SegmentSizes() const
    {
        QVector<int> sizes(segment_ + 1, 0);
        for (int segment : pageSegments_)
            ++sizes[segment];
        return sizes;
    }

    // Looks up the current page's segment in the first pass's counts. A segment that did not exist
    // in the first pass, or a call during the first pass, gives 0.
    int TotalPagesOfCurrentSegment() const
    {
        if (pageSegments_.empty())
            return 0;
        const int segment = pageSegments_.back();
        return segment < firstPassSegments_.size() ? firstPassSegments_.at(segment) : 0;
    }

    // The template and sources are held by reference, and the result is built in place.
    const ReportTemplate &report_;
    const QVector<ReportSource> &sources_;
    PreparedReport out_;

    // Owns every compiled band. The pointers below point into it.
    std::vector<std::unique_ptr<CompiledBand>> bands_;
    CompiledBand *title_ = nullptr;
    CompiledBand *pageHeader_ = nullptr;
    CompiledBand *dataHeader_ = nullptr;
    std::vector<CompiledBand *> groupHeaders_;
    CompiledBand *data_ = nullptr;
    std::vector<CompiledBand *> groupFooters_;
    CompiledBand *summary_ = nullptr;
    int rowCount_ = 0;
    CompiledBand *pageFooter_ = nullptr;
    // Index into sources_ of the data set that drives rows, or -1 without a data band.
    int mainSet_ = -1;
    bool usesTotalPages_ = false;

    // Evaluation state.
    QVector<int> rows_;
    // line_ counts rows within the innermost group; lineRunning_ counts rows across the whole
    // report.
    int line_ = 0;
    int lineRunning_ = 0;
    // range_ is the half-open main-set row range that SUM totals; sums_ caches totals per
    // expression and range; pictures_ caches decoded images across passes.
    std::pair<int, int> range_{0, 0};
    QHash<QString, qint64> counters_;
    std::map<std::tuple<const Expr *, int, int>, ReportValue> sums_;
    QHash<QByteArray, QImage> pictures_;

    // Placement state.
    std::vector<std::optional<BandInstance>> reprints_;
    // pendingOpens_ holds group markers to emit after the next data row; held_ and heldOpens_ hold
    // a keep-with-next chain; buffer_ and keepDepth_ hold a keep-together group.
    std::vector<Entry> pendingOpens_;
    std::vector<BandInstance> held_;
    int bandInstances_ = 0;
    std::vector<Entry> heldOpens_;
    std::vector<Entry> buffer_;
    int keepDepth_ = 0;
    // y_ is the running position on the page; lowest_ is the deepest point reached in any column;
    // columnTop_ is where columns start below the header.
    double y_ = 0;
    double lowest_ = 0;
    double columnTop_ = 0;
    int column_ = 0;
    bool bodyHasContent_ = false;
    // pageSegments_ holds the numbering segment of each page so far.
    std::vector<int> pageSegments_;
    int segment_ = 0;
    int pageInSegment_ = 0;
    bool segmentPending_ = false;
    QVector<int> firstPassSegments_;
};

}  // namespace

// Throws ReportError when the template does not compile or an expression fails while the pages are
// made.
PreparedReport PrepareReport(const ReportTemplate &report, const QVector<ReportSource> &sources)
{
    return Preparation(report, sources).Run();
}
