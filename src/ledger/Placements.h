#pragma once

#include <QString>

#include <optional>

struct Desk;

// A new placement of a student, dated today and active: a new student's first, a
// promotion's, a graduation's, a leaving's last.
struct NewPlacement
{
    QString noInduk;
    QString classId;
    QString yearId;
    QString reason;                 // KeteranganMutasi
    std::optional<QString> remark;  // keterangantambahan, when the placement carries one
};

// Writes it with a new key (inside the caller's transaction) and returns the key.
QString InsertPlacement(const Desk &desk, const NewPlacement &placement);
