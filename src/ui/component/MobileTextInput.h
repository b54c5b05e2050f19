#pragma once

#include <QLineEdit>

/// The one-line text input of the screens: 48 high, the layouts' font at 18, a light rounded
/// frame, a grey prompt while empty. The mouse wheel does nothing on it.
class MobileTextInput : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr int HEIGHT = 48;

    explicit MobileTextInput(QWidget *parent = nullptr);

    /// Only characters matching the pattern (a regular expression for one character, for
    /// example "[0-9]") can be typed; empty text allows everything.
    void setRestrict(const QString &characterPattern);
    /// Text shown greyed while the field is empty.
    void setPrompt(const QString &prompt) { setPlaceholderText(prompt); }
    void setFontSize(int size);

    QSize sizeHint() const override;

protected:
    void wheelEvent(QWheelEvent *event) override;
};
