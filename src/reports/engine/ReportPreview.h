#pragma once

#include "PageModel.h"

#include <QDialog>
#include <QPageLayout>
#include <QPrinter>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class PageView;

// Printing as the preview does it, so that a report keeps its own paper on the printer.

// Gives the printer this paper (size, orientation, margins) with the whole sheet to paint
// on. A printer that cannot take the size keeps its own paper.
void LoadPaper(QPrinter &printer, const QPageLayout &paper);

// Pages first..last (1-based; 0 for all): at their real size from the paper's top left,
// or, with fitToPaper, as large as the paper's printable area allows.
void PrintPages(const PreparedReport &report, QPrinter &printer, bool fitToPaper, int first = 0, int last = 0);

// The report preview: pages one under another, page navigation, zoom, find,
// printing with page setup, and export to PDF and to a spreadsheet workbook.
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    explicit ReportPreview(const PreparedReport &report, QWidget *parent = nullptr);
    ~ReportPreview() override;

    const PreparedReport &Report() const { return report_; }
    // 1-based.
    int CurrentPage() const;
    void ShowPage(int page);
    // 1.0 shows the paper at its real size.
    double Zoom() const;
    void SetZoom(double zoom);
    // Looks for the text after the last find, going round to the first page; false when absent.
    bool FindNext(const QString &text);

    void BtnCetakClick();
    // Prints as "Cetak" does, on the named printer, without asking. Throws ReportError
    // when there is no such printer.
    void PrintTo(const QString &printerName);
    void BtnPageSetupClick();
    void BtnPdfClick();
    void BtnExcelClick();
    void BtnCariClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void AddPageKeys();
    void ApplyZoomChoice();
    void FollowScroll();
    void UpdatePageControls();
    void PrintChosenPages();
    QString SuggestedFile(const QString &extension) const;

    PreparedReport report_;
    QPrinter printer_;
    // The report's own paper, or the one the user picked in "Atur Halaman".
    QPageLayout paper_;
    PageView *view_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QPushButton *btnCetak_ = nullptr;
    QPushButton *btnPageSetup_ = nullptr;
    QPushButton *btnPdf_ = nullptr;
    QPushButton *btnExcel_ = nullptr;
    QPushButton *btnFirst_ = nullptr;
    QPushButton *btnPrior_ = nullptr;
    QPushButton *btnNext_ = nullptr;
    QPushButton *btnLast_ = nullptr;
    QSpinBox *ePage_ = nullptr;
    QLabel *lblPages_ = nullptr;
    QComboBox *cbZoom_ = nullptr;
    QLineEdit *eFind_ = nullptr;
    QPushButton *btnCari_ = nullptr;
    QPushButton *btnTutup_ = nullptr;
    int currentPage_ = 1;
    int foundPage_ = -1;
    int foundItem_ = -1;
};
