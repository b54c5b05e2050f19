#pragma once

#include <QPointer>
#include <QWidget>

/// The modal layer under a pop-up: it covers the whole window, dims what lies beneath (black at
/// 50 %) and takes every tap and key meant for it, so nothing under a modal pop-up can be
/// touched. It follows the window's size and keeps its pop-up centred over the owner.
class PopUpLayer final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PopUpLayer)
public:
    PopUpLayer(QWidget *container, QWidget *popUp, QWidget *owner, bool modal);

    QWidget *popUp() const { return m_popUp; }
    QWidget *owner() const { return m_owner; }
    bool isModal() const { return m_modal; }
    /// Places the pop-up in the middle of its owner (of the window when the owner is gone).
    void centerPopUp();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_popUp;
    QPointer<QWidget> m_owner;
    bool m_modal = true;
};
