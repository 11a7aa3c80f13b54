#pragma once

#include <QString>

#include <stdexcept>

// A template that cannot be read or prepared: a bad expression, a field that the
// data set does not have, a file that cannot be written. The message says which
// report and which object, in words the office can pass on.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &message) : std::runtime_error(message.toStdString()) { }
    QString Message() const { return QString::fromStdString(what()); }
};
