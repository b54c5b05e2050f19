#pragma once

#include <QColor>
#include <QPushButton>

/// A skin of the toolkit's standard button: a rounded fill in the colour of the state (up,
/// over, down) drawn beneath the button's own label and icon, which the skin leaves as they
/// are; disabled, the whole button shows at opacity 0.5. The corner radius is the style
/// cornerRadius (default 2); the button is never smaller than 21 × 21.
class SkinButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(int cornerRadius READ cornerRadius WRITE setCornerRadius)
public:
    enum class SkinState { Up, Over, Down, Disabled };

    int cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(int radius);
    SkinState skinState() const;
    /// The fill of a state (Disabled uses the up fill at half opacity).
    virtual QColor fill(SkinState state) const = 0;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    explicit SkinButton(const QString &text, QWidget *parent);
    void paintEvent(QPaintEvent *event) override;

private:
    int m_cornerRadius = 2;
};
