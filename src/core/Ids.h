#pragma once

#include <QString>

// Keys and receipt numbers: the local time as "yyyymmddhhnnsszzz" (17 digits).
// No value is handed out twice in one process.
namespace Ids {
QString NewId();
}
