#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Restore Database": puts the contents of a backup in place of the database in use,
// after checking the backup and keeping a copy of what it replaces, and connects
// the program to the restored data. The safety copies kept so far are listed and
// can be deleted.
class TFrmRestoreDatabase : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmRestoreDatabase(QWidget *parent = nullptr);

    QLabel *LblDatabase;
    QLineEdit *eLokasiDb;
    QPushButton *BtnCari;
    QPushButton *BtnConnect;
    QPushButton *btClose;
    QTreeWidget *LvSalinan;
    QPushButton *BtnHapusSalinan;

    void BtnCariClick();
    void BtnConnectClick();
    void btCloseClick();
    void BtnHapusSalinanClick();
    void ShowSafetyCopies();

signals:
    // The database in use was replaced: its users and rights may differ from those of the login.
    void DatabaseReplaced();

protected:
    void showEvent(QShowEvent *event) override;
};
