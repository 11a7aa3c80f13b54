#pragma once

class QWidget;

// Enter in the control moves the focus to the next control in tab order (Shift+Enter: the previous one).
void MoveFocusOnEnter(QWidget *control);
