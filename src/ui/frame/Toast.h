#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>

class QLabel;
class QGraphicsOpacityEffect;

/// The toast: the one transient message of the application, drawn for the core's Dialog::alert
/// (installAsPresenter). A black panel at 80 % with the message in white, centred on the
/// container: one line where it fits, else wrapped MARGIN inside the container's sides. It
/// rises 100 pixels into place while fading in (0.5 s, quintic ease-out), holds for 1 s and
/// rises out again while fading (0.5 s). The application takes no input while it fades in. A
/// new message replaces the one shown at once and starts the whole sequence anew.
class Toast final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Toast)
public:
    enum Phase { Hidden, FadingIn, Holding, FadingOut };
    Q_ENUM(Phase)

    static constexpr int FADE_IN_MS = 500;
    static constexpr int HOLD_MS = 1000;
    static constexpr int FADE_OUT_MS = 500;
    static constexpr int RISE = 100;
    static constexpr int FONT_SIZE = 18;
    static constexpr int MARGIN = 24;

    static Toast *getInstance();
    /// Makes Dialog::alert show its messages here.
    static void installAsPresenter();

    /// The widget whose area the panel is centred on (the application window); set once at
    /// start-up. Setting another container moves the panel there.
    void setContainer(QWidget *container);
    QWidget *container() const { return m_container; }
    /// Shows the message (see the class comment); without a container nothing shows.
    void show(const QString &message);
    /// Raises the panel above pop-ups added after it.
    void keepOnTop();
    /// Removes the panel at once and lets input through again.
    void stop();

    Phase phase() const { return m_phase; }
    /// The message shown, "" when hidden.
    QString text() const;
    /// The panel, nullptr before a container is set.
    QWidget *panel() const;
    /// Where the panel rests when fully shown.
    int restingY() const { return m_y0; }

Q_SIGNALS:
    /// The toast has entered the phase; a new message starting the fade-in again says
    /// FadingIn once more. Emitted once the change is complete, so a listener may show another
    /// message at once. The phases can be far shorter than any look at the screen would catch.
    void phaseChanged(Toast::Phase phase);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Toast();

    void ensurePanel();
    void fit();
    void place();
    void onFadedIn();
    void fadeOut();
    void onFadedOut();
    void setBlocking(bool on);

    QPointer<QWidget> m_container;
    QPointer<QLabel> m_panel;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    QVariantAnimation m_fadeIn;
    QVariantAnimation m_fadeOut;
    QTimer m_hold;
    Phase m_phase = Hidden;
    int m_y0 = 0;
    bool m_blocking = false;
};
