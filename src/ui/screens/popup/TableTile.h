#pragma once

#include <QWidget>

/// One choice of the table picker: an area row or a table tile. Both are drawn alike, a 1-wide
/// outline in 0xCCCCCC around a fill of 0x309FDB, or of 0xED813E while selected, with the
/// caption centred in white. A tap (press and release on it) announces clicked.
class TableTile final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TableTile)
public:
    static constexpr int HEIGHT = 50;
    static constexpr QRgb OUTLINE = 0xCCCCCC;
    static constexpr QRgb FILL = 0x309FDB;
    static constexpr QRgb SELECTED_FILL = 0xED813E;

    TableTile(const QString &caption, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_caption;
    bool m_selected = false;
    bool m_down = false;
};
