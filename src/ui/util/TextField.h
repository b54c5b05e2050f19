#pragma once

#include <QLabel>

/// A text field of the layouts: a label that, when auto-sizing, takes exactly the size of its
/// text plus a 2-wide gutter on each side (text width + 4 by text height + 4) and collapses to
/// 0 × 0 for blank text. It takes pointer input only when selectable and never reacts to the
/// mouse wheel.
class TextField : public QLabel
{
    Q_OBJECT
public:
    struct Options
    {
        bool autoSize = true;
        bool wordWrap = false;
        bool selectable = false;
        bool multiline = false;
    };

    explicit TextField(const Options &options, QWidget *parent = nullptr);
    explicit TextField(QWidget *parent = nullptr) : TextField(Options{}, parent) { }

    /// Missing or empty text becomes " "; an auto-sizing field then measures itself.
    void setText(const QString &text);
    bool autoSize() const { return m_options.autoSize; }
    bool selectable() const { return m_options.selectable; }
    /// Re-measures after a change of font (QLabel::setFont is not virtual).
    void setFieldFont(const QFont &font);
    void setTextColor(const QColor &color);

    /// The size of the text as the field lays it out, without the gutter; 0 × 0 for blank text.
    QSizeF textSize() const;
    /// What textSize gives for a text in a font, without a field.
    static QSizeF measureText(const QFont &font, const QString &text, bool multiline);
    /// The size an auto-sizing field takes for a text: text size + 4 each way, 0 × 0 for
    /// blank text.
    static QSize autoSize(const QFont &font, const QString &text, bool multiline);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void measure();

    Options m_options;
    QSize m_measured;
};
