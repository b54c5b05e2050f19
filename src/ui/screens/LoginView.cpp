/*
 * Builds the sign-in form and drives a chain of asynchronous steps from it. login checks the
 * fields and sends them, onLogin loads the catalogue, and onCatalogue binds the table, then either
 * opens the menu or starts the photo sync. Each step starts from the callback of the one before,
 * so the order is kept without waiting. During the sync the form gives way to a text and a bar,
 * and hideSync brings it back on both endings. The page stays on the navigator's stack under the
 * menu, so it must be left ready for the next sign-in.
 */
#include "LoginView.h"

#include "ConfigView.h"
#include "UiVersion.h"
#include "app/AppConfig.h"
#include "app/Dialog.h"
#include "app/LConsts.h"
#include "app/ModelLocator.h"
#include "component/LinkButton.h"
#include "component/MobileCheckBox.h"
#include "component/MobileTextInput.h"
#include "frame/Navigator.h"
#include "frame/TapGroup.h"
#include "frame/ViewControl.h"
#include "render/ProductImageRender.h"
#include "service/ProductPhotoSync.h"
#include "service/ServiceControl.h"
#include "style/FormStyle.h"
#include "util/SysUtil.h"
#include "util/UiFonts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
// Shared by the login box and the progress bar, so the bar lines up with the box it replaces.
constexpr int BOX_WIDTH = 420;
} // namespace

LoginView::LoginView(const ScreenContext &context) : ZembraView(context)
{
    setObjectName(QStringLiteral("LoginView"));
}

LoginView::~LoginView() = default;

void LoginView::init()
{
    // This width is static and shared with the menu, which derives its tile height and area width
    // from it. It has to be set before the menu page is laid out.
    ProductImageRender::imageWidth = ProductImageRender::imageWidthFor(AppConfig::i()->width);
    // createChildren copies this into the check box, so init has to run first.
    m_autoUpdateImages = SysUtil::getCookieBool(LConsts::C_AUTO_UPDATE_PRODUCT_IMAGE, true);
}

void LoginView::createChildren()
{
    auto *title = new QLabel(QStringLiteral("Orvanta"), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(UiFonts::font(44, true));
    title->setStyleSheet(QStringLiteral("color: white;"));
    auto *subtitle = new QLabel(t(QStringLiteral("无线点菜")), this);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setFont(UiFonts::font(20));
    subtitle->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 200);"));

    m_loginBox = FormStyle::box(this, QStringLiteral("loginBox"));
    m_loginBox->setFixedWidth(BOX_WIDTH);
    m_waiterCode = FormStyle::input(m_loginBox, QStringLiteral("waiter_code"));
    m_password = FormStyle::input(m_loginBox, QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    // The hint tells the waiter the table may be left empty; login does not check this field, and
    // onCatalogue handles the empty case.
    m_tableNo =
        FormStyle::input(m_loginBox, QStringLiteral("res_table_no"), t(QStringLiteral("可不填")));
    m_checkImage = FormStyle::checkBox(m_loginBox, QStringLiteral("checkImage"),
                                       t(QStringLiteral("自动更新菜品图片")));
    // Set before the change signal is connected below, so showing the stored choice does not write
    // it back.
    m_checkImage->setSelected(m_autoUpdateImages);
    m_loginButton = FormStyle::button(m_loginBox, QStringLiteral("btnLogin"),
                                      t(QStringLiteral("登 录")), FormStyle::GREEN);

    auto *grid = new QGridLayout(m_loginBox);
    grid->setContentsMargins(28, 28, 28, 28);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    grid->addWidget(FormStyle::caption(m_loginBox, t(QStringLiteral("工号"))), 0, 0);
    grid->addWidget(m_waiterCode, 0, 1);
    grid->addWidget(FormStyle::caption(m_loginBox, t(QStringLiteral("密码"))), 1, 0);
    grid->addWidget(m_password, 1, 1);
    grid->addWidget(FormStyle::caption(m_loginBox, t(QStringLiteral("桌台"))), 2, 0);
    grid->addWidget(m_tableNo, 2, 1);
    grid->addWidget(m_checkImage, 3, 0, 1, 2);
    grid->addWidget(m_loginButton, 4, 0, 1, 2);
    // Only the input column stretches; the captions keep their natural width.
    grid->setColumnStretch(1, 1);

    m_txtLoad = new QLabel(this);
    m_txtLoad->setObjectName(QStringLiteral("txtLoad"));
    m_txtLoad->setAlignment(Qt::AlignCenter);
    m_txtLoad->setFont(UiFonts::font(24));
    m_txtLoad->setStyleSheet(QStringLiteral("color: white;"));
    m_txtLoad->hide();
    // The bar counts what the text above it counts: the photos that have ended, then (from
    // empty again) the thumbnails.
    m_syncBar = new QProgressBar(this);
    m_syncBar->setObjectName(QStringLiteral("syncBar"));
    m_syncBar->setTextVisible(false);
    m_syncBar->setFixedSize(BOX_WIDTH, 8);
    m_syncBar->setStyleSheet(QStringLiteral(
        "QProgressBar { background: rgba(255, 255, 255, 40); border: none; border-radius: 4px; }"
        "QProgressBar::chunk { background: #31B4AC; border-radius: 4px; }"));
    m_syncBar->hide();

    m_settings = new TapGroup(QStringLiteral("settings"), t(QStringLiteral("设置")), this);
    m_settings->setObjectName(QStringLiteral("btnSettings"));
    auto *version = new QLabel(QStringLiteral("v") + QLatin1String(orvantaUiVersion()), this);
    version->setFont(UiFonts::font(14));
    version->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 150);"));

    auto *footer = new QHBoxLayout;
    footer->addWidget(version, 0, Qt::AlignBottom);
    footer->addStretch(1);
    footer->addWidget(m_settings);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    // Spare height is split 3 to 4 between this stretch and the one under the bar, which puts the
    // form a little above the middle: of 700 spare pixels, 300 go above the title and 400 below
    // the bar.
    layout->addStretch(3);
    layout->addWidget(title);
    layout->addWidget(subtitle);
    layout->addSpacing(24);
    layout->addWidget(m_loginBox, 0, Qt::AlignHCenter);
    layout->addWidget(m_txtLoad);
    layout->addSpacing(12);
    layout->addWidget(m_syncBar, 0, Qt::AlignHCenter);
    layout->addStretch(4);
    layout->addLayout(footer);

    // The choice is stored at each change, not at login, so it is kept even when the waiter never
    // signs in.
    connect(m_checkImage, &MobileCheckBox::change, this, [this] {
        SysUtil::setCookie(LConsts::C_AUTO_UPDATE_PRODUCT_IMAGE, m_checkImage->selected());
    });
    connect(m_loginButton, &LinkButton::clicked, this, &LoginView::login);
    connect(m_password, &QLineEdit::returnPressed, this, &LoginView::login);
    connect(m_settings, &TapGroup::clicked, this, [this] { navigator()->pushView<ConfigView>(); });
}

void LoginView::login()
{
    // The texts are copied here and captured by value, so the request sends what was checked even
    // if the fields are edited meanwhile.
    const QString waiterNo = m_waiterCode->text();
    const QString password = m_password->text();
    if (waiterNo.isEmpty()) {
        Dialog::alert(t(QStringLiteral("请输入服务员工号")));
        return;
    }
    if (password.isEmpty()) {
        Dialog::alert(t(QStringLiteral("请输入服务员密码")));
        return;
    }
    showProgress(t(QStringLiteral("登陆中...")));
    request([this, waiterNo, password] {
        context().server->doLogin(waiterNo, password, bound([this] { onLogin(); }));
    });
}

void LoginView::onLogin()
{
    // The catalogue can take a while on a large menu; the screen stays covered meanwhile.
    showProgress();
    request([this] { context().server->initCache(bound([this] { onCatalogue(); }), false); });
}

void LoginView::onCatalogue()
{
    ModelLocator *session = context().session;
    // An empty field leaves no table of an earlier session bound.
    const QString tableNo = m_tableNo->text();
    if (tableNo.isEmpty())
        session->setCurrentTable(nullptr);
    else
        session->bindTableByNo(tableNo);
    // Asks the check box itself, since m_autoUpdateImages still holds the value read in init and
    // misses a later tap.
    if (m_checkImage->selected())
        downLoadShow();
    else
        context().moves->toUserHome();
}

void LoginView::downLoadShow()
{
    m_loginBox->hide();
    // The settings screen clears the photo folder: not while the sync writes into it.
    m_settings->hide();
    m_txtLoad->show();
    // A sync that gave up earlier leaves the bar part full, so it is emptied before it shows
    // again.
    m_syncBar->setValue(0);
    m_syncBar->show();
    // The sync object is made once and reused when the waiter logs in again. Connecting on each
    // run would call every slot twice on the second one. Should the object be deleted, the
    // QPointer turns null and a new one is made and connected.
    if (!m_sync) {
        m_sync = new ProductPhotoSync(this);
        connect(m_sync, &ProductPhotoSync::progress, this, &LoginView::onSyncProgress);
        connect(m_sync, &ProductPhotoSync::finished, this, &LoginView::onSyncFinished);
        connect(m_sync, &ProductPhotoSync::gaveUp, this, &LoginView::onSyncGaveUp);
    }
    m_sync->start();
}

void LoginView::onSyncProgress(const QString &text)
{
    m_txtLoad->setText(text);
    Q_EMIT syncProgressShown(text);
    // The range goes first because QProgressBar ignores a value outside it: moving from 40 steps
    // to 120, a value of 100 would be lost under the old range. The maximum is at least 1, since a
    // range of 0 to 0 turns the bar into a busy indicator.
    m_syncBar->setRange(0, qMax(1, m_sync->length()));
    m_syncBar->setValue(m_sync->done());
}

void LoginView::onSyncFinished()
{
    // The form is restored before the menu covers this page, because leaving the menu pops back to
    // this same object.
    hideSync();
    context().moves->toUserHome();
}

void LoginView::onSyncGaveUp()
{
    // The photos fetched so far stay; the next login fetches the rest.
    hideSync();
    Dialog::alert(t(QStringLiteral("服务器没有回应，菜品图片未全部更新，下次登录时继续")));
}

void LoginView::hideSync()
{
    // Undoes downLoadShow item by item; a widget hidden or shown there needs its counterpart here.
    m_loginBox->show();
    m_settings->show();
    m_txtLoad->hide();
    m_syncBar->hide();
}

void LoginView::paintEvent(QPaintEvent *)
{
    // The background: a deep warm dusk, lighter towards the top, with two soft rings of light.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0.0, QColor(0x4A, 0x3B, 0x34));
    sky.setColorAt(0.55, QColor(0x2B, 0x25, 0x22));
    sky.setColorAt(1.0, QColor(0x1A, 0x17, 0x16));
    painter.fillRect(rect(), sky);
    // Without this, drawRect would outline the page with the default pen.
    painter.setPen(Qt::NoPen);
    // Centre and radius follow the page size: at 1000 by 800 the centre is (180, 176) and the
    // radius 480. The colour stays the same while its alpha falls from 70 to 0, so the light fades
    // without a rim and leaves the sky untouched beyond the radius.
    QRadialGradient glow(width() * 0.18, height() * 0.22, height() * 0.6);
    glow.setColorAt(0.0, QColor(0xED, 0x81, 0x3E, 70));
    glow.setColorAt(1.0, QColor(0xED, 0x81, 0x3E, 0));
    painter.setBrush(glow);
    painter.drawRect(rect());
    // The second light sits at the lower right; at 1000 by 800 its centre is (850, 680) and its
    // radius 400.
    QRadialGradient glow2(width() * 0.85, height() * 0.85, height() * 0.5);
    glow2.setColorAt(0.0, QColor(0x31, 0xB4, 0xAC, 50));
    glow2.setColorAt(1.0, QColor(0x31, 0xB4, 0xAC, 0));
    painter.setBrush(glow2);
    painter.drawRect(rect());
}
