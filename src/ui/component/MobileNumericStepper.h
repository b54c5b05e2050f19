#pragma once

#include <QWidget>

class IconButton;
class LongPressRecognizer;
class QLabel;

/// The quantity stepper of tiles, rows, the product detail and the submit form: a minus button
/// ("remove"), the value ("lbl") and a plus button ("add") in a centred row with gap 10, each
/// button a 48 × 48 target. The value is kept to one decimal (halves up) and at least
/// minValue; the buttons stop at maxValue, while a value given above it is kept as it is (plus
/// then leaves it alone, minus lowers it by a step). Every tap on plus or minus announces
/// change(), even when the value is already at its bound; holding a button 500 ms moves by 10
/// steps when the step is 0.5 or less. With autoHide the minus button and the value hide at
/// minValue and plus at maxValue and above.
class MobileNumericStepper : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(double minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(double step READ step WRITE setStep)
    Q_PROPERTY(bool autoHide READ autoHide WRITE setAutoHide)
public:
    static constexpr int BUTTON = 48;
    static constexpr int GAP = 10;
    static inline const QString ADD_ASSET = QStringLiteral("stepper_add");
    static inline const QString REMOVE_ASSET = QStringLiteral("stepper_remove");

    explicit MobileNumericStepper(QWidget *parent = nullptr);

    double value() const { return m_value; }
    /// Rounds to one decimal (value × 10 rounded, halves up, ÷ 10), raises it to minValue and
    /// tells observers (valueChanged) when the result differs from the value before.
    void setValue(double value);
    double minValue() const { return m_minValue; }
    void setMinValue(double minValue);
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double maxValue);
    double step() const { return m_step; }
    void setStep(double step) { m_step = step; }
    bool autoHide() const { return m_autoHide; }
    void setAutoHide(bool autoHide);

    /// The value as the label shows it: a plain number ("2", "2.5").
    static QString valueText(double value);
    /// The value kept to one decimal, halves up.
    static double roundValue(double value);

    /// The pictures of the two buttons (white ones for coloured backgrounds).
    void setButtonAssets(const QString &addAsset, const QString &removeAsset);
    void setLabelFont(int pixelSize, bool bold = true);
    void setLabelColor(const QColor &color);
    /// Room for the value between the buttons.
    void setLabelWidth(int width);

    IconButton *addButton() const { return m_add; }
    IconButton *removeButton() const { return m_remove; }
    QLabel *label() const { return m_lbl; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    /// A user action: a tap on plus or minus, or a recognised long press.
    void change();
    void valueChanged(double value);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void onAdd();
    void onRemove();
    void onHoldAdd();
    void onHoldRemove();
    void updateControls();
    void layoutControls();

    IconButton *m_remove;
    QLabel *m_lbl;
    IconButton *m_add;
    LongPressRecognizer *m_holdRemove;
    LongPressRecognizer *m_holdAdd;
    double m_value = 0;
    double m_minValue = 1;
    double m_maxValue = 99;
    double m_step = 1;
    bool m_autoHide = false;
    int m_labelWidth = 44;
};
