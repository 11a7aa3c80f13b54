/*
 * Applies the regional defaults, Qt's Indonesian texts and legible disabled text; a C system
 * locale counts as having no regional settings.
 */
#include "ProgramLook.h"

#include "IndonesianQtTexts.h"
#include "Legibility.h"

#include <QLocale>

void ProgramLook::ApplyRegionalSettings()
{
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
}

void ProgramLook::Apply()
{
    ApplyRegionalSettings();
    InstallIndonesianQtTexts();
    Legibility::UseLegibleDisabledText();
}
