/*
 * Sets up the application window around a single Navigator that fills it, then the process-wide
 * state and the first page. The calls build on each other: the constructor makes the navigator,
 * preInit attaches the window, start pushes the login page, and quitAfterFirstPaint needs that
 * page to watch.
 */
#include "Orvanta.h"

#include "app/AppConfig.h"
#include "app/Startup.h"
#include "frame/Navigator.h"
#include "frame/Toast.h"
#include "frame/ViewControl.h"
#include "object/CartKeeper.h"
#include "screens/LoginView.h"
#include "service/OrderOutbox.h"
#include "util/UiFonts.h"

#include <QApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QSysInfo>
#include <QTimer>

Orvanta::Orvanta(const QSize &size, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Orvanta"));
    setWindowTitle(QStringLiteral("Orvanta"));
    resize(size);
    UiFonts::install();
    m_navigator = new Navigator(ScreenContext::ofProcess(), this);
    m_navigator->setGeometry(rect());
}

Orvanta::~Orvanta()
{
    // Detaches only while this window is the attached one, so another window's registration
    // survives. The navigator is a child and is deleted after this body, so it can still be used
    // here.
    if (m_navigator->context().moves->app() == this)
        m_navigator->context().moves->attach(nullptr, nullptr);
}

void Orvanta::preInit(const QStringList &languages)
{
    Toast::getInstance()->setContainer(this);
    Toast::installAsPresenter();
    Startup::applyLocale(Startup::chooseLocale(languages));
    Startup::clearUser();
    m_navigator->context().moves->attach(this, m_navigator);
    // resizeEvent records a size only for the attached window, so the current one is recorded
    // here.
    Startup::recordApplicationArea(width(), height());
    Startup::readServerAddress();
    Startup::readCurrency();
    Startup::recordDevice(QSysInfo::prettyProductName());
    Startup::locatePhotoFolders();
    Startup::applyDensity();
}

void Orvanta::start()
{
    // Orders of an earlier run that never got their answer go out now, whoever logs in.
    OrderOutbox::i()->open();
    // The window is the parent and deletes the keeper.
    new CartKeeper(m_navigator->context().cart(), &OrderOutbox::i()->store(), this);
    m_navigator->pushView<LoginView>();
}

void Orvanta::quitAfterFirstPaint()
{
    // Without an active page nothing is watched and the application keeps running.
    m_watchedForPaint = m_navigator->activeView();
    if (m_watchedForPaint)
        m_watchedForPaint->installEventFilter(this);
}

bool Orvanta::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedForPaint && event->type() == QEvent::Paint) {
        m_watchedForPaint->removeEventFilter(this);
        m_watchedForPaint = nullptr;
        // The frame is finished once this paint returns; quit on the next pass.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }
    return QWidget::eventFilter(watched, event);
}

void Orvanta::resizeEvent(QResizeEvent *event)
{
    // The navigator is in no layout and must follow by hand. The constructor's resize comes before
    // it exists, but Qt holds back the resize event of a hidden widget until it is shown.
    m_navigator->setGeometry(QRect(QPoint(0, 0), event->size()));
    if (m_navigator->context().moves->app() == this)
        Startup::recordApplicationArea(event->size().width(), event->size().height());
    QWidget::resizeEvent(event);
}
