/*
 * Routes clicks on empty report grids to a handler and registers the three report windows under
 * their menu numbers.
 */
#include "ReportWindows.h"

#include "ULapPembayaran.h"
#include "ULapSiswa.h"
#include "ULapTunggakan.h"
#include "WindowRegistry.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QTableView>

namespace {

// An event filter on the grid's viewport, parented to the grid, so it is deleted together with the
// grid.
class EmptyGridClick : public QObject
{
public:
    EmptyGridClick(QTableView *grid, std::function<void()> handler)
        : QObject(grid), grid_(grid), handler_(std::move(handler))
    {
        grid->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Fires on mouse release only when a model is set and has no rows; the event is passed on
        // unchanged.
        if (event->type() == QEvent::MouseButtonRelease && grid_->model() && grid_->model()->rowCount() == 0)
            handler_();
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView *grid_;
    std::function<void()> handler_;
};

}  // namespace

void CallOnClickOfEmptyGrid(QTableView *grid, std::function<void()> handler)
{
    new EmptyGridClick(grid, std::move(handler));
}

void RegisterReportWindows()
{
    // RegisterWindow maps the menu numbers 61, 62 and 63 to factories that create each window with
    // the given parent.
    RegisterWindow(61, [](QWidget *parent) -> QDialog * { return new TFrmLapSiswa(parent); });
    RegisterWindow(62, [](QWidget *parent) -> QDialog * { return new TFrmLapPembayaran(parent); });
    RegisterWindow(63, [](QWidget *parent) -> QDialog * { return new TFrmLapTunggakan(parent); });
}
