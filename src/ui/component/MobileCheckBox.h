#pragma once

#include "component/TapToggle.h"

#include <QColor>

class PoolPicture;

/// The check box of the screens: the check picture (asset "check_on" or "check_off") and the
/// label, drawn 32 high inside a hit area 48 high; until its picture has been decoded it draws
/// the same shape itself. A tap anywhere on it flips selected and emits change().
class MobileCheckBox : public TapToggle
{
    Q_OBJECT
    Q_PROPERTY(QString label READ label WRITE setLabel)
public:
    static constexpr int DRAWN_HEIGHT = 32;
    static constexpr int HIT_HEIGHT = 48;
    static inline const QString ASSET_ON = QStringLiteral("check_on");
    static inline const QString ASSET_OFF = QStringLiteral("check_off");

    explicit MobileCheckBox(QWidget *parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    void setFontSize(int size);
    void setTextColor(const QColor &color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    int m_fontSize = 18;
    QColor m_textColor = QColor(0x333333);
    PoolPicture *m_on;
    PoolPicture *m_off;
};
