#pragma once

#include <QString>

class LinkButton;
class MobileCheckBox;
class MobileTextInput;
class QLabel;
class QWidget;

/// The controls of the login and settings forms, made in one place so both screens look alike:
/// fields 48 high, every text 18 (the forms' default), buttons 48 high in the colours of the
/// colour table.
class FormStyle final
{
public:
    static constexpr int FIELD_HEIGHT = 48;
    /// Entries of the colour table: accept, destructive and neutral buttons.
    static constexpr int GREEN = 9;
    static constexpr int RED = 1;
    static constexpr int NEUTRAL = 14;

    static MobileTextInput *input(QWidget *parent, const QString &name, const QString &prompt = {});
    static MobileCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption);
    /// A form button: a colourButton with margins of 24, FIELD_HEIGHT high and at least 96
    /// wide.
    static LinkButton *button(QWidget *parent, const QString &name, const QString &caption,
                              int colorIndex);
    /// A button filled with an entry of the colour table, corners of 6 and a white caption of
    /// 18 with sideMargin on either side; its size is the caller's.
    static LinkButton *colourButton(QWidget *parent, const QString &name, const QString &caption,
                                    int colorIndex, int sideMargin);
    /// A caption beside a field, dark on the white form.
    static QLabel *caption(QWidget *parent, const QString &text);
    /// The white rounded form box the fields lie in.
    static QWidget *box(QWidget *parent, const QString &name);
    /// Paints the white card with corners of 8 that a dialog or pop-up form is drawn on, over
    /// the whole widget (from its paintEvent).
    static void paintCard(QWidget *widget);

private:
    FormStyle() = delete;
};
