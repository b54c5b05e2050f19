#pragma once

#include <QWidget>

/// The group title above the compact cart rows of the side panel: the root type's name and
/// the number of items in the group.
class BillItemSmallTitle final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int TITLE_HEIGHT = 38;

    Q_INVOKABLE explicit BillItemSmallTitle(QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    int count() const { return m_count; }
    void setCount(int count);

    QSize sizeHint() const override { return {300, TITLE_HEIGHT}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    int m_count = 0;
};
