#pragma once

#include "Vocabulary.h"

#include <QGroupBox>
#include <QString>

#include <optional>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

// The choices both bill windows start from: the class, the active year, and the
// payment item with its kind and, for a monthly item, the month. The item is known
// by its id, read again whenever the kind or the item changes; a kind without
// items leaves no item chosen.
class BillChoices : public QGroupBox
{
    Q_OBJECT

public:
    explicit BillChoices(QWidget *parent = nullptr);

    QComboBox *Cbkelas;
    QLineEdit *etahunajaran;
    QComboBox *CBJenis;
    QComboBox *CBRincian;
    QLabel *LBulan;
    QComboBox *CBBulan;

    // A field of the window's own under the item and the month.
    void AddField(const QString &label, QWidget *field);
    void AddField(QLabel *label, QWidget *field);
    // Shows or hides a field's whole row, label and all.
    void ShowField(QWidget *field, bool shown);

    void LoadActiveYear();
    void FillClasses();
    void FillItems();
    void ReadItemId();
    void ShowKindFields();
    // Back to the first kind, with its items and fields.
    void ResetKind();

    QString ItemId() const { return itemId_; }
    Bills::Kind Kind() const;
    // The month chosen, for a monthly item only.
    std::optional<Bills::Month> Month() const;
    bool IsMonthly() const;
    bool IsInstallment() const;

signals:
    void ClassChanged();
    // The kind, the item or the month changed; the item id is already read.
    void ItemChanged();

private:
    void KindChange();

    QFormLayout *itemFields_;
    QString itemId_;
};
