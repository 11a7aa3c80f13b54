/*
 * Encodes a text as Code 39 with the zint library and turns the vector symbol's rectangles into
 * bar rectangles in millimetres, scaled to the box width but never letting the narrowest bar fall
 * below NarrowestBar.
 */
#include "Barcode.h"

#include "ReportError.h"

#include <zint.h>

#include <QtGlobal>

#include <memory>

QVector<QRectF> Code39Bars(const QString &code, const QSizeF &box)
{
    // The deleter frees the symbol on every exit, the throws included.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        throw ReportError(QStringLiteral("Barcode tidak dapat dibuat."));
    symbol->symbology = BARCODE_CODE39;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    const QByteArray data = code.toUtf8();
    const int result =
        ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                                          int(data.size()), 0);
    if (result >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0)
        throw ReportError(QStringLiteral("Barcode Code 39 untuk \"%1\" tidak dapat dibuat: %2")
                              .arg(code, QString::fromLatin1(symbol->errtxt)));
    // zint's units are not modules (a narrow bar is two of them): scale by the narrowest bar.
    double narrowest = symbol->vector->width;
    for (const zint_vector_rect *rect = symbol->vector->rectangles; rect; rect = rect->next)
        narrowest = qMin(narrowest, double(rect->width));
    // Box 50 mm wide, symbol 100 units, narrowest bar 2 units: scale is max(0.5, 0.125) = 0.5.
    // With a 10 mm box the scale becomes 0.125, so the bars run past the box.
    const double scale = qMax(box.width() / symbol->vector->width, NarrowestBar / narrowest);
    QVector<QRectF> bars;
    for (const zint_vector_rect *rect = symbol->vector->rectangles; rect; rect = rect->next)
        bars.append(QRectF(rect->x * scale, 0, rect->width * scale, box.height()));
    return bars;
}
