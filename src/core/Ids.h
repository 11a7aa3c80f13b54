#pragma once

#include <QString>

// Keys and receipt numbers: the local time as "yyyymmddhhnnsszzz" (17 digits).
// No value is handed out twice in one process.
namespace Ids {
QString NewId();
// Another desk took this key (or holds keys up to it): the next one is drawn a few
// milliseconds later, at a distance of this desk's own choosing, so that desks
// drawing in step part ways.
void KeyTaken(const QString &key);
}
