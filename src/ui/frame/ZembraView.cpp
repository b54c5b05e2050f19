/*
 * Runs a screen's set-up hooks, passes the server client's announcements on to it until it is
 * retired, and wraps the shared progress indicator, pop-ups, translation and requests for
 * subclasses.
 */
#include "ZembraView.h"

#include "Navigator.h"
#include "PopUpManager.h"
#include "ProgressText.h"
#include "ViewLabel.h"
#include "app/Dialog.h"
#include "service/ServiceControl.h"

ZembraView::ZembraView(const ScreenContext &context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    ServiceControl *service = m_context.server;
    connect(service, &ServiceControl::completed, this, [this] {
        if (!m_retired)
            onServiceSuccess();
    });
    connect(service, &ServiceControl::failed, this, [this](const ServiceEvent &event) {
        if (!m_retired)
            onServiceFail(event);
    });
}

ZembraView::~ZembraView() = default;

// Kept out of the constructor, where virtual hooks would not reach the subclass.
void ZembraView::initialize()
{
    init();
    createChildren();
    onCreationComplete();
}

void ZembraView::retire()
{
    // bound() reads this flag, since disconnecting does not stop callbacks handed to requests.
    m_retired = true;
    disconnect(m_context.server, nullptr, this, nullptr);
}

void ZembraView::showProgress(const QString &text)
{
    // Passing this ties the shared indicator to the screen: if the screen is destroyed before
    // another one shows it, the indicator is deleted too and instance() makes a new one.
    ProgressText::instance()->show(text.isEmpty() ? t(QStringLiteral("加载中...")) : text, this);
}

void ZembraView::hideProgress()
{
    ProgressText::instance()->hide();
}

void ZembraView::closeCallOut(const QList<QWidget *> &popUps)
{
    for (QWidget *popUp : popUps) {
        if (popUp && PopUpManager::isPopUp(popUp))
            PopUpManager::removePopUp(popUp);
    }
}

QString ZembraView::t(const QString &text, const QVariantList &args) const
{
    return ViewLabel::t(this, text, args);
}

void ZembraView::request(const std::function<void()> &send)
{
    if (!send)
        return;
    m_context.server->ownedBy(this, send);
}

Navigator *ZembraView::navigator() const
{
    return qobject_cast<Navigator *>(parentWidget());
}

void ZembraView::onServiceSuccess()
{
    hideProgress();
}

void ZembraView::onServiceFail(const ServiceEvent &event)
{
    hideProgress();
    Dialog::alert(event.data);
}
