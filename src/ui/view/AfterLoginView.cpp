/*
 * Shows the session after login: site, waiter, catalogue counts and bound table, with a button to
 * log in again. createChildren() reads the session once and copies its values into labels, which
 * do not follow later changes. paintEvent() paints the page background and the dark bar on which
 * the header text stands.
 */
#include "AfterLoginView.h"

#include "FormStyle.h"
#include "MobileAlert.h"
#include "ViewControl.h"
#include "app/ModelLocator.h"
#include "component/LinkButton.h"
#include "model/ArrayCollection.h"
#include "resmodel/PosSiteModel.h"
#include "resmodel/ResTableModel.h"
#include "resmodel/ResWaiterModel.h"
#include "util/UiFonts.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

AfterLoginView::AfterLoginView()
{
    setObjectName(QStringLiteral("AfterLoginView"));
}

void AfterLoginView::createChildren()
{
    // The site, user, table, product types and table list may each be null. They then show as
    // empty text, as the text for no bound table, or as a count of 0.
    const ModelLocator *session = ModelLocator::i();
    const ResWaiterModel *user = session->user();
    const PosSiteModel *site = session->pos();

    // The header bar: the restaurant at the left, as the main menu will show it.
    auto *header = new QLabel(QStringLiteral("Orvanta"), this);
    // This height must match the 60 that paintEvent() fills: the label sets no background, and its
    // white text would hardly show on the light page.
    header->setFixedHeight(60);
    header->setFont(UiFonts::font(22, true));
    header->setStyleSheet(QStringLiteral("color: white; padding-left: 24px;"));
    auto *siteName = new QLabel(site ? site->name : QString(), this);
    siteName->setObjectName(QStringLiteral("siteLabel"));
    siteName->setAlignment(Qt::AlignCenter);
    siteName->setFont(UiFonts::font(28, true));
    siteName->setStyleSheet(QStringLiteral("color: #353432;"));

    auto *waiter =
        new QLabel(t(QStringLiteral("服务员: {0} ({1})"),
                     {user ? user->name : QString(), user ? user->waiter_code : QString()}),
                   this);
    waiter->setObjectName(QStringLiteral("waiterLabel"));
    auto *catalogue = new QLabel(t(QStringLiteral("菜品 {0} 个, 类别 {1} 个, 桌台 {2} 张"),
                                   {session->productsList().size(),
                                    session->productTypes() ? session->productTypes()->length() : 0,
                                    session->resTables() ? session->resTables()->length() : 0}),
                                 this);
    catalogue->setObjectName(QStringLiteral("catalogueLabel"));
    const ResTableModel *table = session->currentTable();
    auto *bound = new QLabel(table ? t(QStringLiteral("桌台号:{0}"), {table->table_no})
                                   : t(QStringLiteral("未绑定桌台")),
                             this);
    bound->setObjectName(QStringLiteral("tableLabel"));
    for (QLabel *line : {waiter, catalogue, bound}) {
        line->setAlignment(Qt::AlignCenter);
        line->setFont(UiFonts::font(20));
        line->setStyleSheet(QStringLiteral("color: #333333;"));
    }

    LinkButton *logout = FormStyle::button(this, QStringLiteral("btnLogout"),
                                           t(QStringLiteral("重新登录")), FormStyle::NEUTRAL);
    // With this as the context object, the connection ends when the view is destroyed, so the
    // captured pointer cannot dangle.
    connect(logout, &LinkButton::clicked, this, [this] {
        // The logout happens in the callback handed to confirm(), not on the click itself. That
        // callback captures nothing, so it does not depend on this view.
        MobileAlert::confirm(t(QStringLiteral("确定重新登录?")), this, true,
                             [] { ViewControl::i()->logout(); });
    });

    auto *layout = new QVBoxLayout(this);
    // Without margins the header starts at y 0, right over the painted bar.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(header);
    // This stretch and the equal one at the end share the spare height, which centres the block
    // below the header.
    layout->addStretch(1);
    layout->addWidget(siteName);
    layout->addWidget(waiter);
    layout->addWidget(catalogue);
    layout->addWidget(bound);
    layout->addSpacing(24);
    layout->addWidget(logout, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

void AfterLoginView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The page colour goes first, as it covers the whole widget and would hide the bar.
    painter.fillRect(rect(), QColor(0xF2, 0xF2, 0xF0));
    painter.fillRect(QRect(0, 0, width(), 60), QColor(0x35, 0x34, 0x32));
}
