#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class LinkButton;

/// The letter search keyboard of the side panel: 36 keys, "A" to "Z" and then "0" to "9", four
/// to a row, each 50 high and a quarter of the keyboard's width, white on 0x494949. A key keeps
/// no selection: a tap announces its text and nothing stays marked. Keys are named "key_A"...
class LetterKeyboard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LetterKeyboard)
public:
    static constexpr int KEY_HEIGHT = 50;
    static constexpr int COLUMNS = 4;
    static constexpr QRgb KEY_COLOR = 0x494949;

    explicit LetterKeyboard(QWidget *parent = nullptr);

    /// The key texts in order.
    static QStringList keys();
    QSize sizeHint() const override;

Q_SIGNALS:
    void keyTapped(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<LinkButton *> m_keys;
};
