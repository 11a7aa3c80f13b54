/*
 * Switches a window between its view, add and edit modes. It publishes the mode as a property,
 * enables or disables the entry and view control lists, and shows or hides the entry-only and
 * view-only lists.
 */
#include "EditMode.h"

#include <QWidget>

namespace {
// Indexed by the Mode value (View 0, Add 1, Edit 2), so the order must match the enum.
const char *const ModeNames[] = {"view", "add", "edit"};
}

void EditMode::Set(Mode mode)
{
    mode_ = mode;
    window_->setProperty("editMode", QString::fromLatin1(ModeNames[mode]));
    // Add and Edit both count as entering. In those modes entry controls are enabled and view
    // controls disabled; View reverses this.
    const bool entering = IsEntering();
    for (QWidget *control : entry_)
        control->setEnabled(entering);
    for (QWidget *control : view_)
        control->setEnabled(!entering);
    for (QWidget *control : entryOnly_)
        control->setVisible(entering);
    for (QWidget *control : viewOnly_)
        control->setVisible(!entering);
}
