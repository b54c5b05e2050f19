#include "ProgressText.h"

#include "PopUpManager.h"
#include "ViewControl.h"
#include "app/AppConfig.h"
#include "util/UiFonts.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
QPointer<ProgressText> &shared()
{
    static QPointer<ProgressText> indicator;
    return indicator;
}
} // namespace

ProgressText *ProgressText::instance()
{
    // The window owns the indicator; a new window (a test's) gets a new one.
    if (!shared())
        shared() = new ProgressText(ViewControl::i()->app());
    return shared();
}

ProgressText::ProgressText(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("ProgressText"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("progressLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(UiFonts::font(20));
    m_label->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label, 0, Qt::AlignCenter);
    m_autoHide.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the indicator must stay its full 4000 ms.
    m_autoHide.setTimerType(Qt::PreciseTimer);
    m_autoHide.setInterval(AUTO_HIDE_MS);
    connect(&m_autoHide, &QTimer::timeout, this, &ProgressText::hide);
    QWidget::hide();
}

void ProgressText::show(const QString &text, QWidget *owner)
{
    m_autoHide.stop();
    const AppConfig *config = AppConfig::i();
    QSize size(int(config->width), int(config->height));
    if (size.isEmpty() && owner)
        size = owner->window()->size();
    resize(size);
    m_label->setText(text);
    PopUpManager::addPopUp(this, owner, true);
    m_autoHide.start();
}

void ProgressText::hide()
{
    m_autoHide.stop();
    PopUpManager::removePopUp(this);
}

bool ProgressText::isShown() const
{
    return PopUpManager::isPopUp(this);
}

QString ProgressText::text() const
{
    return m_label->text();
}

void ProgressText::paintEvent(QPaintEvent *)
{
    // A calm dark plate behind the text in the middle; the layer beneath already dims the rest.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRect plate(0, 0, qMax(220, m_label->sizeHint().width() + 64), 96);
    plate.moveCenter(rect().center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x35, 0x34, 0x32, 230));
    painter.drawRoundedRect(plate, 8, 8);
}
