#pragma once

class QWidget;

// Enter in the control moves the focus to the next control in tab order.
void MoveFocusOnEnter(QWidget *control);
