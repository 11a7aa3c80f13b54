/*
 * Loads the built-in translation into a translator owned by the application object, deleting it
 * when loading fails.
 */
#include "IndonesianQtTexts.h"

#include <QCoreApplication>
#include <QTranslator>

bool InstallIndonesianQtTexts()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral(":/translations/qt_id.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
