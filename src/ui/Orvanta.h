#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class Navigator;

/// The application window: it holds the page stack, and above it the pop-ups and the toast.
/// preInit runs the start-up of the application before any screen exists; start shows the
/// login screen as the first page.
class Orvanta final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Orvanta)
public:
    /// A 10-inch tablet in landscape.
    static constexpr int DEFAULT_WIDTH = 1280;
    static constexpr int DEFAULT_HEIGHT = 800;

    explicit Orvanta(const QSize &size = QSize(DEFAULT_WIDTH, DEFAULT_HEIGHT),
                     QWidget *parent = nullptr);
    ~Orvanta() override;

    /// Start-up, in order: the toast's container; the locale from the device's preferred
    /// languages and its translations; no logged-in user; this window and its page stack handed
    /// to ViewControl;
    /// the application's size; the server address; the device kind; the photo folders; the
    /// interface pictures of the screen's density.
    void preInit(const QStringList &languages);
    /// Pushes the login screen as the first page.
    void start();

    Navigator *navigator() const { return m_navigator; }

    /// Makes the application quit right after the first page has painted once (a smoke run).
    void quitAfterFirstPaint();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Navigator *m_navigator = nullptr;
    QPointer<QWidget> m_watchedForPaint;
};
