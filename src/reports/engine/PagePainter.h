#pragma once

#include "PageModel.h"

#include <QImage>

class QPainter;

// The one way a page is drawn: the preview, the printer, PDF files and pictures
// all come here. target is where the whole page goes, in the painter's device pixels.
void PaintPage(QPainter &painter, const PreparedReport &report, int pageIndex, const QRectF &target);

// The page as a picture at the given resolution, on white paper.
QImage RenderPage(const PreparedReport &report, int pageIndex, double dpi);
