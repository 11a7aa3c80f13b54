#pragma once

#include <QList>

class QWidget;

// The view, add and edit modes of a window that keeps records: in view mode the
// list and its commands work and the entry fields rest; while adding or editing
// the entry fields and their Simpan/Batal work and the commands rest. Every window
// that edits records holds its mode here, so they all switch the same way.
class EditMode
{
public:
    enum Mode { View, Add, Edit };

    // The window publishes its mode as the property "editMode" ("view", "add", "edit").
    explicit EditMode(QWidget *window) : window_(window) { }

    // Controls enabled while adding or editing, and those enabled in view mode.
    void SetEntryControls(const QList<QWidget *> &controls) { entry_ = controls; }
    void SetViewControls(const QList<QWidget *> &controls) { view_ = controls; }
    // Controls shown only while adding or editing, and those shown only in view mode.
    void SetEntryOnlyControls(const QList<QWidget *> &controls) { entryOnly_ = controls; }
    void SetViewOnlyControls(const QList<QWidget *> &controls) { viewOnly_ = controls; }

    void Set(Mode mode);
    Mode Current() const { return mode_; }
    bool IsAdding() const { return mode_ == Add; }
    bool IsEntering() const { return mode_ != View; }

private:
    QWidget *window_;
    QList<QWidget *> entry_;
    QList<QWidget *> view_;
    QList<QWidget *> entryOnly_;
    QList<QWidget *> viewOnly_;
    Mode mode_ = View;
};
