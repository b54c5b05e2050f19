#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;

/// The busy indicator every screen shares: a modal pop-up as large as the application that
/// shows one text and keeps every tap off the screen beneath. It hides itself 4000 ms after
/// the last show, so a request that never answers cannot lock the screen.
class ProgressText final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressText)
public:
    static constexpr int AUTO_HIDE_MS = 4000;

    /// The one instance; made on first use, inside the application window.
    static ProgressText *instance();

    /// Shows the indicator with the text over the owner screen, or only replaces the text when
    /// it shows already; either way the 4000 ms start again.
    void show(const QString &text, QWidget *owner);
    /// Cancels the pending auto-hide and removes the indicator; nothing when it is not shown.
    void hide();

    bool isShown() const;
    QString text() const;
    /// Milliseconds until the auto-hide, -1 when none is pending.
    int remainingTime() const { return m_autoHide.isActive() ? m_autoHide.remainingTime() : -1; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    explicit ProgressText(QWidget *window);

    QLabel *m_label = nullptr;
    QTimer m_autoHide;
};
