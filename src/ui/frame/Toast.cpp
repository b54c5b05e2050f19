/*
 * Shows one message at a time in a label laid over the container, driven by two animations and a
 * timer. show() places the panel and starts the fade-in; its end starts the hold, the hold's
 * timeout starts the fade-out, and the end of that hides the panel. m_phase follows these steps,
 * and m_y0 is the resting height both animations compute from. During the fade-in an
 * application-wide event filter swallows user input; the filter on the container recentres the
 * panel after a resize.
 */
#include "Toast.h"

#include "app/Dialog.h"
#include "util/UIUtil.h"
#include "util/UiFonts.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <algorithm>

Toast *Toast::getInstance()
{
    static Toast *instance = new Toast();
    return instance;
}

void Toast::installAsPresenter()
{
    Dialog::setPresenter([](const QString &message) { getInstance()->show(message); });
}

Toast::Toast()
{
    const QEasingCurve easing(QEasingCurve::OutQuint); // 1 - (1 - t)^5
    m_fadeIn.setDuration(FADE_IN_MS);
    m_fadeIn.setEasingCurve(easing);
    m_fadeIn.setStartValue(0.0);
    m_fadeIn.setEndValue(1.0);
    m_fadeOut.setDuration(FADE_OUT_MS);
    m_fadeOut.setEasingCurve(easing);
    m_fadeOut.setStartValue(0.0);
    m_fadeOut.setEndValue(1.0);
    m_hold.setSingleShot(true);
    m_hold.setTimerType(Qt::PreciseTimer);
    m_hold.setInterval(HOLD_MS);

    // With m_y0 at 300 the panel starts at 200 and comes down to 300. Half way through the time p
    // is 1 - 0.5^5 = 0.969, so it is already at 296 and almost opaque.
    connect(&m_fadeIn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double p = value.toDouble();
        if (!m_panel)
            return;
        m_panel->move(m_panel->x(), int(m_y0 - RISE + RISE * p));
        m_opacity->setOpacity(p);
    });
    connect(&m_fadeIn, &QVariantAnimation::finished, this, &Toast::onFadedIn);
    connect(&m_hold, &QTimer::timeout, this, &Toast::fadeOut);
    // Leaves upwards: with m_y0 at 300, from 300 to 200 while the opacity falls from 1 to 0.
    connect(&m_fadeOut, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double p = value.toDouble();
        if (!m_panel)
            return;
        m_panel->move(m_panel->x(), int(m_y0 - RISE * p));
        m_opacity->setOpacity(1.0 - p);
    });
    connect(&m_fadeOut, &QVariantAnimation::finished, this, &Toast::onFadedOut);
}

void Toast::setContainer(QWidget *container)
{
    if (m_container)
        m_container->removeEventFilter(this);
    m_container = container;
    if (m_container) {
        m_container->installEventFilter(this);
        // A toast whose window is gone is over: nothing may stay blocked for it.
        connect(m_container, &QObject::destroyed, this, &Toast::stop, Qt::UniqueConnection);
    }
    if (m_panel)
        m_panel->setParent(m_container);
}

void Toast::ensurePanel()
{
    if (m_panel || !m_container)
        return;
    auto *panel = new QLabel(m_container);
    panel->setObjectName(QStringLiteral("Toast"));
    // Layout units carry the density already, so the 18 of the reference density is 18 here.
    panel->setFont(UiFonts::font(FONT_SIZE));
    panel->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 204); color: white; "
                                        "padding: 10px; }"));
    panel->setAlignment(Qt::AlignCenter);
    panel->setTextInteractionFlags(Qt::NoTextInteraction);
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The effect belongs to the panel and dies with it, so m_opacity may be used only while
    // m_panel is not null.
    m_opacity = new QGraphicsOpacityEffect(panel);
    m_opacity->setOpacity(0.0);
    panel->setGraphicsEffect(m_opacity);
    panel->hide();
    m_panel = panel;
}

void Toast::show(const QString &message)
{
    ensurePanel();
    if (!m_panel)
        return;
    // A new message drops the pending hold and fade-out of the one before it.
    m_hold.stop();
    // An animation stopped before its end does not emit finished, so the old sequence cannot move
    // the phase on.
    m_fadeIn.stop();
    m_fadeOut.stop();

    m_panel->setText(message);
    fit();
    place();
    m_panel->move(m_panel->x(), m_y0 - RISE);
    m_opacity->setOpacity(0.0);
    m_panel->show();
    m_panel->raise();

    m_phase = FadingIn;
    setBlocking(true);
    m_fadeIn.start();
    Q_EMIT phaseChanged(m_phase);
}

void Toast::fit()
{
    // One line where it fits; a longer message wraps within the container, MARGIN from its
    // sides, so a server's long answer is read whole on a narrow window too.
    const QMargins padding = m_panel->contentsMargins();
    const int chrome = padding.left() + padding.right() + 4;
    const QFontMetrics metrics(m_panel->font());
    const int line = metrics.horizontalAdvance(m_panel->text()) + chrome;
    const int room = m_container ? m_container->width() - 2 * MARGIN : line;
    // A container 400 wide leaves 352, so a line of 500 wraps at 352. The lower bound keeps room
    // for one average character when the container is narrower than its margins.
    const int width = std::max(std::min(line, room), chrome + metrics.averageCharWidth());
    const bool wraps = line > width;
    m_panel->setWordWrap(wraps);
    const int textHeight = wraps
        ? metrics
              .boundingRect(QRect(0, 0, width - chrome, 100000), Qt::TextWordWrap, m_panel->text())
              .height()
        : metrics.height();
    m_panel->setFixedSize(width, textHeight + padding.top() + padding.bottom() + 4);
}

void Toast::place()
{
    if (!m_panel || !m_container)
        return;
    const int x = (m_container->width() - m_panel->width()) / 2;
    m_y0 = (m_container->height() - m_panel->height()) / 2;
    // Only x changes here; the callers set y from the new m_y0 and the offset they need.
    m_panel->move(x, m_panel->y());
}

void Toast::onFadedIn()
{
    setBlocking(false);
    m_phase = Holding;
    // Started before the signal, so that a listener calling show() stops this hold with the rest.
    m_hold.start();
    Q_EMIT phaseChanged(m_phase);
}

void Toast::fadeOut()
{
    m_phase = FadingOut;
    m_fadeOut.start();
    Q_EMIT phaseChanged(m_phase);
}

void Toast::onFadedOut()
{
    if (m_panel)
        m_panel->hide();
    m_phase = Hidden;
    setBlocking(false);
    Q_EMIT phaseChanged(m_phase);
}

// Also runs when the container is destroyed; the panel, its child, is gone by then, but the
// timers, the phase and the input block still need resetting.
void Toast::stop()
{
    m_hold.stop();
    m_fadeIn.stop();
    m_fadeOut.stop();
    if (m_panel)
        m_panel->hide();
    const bool wasShown = m_phase != Hidden;
    m_phase = Hidden;
    setBlocking(false);
    if (wasShown)
        Q_EMIT phaseChanged(m_phase);
}

void Toast::keepOnTop()
{
    if (m_panel && m_phase != Hidden)
        m_panel->raise();
}

QString Toast::text() const
{
    return m_panel && m_phase != Hidden ? m_panel->text() : QString();
}

QWidget *Toast::panel() const
{
    return m_panel;
}

void Toast::setBlocking(bool on)
{
    // A show() during the fade-in asks for the block again; the filter is installed and removed
    // once per change.
    if (on == m_blocking)
        return;
    m_blocking = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool Toast::eventFilter(QObject *watched, QEvent *event)
{
    if (m_blocking && UIUtil::isUserInput(event->type()))
        return true;
    if (watched == m_container && event->type() == QEvent::Resize && m_phase != Hidden) {
        // Taken before place() changes m_y0, so a moving panel keeps its distance: at 260 with
        // m_y0 300 the offset is -40, and a new m_y0 of 350 puts it at 310.
        const int offset = m_panel ? m_panel->y() - m_y0 : 0;
        if (m_panel)
            fit();
        place();
        if (m_panel)
            m_panel->move(m_panel->x(), m_y0 + offset);
    }
    return QObject::eventFilter(watched, event);
}
