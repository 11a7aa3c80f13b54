/*
 * Shows a prepared report in a modal dialog: a PageView paints every page stacked vertically
 * inside a scroll area, and toolbar controls move between pages, change zoom, find text, print and
 * export. The dialog keeps currentPage_ (1-based) in step with the scrolling. ShowPage scrolls to
 * a page, FollowScroll works the page out from the scroll position, and UpdatePageControls
 * refreshes the spin box, label and step buttons from it. Printing goes through LoadPaper and
 * PrintPages with paper_, which starts as the report's own layout and may be replaced in page
 * setup. The print and export buttons run through RunGuarded.
 */
#include "ReportPreview.h"

#include "Dialogs.h"
#include "PagePainter.h"
#include "ReportError.h"
#include "ReportExport.h"
#include "Widgets.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPaintEvent>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

// All pages of a report one under another on a grey desk, at a zoom.
class PageView : public QWidget
{
public:
    // The view keeps only a reference, so the report must outlive it; the dialog passes its own
    // report_ member.
    PageView(const PreparedReport &report, QWidget *parent) : QWidget(parent), report_(report)
    {
        setObjectName(QStringLiteral("PageView"));
        // autoFillBackground paints the grey Window colour into the gaps between and around the
        // pages.
        setAutoFillBackground(true);
        QPalette desk = palette();
        desk.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        setPalette(desk);
        // Relayout gives the widget its fixed size before the scroll area first lays it out.
        Relayout();
    }

    double Zoom() const { return zoom_; }
    void SetZoom(double zoom)
    {
        // The zoom is clamped to 0.1–8.0, so 12 becomes 8 and 0 becomes 0.1. Every change rebuilds
        // the page rectangles.
        zoom_ = qBound(0.1, zoom, 8.0);
        Relayout();
    }

    // Converts millimetres to view pixels. At 96 dpi and zoom 1, one millimetre is 96 / 25.4 ≈
    // 3.78 px, so a 210 mm width is about 794 px.
    double PixelsPerMm() const { return zoom_ * logicalDpiX() / 25.4; }
    // QVector::value gives an empty rectangle for an index out of range.
    QRectF PageRect(int index) const { return rects_.value(index); }

    // The page under the given height of the view; the gap above a page belongs to it.
    int PageAt(double y) const
    {
        // Only bottoms are compared, so a y in the gap below page i-1 lands on page i. A y past
        // every page gives the last page, and the result is -1 when there are no pages.
        for (int i = 0; i < rects_.size(); ++i) {
            if (y < rects_.at(i).bottom())
                return i;
        }
        return int(rects_.size()) - 1;
    }

    void SetMark(int page, const QRectF &mm)
    {
        markPage_ = page;
        markRect_ = mm;
        update();
    }

    QRectF MarkOnView() const
    {
        // markPage_ of -1 means there is no mark, and markRect_ is then ignored.
        if (markPage_ < 0)
            return {};
        const QRectF page = rects_.at(markPage_);
        const double scale = PixelsPerMm();
        // The mark is held in millimetres relative to its page and mapped here. At 3.78 px/mm, a
        // mark at (10, 20) mm on a page placed at (16, 16) lands at about (53.8, 91.6).
        return QRectF(page.topLeft() + markRect_.topLeft() * scale, markRect_.size() * scale);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        for (int i = 0; i < rects_.size(); ++i) {
            const QRectF page = rects_.at(i);
            // Pages outside the repainted region are skipped, so the painting cost follows what is
            // visible rather than the page count.
            if (!page.intersects(event->rect()))
                continue;
            // A darker rectangle offset 3 px right and down, filled before the white page, shows
            // as a drop shadow.
            painter.fillRect(page.translated(3, 3), QColor(0x50, 0x50, 0x50));
            painter.fillRect(page, Qt::white);
            PaintPage(painter, report_, i, page);
        }
        // The mark is drawn after all pages, widened by 2 px sideways and 1 px up and down. Its
        // colour is translucent so the found text stays readable.
        if (markPage_ >= 0)
            painter.fillRect(MarkOnView().adjusted(-2, -1, 2, 1), QColor(255, 220, 0, 110));
    }

private:
    // Spacing in view pixels between pages and around them; it does not scale with the zoom.
    static constexpr double Gap = 16;

    // Centres each page on the widest one and stacks the pages with Gap above each. The widget is
    // fixed at the widest page plus two gaps, by the bottom of the last gap. Example: two A4 pages
    // at 3.78 px/mm are about 794×1123 px each, placed at y 16 and about 1155, giving a size of
    // about 825×2293.
    void Relayout()
    {
        rects_.clear();
        const double scale = PixelsPerMm();
        double widest = 0;
        for (const ReportPage &page : report_.pages)
            widest = qMax(widest, page.size.width() * scale);
        double y = Gap;
        for (const ReportPage &page : report_.pages) {
            const QSizeF size = page.size * scale;
            rects_.append(QRectF(Gap + (widest - size.width()) / 2, y, size.width(), size.height()));
            y += size.height() + Gap;
        }
        setFixedSize(int(widest + 2 * Gap), int(y));
        update();
    }

    const PreparedReport &report_;
    double zoom_ = 1.0;
    QVector<QRectF> rects_;
    // Page index of the find mark; -1 for none. markRect_ is in millimetres on that page.
    int markPage_ = -1;
    QRectF markRect_;
};

namespace {

// The order matters: indexes 5 and 6 are the two fitting choices named below. ApplyZoomChoice
// reads the number of the first five entries by dropping their last character.
const QStringList ZoomChoices = {QStringLiteral("50%"),         QStringLiteral("75%"),  QStringLiteral("100%"),
                                 QStringLiteral("150%"),        QStringLiteral("200%"), QStringLiteral("Lebar Halaman"),
                                 QStringLiteral("Satu Halaman")};
constexpr int PageWidthChoice = 5;
constexpr int WholePageChoice = 6;

// Receipts and cards are seen whole; lists on A4 or Letter are read across the page width.
bool IsSmallPaper(const QSizeF &mm)
{
    // Compares the area with 55% of A4's 62,370 mm², that is about 34,300 mm². An 80×200 receipt
    // (16,000) counts as small, and Letter (about 60,300) does not.
    return mm.width() * mm.height() <= 0.55 * 210 * 297;
}

// The page at its own proportions in the printable area, from its top left.
QRectF FittedIn(const QSizeF &page, const QRectF &area)
{
    // One scale for both axes keeps the proportions, and the smaller ratio makes the page fit both
    // ways. A 100×200 page in a 400×300 area gets min(4, 1.5) = 1.5 and becomes 150×300.
    const double scale = qMin(area.width() / page.width(), area.height() / page.height());
    return QRectF(area.topLeft(), page * scale);
}

// The paper Qt's page setup shows when it opens; a paper of a size it does not list
// (a receipt) it shows, and hands back on OK, as some standard paper.
QPageSize PaperShownIn(const QPageSetupDialog &dialog)
{
    const auto *sizes = dialog.findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
    return sizes ? sizes->currentData().value<QPageSize>() : QPageSize();
}

}  // namespace

void LoadPaper(QPrinter &printer, const QPageLayout &paper)
{
    // Without full-page mode a printer refuses margins below its own minimum.
    printer.setFullPage(true);
    // The full-page mode is set on a copy, so the caller's layout is left as it was.
    QPageLayout wholeSheet = paper;
    wholeSheet.setMode(QPageLayout::FullPageMode);
    printer.setPageLayout(wholeSheet);
}

void PrintPages(const PreparedReport &report, QPrinter &printer, bool fitToPaper, int first, int last)
{
    if (report.pages.isEmpty())
        return;
    // Turns first and last into 0-based indexes, with 0 meaning "from the first" or "to the last";
    // last is capped at the page count. For example, first 2 and last 99 on 5 pages print indexes
    // 1 to 4.
    const int from = first > 0 ? first - 1 : 0;
    const int to = last > 0 ? qMin(last, report.PageCount()) - 1 : report.PageCount() - 1;
    printer.setFullPage(true);  // device coordinates start at the paper's corner
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Printer %1 tidak dapat dipakai.").arg(printer.printerName()));
    const int dpi = printer.resolution();
    const QPageLayout layout = printer.pageLayout();
    // The printable area in device pixels: the full paper minus the layout's margins.
    const QRectF printable = QRectF(layout.fullRectPixels(dpi)).marginsRemoved(QMarginsF(layout.marginsPixels(dpi)));
    for (int i = from; i <= to; ++i) {
        // newPage is called only between pages, so the first page goes on the sheet that begin
        // opened.
        if (i > from)
            printer.newPage();
        // Millimetres to device pixels at the printer's resolution; an A4 page at 600 dpi becomes
        // about 4961×7016.
        const QSizeF page = report.pages.at(i).size * (dpi / 25.4);
        // Without fitting, the page is painted at its real size from the device origin, which
        // setFullPage puts at the paper's corner.
        PaintPage(painter, report, i, fitToPaper ? FittedIn(page, printable) : QRectF(QPointF(0, 0), page));
    }
    painter.end();
}

ReportPreview::ReportPreview(const PreparedReport &report, QWidget *parent)
    : QDialog(parent), report_(report), printer_(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Preview - %1").arg(report_.name));
    setModal(true);
    // paper_ starts as the report's own layout and is loaded onto the printer right away.
    paper_ = PageLayoutOf(report_);
    LoadPaper(printer_, paper_);
    printer_.setDocName(report_.name);
    BuildControls();
    AddPageKeys();
    resize(1000, 760);
    // Setting the index fires currentIndexChanged, which applies the zoom. A report without pages
    // gets the page-width choice, and ApplyZoomChoice then returns early.
    const bool small = !report_.pages.isEmpty() && IsSmallPaper(report_.pages.first().size);
    cbZoom_->setCurrentIndex(small ? WholePageChoice : PageWidthChoice);
    UpdatePageControls();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::BuildControls()
{
    btnCetak_ = MakeButton(QStringLiteral("BtnCetak"), QStringLiteral("Cetak"));
    btnPageSetup_ = MakeButton(QStringLiteral("BtnPageSetup"), QStringLiteral("Atur Halaman"));
    btnPdf_ = MakeButton(QStringLiteral("BtnPdf"), QStringLiteral("Export PDF"));
    btnExcel_ = MakeButton(QStringLiteral("BtnExcel"), QStringLiteral("Export Excel"));
    btnFirst_ = MakeButton(QStringLiteral("BtnFirst"), QStringLiteral("|<"));
    btnPrior_ = MakeButton(QStringLiteral("BtnPrior"), QStringLiteral("<"));
    btnNext_ = MakeButton(QStringLiteral("BtnNext"), QStringLiteral(">"));
    btnLast_ = MakeButton(QStringLiteral("BtnLast"), QStringLiteral(">|"));
    btnCari_ = MakeButton(QStringLiteral("BtnCari"), QStringLiteral("Cari"));
    btnTutup_ = MakeButton(QStringLiteral("BtnTutup"), QStringLiteral("Tutup"));
    ePage_ = new QSpinBox(this);
    ePage_->setObjectName(QStringLiteral("EPage"));
    // The maximum is at least 1, so the range stays valid for a report without pages.
    ePage_->setRange(1, qMax(1, report_.PageCount()));
    lblPages_ = new QLabel(this);
    lblPages_->setObjectName(QStringLiteral("LblPages"));
    cbZoom_ = new QComboBox(this);
    cbZoom_->setObjectName(QStringLiteral("CBZoom"));
    cbZoom_->addItems(ZoomChoices);
    eFind_ = new QLineEdit(this);
    eFind_->setObjectName(QStringLiteral("EFind"));
    eFind_->setPlaceholderText(QStringLiteral("Cari teks"));

    auto *bar = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(btnCetak_), static_cast<QWidget *>(btnPageSetup_),
                       static_cast<QWidget *>(btnPdf_), static_cast<QWidget *>(btnExcel_)})
        bar->addWidget(w);
    bar->addSpacing(12);
    for (QWidget *w :
         {static_cast<QWidget *>(btnFirst_), static_cast<QWidget *>(btnPrior_), static_cast<QWidget *>(ePage_),
          static_cast<QWidget *>(lblPages_), static_cast<QWidget *>(btnNext_), static_cast<QWidget *>(btnLast_)})
        bar->addWidget(w);
    bar->addSpacing(12);
    bar->addWidget(cbZoom_);
    bar->addSpacing(12);
    bar->addWidget(eFind_, 1);
    bar->addWidget(btnCari_);
    bar->addWidget(btnTutup_);

    view_ = new PageView(report_, this);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ScrollPages"));
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);

    // The viewport's resize events reach eventFilter, which refits the page-width and whole-page
    // zooms.
    scroll_->viewport()->installEventFilter(this);
    for (QPushButton *step : {btnFirst_, btnPrior_, btnNext_, btnLast_})
        step->setFixedWidth(40);
    eFind_->setMinimumWidth(160);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);

    // Print and export run through RunGuarded; find and page navigation are connected directly.
    connect(btnCetak_, &QPushButton::clicked, this, [this] { RunGuarded([this] { BtnCetakClick(); }); });
    connect(btnPageSetup_, &QPushButton::clicked, this, [this] { RunGuarded([this] { BtnPageSetupClick(); }); });
    connect(btnPdf_, &QPushButton::clicked, this, [this] { RunGuarded([this] { BtnPdfClick(); }); });
    connect(btnExcel_, &QPushButton::clicked, this, [this] { RunGuarded([this] { BtnExcelClick(); }); });
    connect(btnCari_, &QPushButton::clicked, this, [this] { BtnCariClick(); });
    connect(eFind_, &QLineEdit::returnPressed, this, [this] { BtnCariClick(); });
    connect(btnTutup_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnFirst_, &QPushButton::clicked, this, [this] { ShowPage(1); });
    // There is no bounds check here, because ShowPage clamps the page.
    connect(btnPrior_, &QPushButton::clicked, this, [this] { ShowPage(CurrentPage() - 1); });
    connect(btnNext_, &QPushButton::clicked, this, [this] { ShowPage(CurrentPage() + 1); });
    connect(btnLast_, &QPushButton::clicked, this, [this] { ShowPage(report_.PageCount()); });
    // UpdatePageControls blocks this signal while it sets the value, so only user edits arrive
    // here. The comparison avoids scrolling again to the page already shown.
    connect(ePage_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int page) {
        if (page != CurrentPage())
            ShowPage(page);
    });
    connect(cbZoom_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { ApplyZoomChoice(); });
    // actionTriggered comes from scroll-bar actions, not from setValue. Scrolling done by ShowPage
    // therefore does not recompute the current page.
    connect(scroll_->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { FollowScroll(); });
}

// PgUp and PgDn turn the pages wherever the focus is in the preview.
void ReportPreview::AddPageKeys()
{
    const std::pair<Qt::Key, int> keys[] = {{Qt::Key_PageUp, -1}, {Qt::Key_PageDown, 1}};
    for (const auto &[key, step] : keys) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        // The shortcut is active while the focus is on the dialog or any of its children.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] { ShowPage(CurrentPage() + step); });
    }
}

int ReportPreview::CurrentPage() const
{
    // Gives 0 when there are no pages, whatever currentPage_ holds.
    return report_.pages.isEmpty() ? 0 : currentPage_;
}

void ReportPreview::ShowPage(int page)
{
    if (report_.pages.isEmpty())
        return;
    // The page is clamped: 0 becomes 1, and 9 on a 5-page report becomes 5.
    currentPage_ = qBound(1, page, report_.PageCount());
    // Puts the page's top 8 px below the top of the view, so half of the 16 px gap above it shows.
    scroll_->verticalScrollBar()->setValue(int(view_->PageRect(currentPage_ - 1).top()) - 8);
    view_->update();
    UpdatePageControls();
}

double ReportPreview::Zoom() const
{
    return view_->Zoom();
}

void ReportPreview::SetZoom(double zoom)
{
    // The page is taken before the zoom changes, because the relayout moves every page. ShowPage
    // then scrolls back to that same page at its new size.
    const int page = CurrentPage();
    view_->SetZoom(zoom);
    ShowPage(page);
}

void ReportPreview::ApplyZoomChoice()
{
    const int choice = cbZoom_->currentIndex();
    if (report_.pages.isEmpty())
        return;
    // The first page's size in screen pixels at zoom 1; a fitting zoom is the ratio of the room to
    // this size.
    const QSizeF paper = report_.pages.first().size * (view_->logicalDpiX() / 25.4);
    // Subtracts PageView's 16 px gap on both sides, plus 4 px. Example: a viewport 1000 px wide
    // leaves 964 px; with an A4 page of about 794 px, the page-width zoom is about 1.21.
    const QSize room = scroll_->viewport()->size() - QSize(2 * 16 + 4, 2 * 16 + 4);
    if (choice == PageWidthChoice)
        SetZoom(room.width() / paper.width());
    else if (choice == WholePageChoice)
        SetZoom(qMin(room.width() / paper.width(), room.height() / paper.height()));
    else
        SetZoom(ZoomChoices.at(choice).chopped(1).toDouble() / 100.0);
}

// The fitting zooms follow the room the pages have.
bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    // Only the fitting choices (index 5 and up) follow a resize; the fixed percentages keep their
    // zoom.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize && cbZoom_->currentIndex() >= PageWidthChoice)
        ApplyZoomChoice();
    return QDialog::eventFilter(watched, event);
}

// When the reader scrolls, the page filling the upper part of the view becomes the current one.
void ReportPreview::FollowScroll()
{
    const int top = scroll_->verticalScrollBar()->sliderPosition();
    // Takes the page under the point a third of the way down the viewport. With the view scrolled
    // to 1200 and a viewport 600 px high, the point is at y 1400.
    currentPage_ = view_->PageAt(top + scroll_->viewport()->height() / 3) + 1;
    UpdatePageControls();
}

void ReportPreview::UpdatePageControls()
{
    const int page = CurrentPage();
    const QSignalBlocker block(ePage_);
    // The value is at least 1, the spin box minimum, because CurrentPage gives 0 for a report
    // without pages.
    ePage_->setValue(qMax(page, 1));
    lblPages_->setText(QStringLiteral("dari %1").arg(report_.PageCount()));
    btnFirst_->setEnabled(page > 1);
    btnPrior_->setEnabled(page > 1);
    btnNext_->setEnabled(page < report_.PageCount());
    btnLast_->setEnabled(page < report_.PageCount());
}

bool ReportPreview::FindNext(const QString &text)
{
    if (text.isEmpty())
        return false;
    const int pageCount = report_.PageCount();
    // Resumes on the page of the last hit, at the item after it. A first search starts at page 0,
    // item 0, because foundItem_ is -1.
    int page = foundPage_ < 0 ? 0 : foundPage_;
    int item = foundItem_ + 1;
    // Visits pageCount + 1 pages, so the page of the last hit is seen again from item 0, covering
    // the items before the hit. Example: a last hit on page 2, item 5, of 3 pages visits page 2
    // from item 6, then pages 0 and 1, then page 2 from item 0.
    for (int visited = 0; visited <= pageCount; ++visited, ++page, item = 0) {
        const ReportPage &candidate = report_.pages.at(page % pageCount);
        for (; item < candidate.items.size(); ++item) {
            const PageItem &piece = candidate.items.at(item);
            // Matches only text items, as a case-insensitive substring.
            if (piece.kind == PageItem::Kind::Text && piece.text.contains(text, Qt::CaseInsensitive)) {
                foundPage_ = page % pageCount;
                foundItem_ = item;
                view_->SetMark(foundPage_, piece.rect);
                const QRectF mark = view_->MarkOnView();
                // Scrolls so the centre of the mark is visible with 60 px of room sideways and 80
                // px up and down.
                scroll_->ensureVisible(int(mark.center().x()), int(mark.center().y()), 60, 80);
                // currentPage_ is set directly instead of through ShowPage, so the view is not
                // scrolled to the top of the page, away from the mark.
                currentPage_ = foundPage_ + 1;
                UpdatePageControls();
                return true;
            }
        }
    }
    // Clears the last hit and the mark, so the next search starts again from the first page.
    foundPage_ = foundItem_ = -1;
    view_->SetMark(-1, {});
    return false;
}

void ReportPreview::BtnCariClick()
{
    // A miss is reported only for a non-empty text; empty text does nothing.
    if (!FindNext(eFind_->text()) && !eFind_->text().isEmpty())
        dialogs().Information(QStringLiteral("Teks \"%1\" tidak ditemukan.").arg(eFind_->text()));
}

void ReportPreview::BtnCetakClick()
{
    // Loads paper_ before the dialog opens, so the dialog starts from the preview's paper.
    LoadPaper(printer_, paper_);
    QPrintDialog dialog(&printer_, this);
    dialog.setMinMax(1, qMax(1, report_.PageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintChosenPages();
}

void ReportPreview::PrintTo(const QString &printerName)
{
    // Clears the file name so the output goes to the named printer and not to a file.
    printer_.setOutputFileName(QString());
    printer_.setPrinterName(printerName);
    // A printer name that reads back different from the one asked for is treated as "no such
    // printer".
    if (printer_.printerName() != printerName)
        throw ReportError(QStringLiteral("Printer %1 tidak ditemukan.").arg(printerName));
    // Prints all pages, whatever range an earlier print dialog left on the printer.
    printer_.setPrintRange(QPrinter::AllPages);
    PrintChosenPages();
}

// The pages the printer is set for, on the preview's paper.
void ReportPreview::PrintChosenPages()
{
    // The print dialog puts the printer's default paper back, whatever it was given.
    LoadPaper(printer_, paper_);
    const QPageLayout own = PageLayoutOf(report_);
    // The pages are scaled into the printable area only when the chosen paper differs from the
    // report's own in size or orientation. On the report's own paper they print at real size.
    const bool otherPaper =
        !paper_.pageSize().isEquivalentTo(own.pageSize()) || paper_.orientation() != own.orientation();
    const bool range = printer_.printRange() == QPrinter::PageRange;
    // Passes from and to only for a page range; otherwise 0 and 0 mean all pages.
    PrintPages(report_, printer_, otherPaper, range ? printer_.fromPage() : 0, range ? printer_.toPage() : 0);
}

void ReportPreview::BtnPageSetupClick()
{
    LoadPaper(printer_, paper_);
    QPageSetupDialog dialog(&printer_, this);
    // The shown paper is read before exec, because after OK the printer holds whatever was picked.
    const QPageSize shown = PaperShownIn(dialog);
    const bool standIn = shown.isValid() && !shown.isEquivalentTo(paper_.pageSize());
    if (dialog.exec() == QDialog::Accepted) {
        const QPageLayout chosen = printer_.pageLayout();
        // Left at the stand-in for the report's own paper, the paper stays the report's.
        if (!(standIn && chosen.pageSize().isEquivalentTo(shown)))
            paper_ = chosen;
    }
    // Loads paper_ again after both OK and cancel, so the printer always ends on the preview's
    // paper.
    LoadPaper(printer_, paper_);
}

QString ReportPreview::SuggestedFile(const QString &extension) const
{
    // Suggests the report's name with the extension, in the user's home directory.
    return QDir::home().filePath(report_.name + QLatin1Char('.') + extension);
}

void ReportPreview::BtnPdfClick()
{
    const QString path = dialogs().SaveFile(QStringLiteral("Export ke PDF"), SuggestedFile(QStringLiteral("pdf")),
                                            QStringLiteral("File PDF (*.pdf)"));
    // An empty path from the save dialog ends without exporting.
    if (!path.isEmpty())
        ExportPdf(report_, path);
}

void ReportPreview::BtnExcelClick()
{
    const QString path = dialogs().SaveFile(QStringLiteral("Export ke Excel"), SuggestedFile(QStringLiteral("xlsx")),
                                            QStringLiteral("Workbook Excel (*.xlsx)"));
    if (!path.isEmpty())
        ExportXlsx(report_, path);
}
