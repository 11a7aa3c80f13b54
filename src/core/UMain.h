#pragma once

#include <QMainWindow>

class QLabel;

// The main window: every other window is opened from here.
class TFrmMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFrmMain(QWidget *parent = nullptr);

    // The five panels of the status bar.
    QLabel *StatusPanel(int index) const { return panels_.at(index); }

    void FormShow();
    void ShowActiveYear();
    void OpenKoneksiDatabase();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildMenu();
    void BuildStatusBar();
    void CenterImage();

    QLabel *Image1;
    QList<QLabel *> panels_;
    bool shown_ = false;
};

// The main window while the program runs.
extern TFrmMain *FrmMain;
