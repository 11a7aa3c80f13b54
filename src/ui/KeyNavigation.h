#pragma once

class QPushButton;
class QWidget;

// Enter in the control moves the focus to the next control in tab order (Shift+Enter: the previous one).
// A push button is pressed by Enter instead (PressOnEnter); Shift+Enter still moves back from it.
void MoveFocusOnEnter(QWidget *control);

// Enter on the focused button presses it, and the button draws a frame while it has the focus,
// whatever the style, so that whoever works by keyboard sees where Enter and Space will act.
void PressOnEnter(QPushButton *button);
