#pragma once

#include <QColor>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

/// The controls of the login and settings forms, made in one place so both screens look alike:
/// fields 48 high, captions 18, buttons 48 high in the colours of the colour table.
class FormStyle final
{
public:
    static constexpr int FIELD_HEIGHT = 48;
    static inline const QColor GREEN = QColor(0x25BB47);
    static inline const QColor RED = QColor(0xEE3B50);
    static inline const QColor NEUTRAL = QColor(0x536881);

    static QLineEdit *input(QWidget *parent, const QString &name, const QString &placeholder = {});
    static QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption);
    static QRadioButton *radio(QWidget *parent, const QString &name, const QString &caption);
    static QPushButton *button(QWidget *parent, const QString &name, const QString &caption,
                               const QColor &colour);
    /// A caption beside a field, dark on the white form.
    static QLabel *caption(QWidget *parent, const QString &text);
    /// The white rounded form box the fields lie in.
    static QWidget *box(QWidget *parent, const QString &name);

private:
    FormStyle() = delete;
};
