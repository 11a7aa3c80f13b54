#pragma once

#include <QString>

// A window that takes a student number chosen in another window: the bill search
// dialog hands the student it was clicked on to the payment window this way.
class StudentNumberTarget
{
public:
    virtual ~StudentNumberTarget() = default;
    virtual void TakeStudentNumber(const QString &noInduk) = 0;
};
