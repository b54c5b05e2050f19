#include "GroupTableBox.h"

#include "TableTile.h"
#include "TileGrid.h"
#include "app/Dialog.h"
#include "app/ModelLocator.h"
#include "component/LinkButton.h"
#include "component/MobileTextInput.h"
#include "frame/PopUpManager.h"
#include "frame/ViewLabel.h"
#include "frame/ZembraView.h"
#include "model/ArrayCollection.h"
#include "object/WaiterSignIn.h"
#include "resmodel/ResTableAreaModel.h"
#include "resmodel/ResTableModel.h"
#include "resmodel/ResWaiterModel.h"
#include "service/ServiceControl.h"
#include "style/FormStyle.h"
#include "touch/KineticScroll.h"
#include "util/UiFonts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int SIGN_IN_WIDTH = 420;
constexpr int AREA_WIDTH = 200;
// The picker's own background while the tables show: the dark of the menu's header.
constexpr QRgb BACKGROUND = 0x353432;

QLabel *whiteLabel(QWidget *parent, const QString &name, int size, bool bold)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(UiFonts::font(size, bold));
    label->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    return label;
}

QScrollArea *scrollArea(QWidget *parent, const QString &name, QWidget *content)
{
    auto *area = new QScrollArea(parent);
    area->setObjectName(name);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                       "{ background: transparent; }"));
    area->setWidget(content);
    KineticScroll::enable(area);
    return area;
}
} // namespace

GroupTableBox::GroupTableBox(const ScreenContext &context) : m_context(context)
{
    setObjectName(QStringLiteral("GroupTableBox"));
    // Holding the focus itself keeps keys off the page beneath and closes the on-screen
    // keyboard once no field needs it.
    setFocusPolicy(Qt::ClickFocus);
    createChildren();
}

GroupTableBox *GroupTableBox::open(ZembraView *page, const OkHandler &okHandler, bool usePassword,
                                   const CancelHandler &cancelHandler)
{
    auto *box = new GroupTableBox(page->context());
    box->okHandler = okHandler;
    box->cancelHandler = cancelHandler;
    box->usePassword = usePassword;
    box->setParent(page);
    box->resize(page->size());
    PopUpManager::addPopUp(box, page);
    box->opening();
    return box;
}

void GroupTableBox::createChildren()
{
    m_signInBox = FormStyle::box(this, QStringLiteral("signInBox"));
    m_signInBox->setFixedWidth(SIGN_IN_WIDTH);
    auto *signInTitle = new QLabel(ViewLabel::t(this, QStringLiteral("请重新登录")), m_signInBox);
    signInTitle->setAlignment(Qt::AlignCenter);
    signInTitle->setFont(UiFonts::font(20, true));
    signInTitle->setStyleSheet(QStringLiteral("QLabel { color: #353432; }"));
    m_txtUser = FormStyle::input(m_signInBox, QStringLiteral("txtUser"));
    m_txtPassword = FormStyle::input(m_signInBox, QStringLiteral("txtPassword"));
    m_txtPassword->setEchoMode(QLineEdit::Password);
    LinkButton *signInCancel =
        FormStyle::button(m_signInBox, QStringLiteral("btnSignInCancel"),
                          ViewLabel::t(this, QStringLiteral("取消")), FormStyle::NEUTRAL);
    LinkButton *signIn =
        FormStyle::button(m_signInBox, QStringLiteral("btnSignIn"),
                          ViewLabel::t(this, QStringLiteral("登 录")), FormStyle::GREEN);
    auto *signInGrid = new QGridLayout(m_signInBox);
    signInGrid->setContentsMargins(28, 20, 28, 24);
    signInGrid->setHorizontalSpacing(12);
    signInGrid->setVerticalSpacing(12);
    signInGrid->addWidget(signInTitle, 0, 0, 1, 3);
    signInGrid->addWidget(
        FormStyle::caption(m_signInBox, ViewLabel::t(this, QStringLiteral("工号"))), 1, 0);
    signInGrid->addWidget(m_txtUser, 1, 1, 1, 2);
    signInGrid->addWidget(
        FormStyle::caption(m_signInBox, ViewLabel::t(this, QStringLiteral("密码"))), 2, 0);
    signInGrid->addWidget(m_txtPassword, 2, 1, 1, 2);
    auto *signInButtons = new QHBoxLayout;
    signInButtons->setSpacing(16);
    signInButtons->addWidget(signInCancel, 1);
    signInButtons->addWidget(signIn, 1);
    signInGrid->addLayout(signInButtons, 3, 0, 1, 3);
    signInGrid->setColumnStretch(1, 1);

    m_mainBox = new QWidget(this);
    m_mainBox->setObjectName(QStringLiteral("mainBox"));
    QLabel *title = whiteLabel(m_mainBox, QStringLiteral("titleLabel"), 20, true);
    title->setText(ViewLabel::t(this, QStringLiteral("选择桌台")));
    m_txtChosen = whiteLabel(m_mainBox, QStringLiteral("txtChosen"), 20, true);
    m_txtChosen->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_areaList = new QWidget;
    auto *areaLayout = new QVBoxLayout(m_areaList);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->setSpacing(0);
    areaLayout->addStretch(1);
    m_areaScroll = scrollArea(m_mainBox, QStringLiteral("tableType"), m_areaList);
    m_areaScroll->setFixedWidth(AREA_WIDTH);

    m_tableGroup = new TileGrid;
    m_tableScroll = scrollArea(m_mainBox, QStringLiteral("tableGroup"), m_tableGroup);
    m_tableScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    LinkButton *cancelButton =
        FormStyle::button(m_mainBox, QStringLiteral("btnCancel"),
                          ViewLabel::t(this, QStringLiteral("取消")), FormStyle::NEUTRAL);
    LinkButton *sure =
        FormStyle::button(m_mainBox, QStringLiteral("btnSure"),
                          ViewLabel::t(this, QStringLiteral("确定")), FormStyle::GREEN);
    cancelButton->setMinimumWidth(160);
    sure->setMinimumWidth(160);

    auto *header = new QHBoxLayout;
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(m_txtChosen);
    auto *body = new QHBoxLayout;
    body->setSpacing(16);
    body->addWidget(m_areaScroll);
    body->addWidget(m_tableScroll, 1);
    auto *footer = new QHBoxLayout;
    footer->addWidget(cancelButton);
    footer->addStretch(1);
    footer->addWidget(sure);
    auto *mainLayout = new QVBoxLayout(m_mainBox);
    mainLayout->setContentsMargins(24, 16, 24, 16);
    mainLayout->setSpacing(16);
    mainLayout->addLayout(header);
    mainLayout->addLayout(body, 1);
    mainLayout->addLayout(footer);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_signInBox, 0, Qt::AlignCenter);
    layout->addWidget(m_mainBox, 1);
    m_mainBox->hide();

    connect(signIn, &LinkButton::clicked, this, &GroupTableBox::signIn);
    connect(m_txtPassword, &QLineEdit::returnPressed, this, &GroupTableBox::signIn);
    connect(signInCancel, &LinkButton::clicked, this, &GroupTableBox::cancel);
    connect(cancelButton, &LinkButton::clicked, this, &GroupTableBox::cancel);
    connect(sure, &LinkButton::clicked, this, &GroupTableBox::confirm);
}

void GroupTableBox::opening()
{
    const ResWaiterModel *waiter = m_context.session->user();
    m_txtUser->setText(waiter ? waiter->waiter_code : QString());
    m_txtPassword->clear();
    buildAreas();
    refresh();
    if (!usePassword) {
        showMain();
    } else {
        m_signInBox->show();
        m_mainBox->hide();
        m_txtPassword->setFocus(Qt::PopupFocusReason);
    }
}

bool GroupTableBox::isSigningIn() const
{
    return !m_closed && !m_signInBox->isHidden();
}

void GroupTableBox::showMain()
{
    m_signInBox->hide();
    m_mainBox->show();
    setFocus(Qt::OtherFocusReason);
    update();
}

void GroupTableBox::signIn()
{
    if (m_closed || !isSigningIn())
        return;
    WaiterSignIn::send(
        m_context.server, this, m_txtUser->text(), m_txtPassword->text(),
        [this] {
            if (!m_closed)
                showMain();
        },
        [this] {
            if (!m_closed)
                Dialog::alert(ViewLabel::t(this, QStringLiteral("用户名或密码不正确")));
        });
}

void GroupTableBox::refresh()
{
    // A failure leaves the grid as it is; the request layer has told the waiter already.
    m_context.server->ownedBy(this, [this] {
        m_context.server->refreshTableStatus([this] {
            if (!m_closed)
                buildTables();
        });
    });
}

void GroupTableBox::buildAreas()
{
    qDeleteAll(m_areaTiles);
    m_areaTiles.clear();
    m_areaIds.clear();
    auto *layout = static_cast<QVBoxLayout *>(m_areaList->layout());
    const QList<ResTableAreaModel *> areas =
        m_context.session->resTableAreas()->objects<ResTableAreaModel>();
    for (const ResTableAreaModel *area : areas) {
        m_areaIds.append(area->id);
        auto *tile = new TableTile(area->name, m_areaList);
        tile->setObjectName(QStringLiteral("area_%1").arg(area->id));
        m_areaTiles.append(tile);
    }
    // Without areas every table is one choice, so the picker still serves.
    if (areas.isEmpty()) {
        auto *tile = new TableTile(ViewLabel::t(this, QStringLiteral("全部")), m_areaList);
        tile->setObjectName(QStringLiteral("area_all"));
        m_areaTiles.append(tile);
    }
    for (int i = 0; i < m_areaTiles.size(); ++i) {
        TableTile *tile = m_areaTiles.at(i);
        layout->insertWidget(i, tile);
        connect(tile, &TableTile::clicked, this, [this, i] { selectArea(i); });
    }
    m_selectedArea = 0;
    m_areaTiles.first()->setSelected(true);
}

void GroupTableBox::buildTables()
{
    const bool allAreas = m_areaIds.isEmpty();
    const int areaId = allAreas ? 0 : m_areaIds.value(m_selectedArea);
    QList<TableTile *> tiles;
    for (const ResTableModel *table : m_context.session->resTables()->objects<ResTableModel>()) {
        if (!allAreas && table->res_table_area_id != areaId)
            continue;
        auto *tile = new TableTile(table->table_no);
        tile->setObjectName(QStringLiteral("table_") + table->table_no);
        tile->setSelected(!m_tableNo.isEmpty() && table->table_no == m_tableNo);
        const QString number = table->table_no;
        connect(tile, &TableTile::clicked, this, [this, number] { selectTable(number); });
        tiles.append(tile);
    }
    m_tableGroup->setTiles(tiles);
}

void GroupTableBox::selectArea(int index)
{
    if (m_closed || index == m_selectedArea || index < 0 || index >= m_areaTiles.size())
        return;
    m_areaTiles.at(m_selectedArea)->setSelected(false);
    m_selectedArea = index;
    m_areaTiles.at(index)->setSelected(true);
    refresh();
}

void GroupTableBox::selectTable(const QString &tableNo)
{
    if (m_closed)
        return;
    m_tableNo = tableNo;
    for (TableTile *tile : m_tableGroup->tiles())
        tile->setSelected(tile->caption() == tableNo);
    m_txtChosen->setText(ViewLabel::t(this, QStringLiteral("桌台: {0}"), {tableNo}));
}

void GroupTableBox::confirm()
{
    if (m_closed)
        return;
    const QString chosen = m_tableNo;
    const OkHandler handler = std::exchange(okHandler, {});
    cancelHandler = {};
    close();
    if (handler)
        handler(chosen);
}

void GroupTableBox::cancel()
{
    if (m_closed)
        return;
    const CancelHandler handler = std::exchange(cancelHandler, {});
    okHandler = {};
    close();
    if (handler)
        handler();
}

void GroupTableBox::close()
{
    m_closed = true;
    PopUpManager::removePopUp(this);
    hide();
    deleteLater();
}

void GroupTableBox::paintEvent(QPaintEvent *)
{
    // While the waiter signs in only the box shows over the dimmed page; the tables take the
    // whole screen.
    if (m_mainBox->isHidden())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(BACKGROUND));
}
