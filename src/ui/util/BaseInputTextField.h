#pragma once

#include <QPlainTextEdit>

/// The layouts' editable multi-line input field: wrapping, selectable, "Arial" 16 in black,
/// empty at start; the mouse wheel does not scroll it.
class BaseInputTextField : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit BaseInputTextField(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};
