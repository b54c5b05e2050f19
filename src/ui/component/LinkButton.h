#pragma once

#include "component/LinkButtonStyle.h"

#include <QImage>
#include <QWidget>

class PoolPicture;

/// The custom-drawn button of the screens: a label and an optional icon from the assets, on a
/// background whose colours follow the pointer (normal, over, down). It emits clicked() on a
/// tap; a disabled button takes no input and shows grey at opacity 0.6. Its size hint is its
/// measured size (text, icon, gap and margins); a fixed height smaller than the icon scales the
/// icon down. Until its owner gives it another size it keeps to its measured size, also when
/// a late icon or a new label changes it.
class LinkButton : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(QString labelPlacement READ labelPlacement WRITE setLabelPlacement)
    Q_PROPERTY(QString multUrl READ multUrl WRITE setMultUrl)
public:
    enum class State { Normal, Over, Down };
    Q_ENUM(State)

    explicit LinkButton(QWidget *parent = nullptr);
    ~LinkButton() override;

    QString label() const { return m_label; }
    /// A new text re-measures and redraws.
    void setLabel(const QString &label);
    /// "right" (icon, then text; the default), "left", "top" or "bottom".
    QString labelPlacement() const { return m_placement; }
    void setLabelPlacement(const QString &placement);
    /// The icon's asset name; empty text for none. A missing asset leaves the button without
    /// icon.
    QString multUrl() const { return m_multUrl; }
    void setMultUrl(const QString &name);
    /// Sets backColor, backDownColor and backOverColor from the entry of the colour table.
    void setColorIndex(int index);

    /// Sets one style by its layout name and re-reads its group (see LinkButtonStyle).
    /// The style "icon" takes a QImage that replaces the asset icon.
    void setStyle(const QString &name, const QVariant &value);
    QVariant getStyle(const QString &name) const;
    const LinkButtonStyle &style() const { return m_style; }

    State state() const { return m_state; }
    QColor currentTextColor() const;
    QColor currentBackColor() const;
    /// The icon as drawn (before scaling); null without one.
    QImage icon() const;

    /// The measured size (rule of the layouts: text, icon scaled to layout units, gap, margins).
    QSizeF measuredSize() const { return m_measured; }
    /// Where the text and the icon sit in the current size; empty rectangles when absent.
    QRectF textRect() const;
    QRectF iconRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void clicked();
    void labelChanged();

protected:
    /// The icon as this kind of button draws it in the state's text colour.
    virtual QImage stateIcon(const QImage &icon) const;

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setState(State state);
    void measure();
    QSizeF textSize() const;
    QSizeF iconSize() const;
    QFont textFont() const;

    LinkButtonStyle m_style;
    QString m_label = QStringLiteral("linkbutton");
    QString m_placement = QStringLiteral("right");
    QString m_multUrl;
    PoolPicture *m_picture;
    QImage m_styleIcon;
    State m_state = State::Normal;
    QSizeF m_measured;
    /// The size the button last gave itself; any other size was given by its owner.
    QSize m_ownSize;
    bool m_followsMeasure = true;
};
