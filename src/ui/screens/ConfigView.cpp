/*
 * Shows the settings form for the server, the language and the menu's sub types, and stores what
 * the user saves. init reads the current values and createChildren fills the fields from them, so
 * init has to run first. save checks the host, then writes each value to the stored settings, and
 * host, port and locale to the running AppConfig as well. Back, cancel and clearing the photos
 * leave the screen without storing the fields.
 */
#include "ConfigView.h"

#include "ChoiceGroup.h"
#include "UiVersion.h"
#include "app/AppConfig.h"
#include "app/AppPaths.h"
#include "app/Dialog.h"
#include "app/LConsts.h"
#include "component/LinkButton.h"
#include "component/MobileCheckBox.h"
#include "component/MobileTextInput.h"
#include "frame/TapGroup.h"
#include "frame/ViewControl.h"
#include "style/FormStyle.h"
#include "util/LabelUtil.h"
#include "util/SysUtil.h"
#include "util/UiFonts.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <limits>

namespace {
constexpr int BOX_WIDTH = 560;
const QString ZH_CN = QStringLiteral("zh_CN");
const QString EN = QStringLiteral("en");
} // namespace

ConfigView::ConfigView(const ScreenContext &context) : ZembraView(context)
{
    setObjectName(QStringLiteral("ConfigView"));
}

// Skips spaces in front and stops reading at the first character that is not a digit. "8080/x"
// gives 8080; "", "abc" and "-1" give 0.
int ConfigView::parsePort(const QString &text)
{
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    qint64 value = 0;
    bool any = false;
    for (; at < text.size() && text.at(at) >= QLatin1Char('0') && text.at(at) <= QLatin1Char('9');
         ++at) {
        // Cannot overflow: the check below ends the loop above 2147483647, so the largest step is
        // 2147483647 * 10 + 9, well inside a qint64.
        value = value * 10 + (text.at(at).unicode() - '0');
        any = true;
        // No integer the store can keep is that long; such a text names no port.
        if (value > std::numeric_limits<qint32>::max())
            return 0;
    }
    return any ? int(value) : 0;
}

void ConfigView::applyLocale(const QString &locale)
{
    AppConfig::i()->locale = locale;
    // loadTranslations is passed no locale, so the new one is put into AppConfig before the call.
    LabelUtil::loadTranslations();
}

void ConfigView::clearPhotos()
{
    // Deletes one subfolder with everything in it and leaves the cache folder around it in place.
    QDir folder(AppPaths::cacheFolder() + QStringLiteral("/orvanta"));
    if (folder.exists())
        folder.removeRecursively();
}

void ConfigView::init()
{
    // Host and port come from the running configuration, the language and the sub type choice from
    // the stored settings, each with a default for when nothing is stored.
    const AppConfig *config = AppConfig::i();
    m_initialHost = config->host;
    m_initialPort = QString::number(config->port);
    // With nothing stored the interface's own language is the choice: saving the server of an
    // English tablet must not turn it Chinese.
    m_initialLocale = SysUtil::getCookieString(LConsts::C_LOCALE, config->locale);
    m_initialIgnoreSubTypes = SysUtil::getCookieBool(LConsts::C_IGNORE_SUB_PRODUCT_TYPE, false);
}

void ConfigView::createChildren()
{
    auto *back = new TapGroup(QStringLiteral("back"), t(QStringLiteral("返回")), this);
    back->setObjectName(QStringLiteral("btnBack"));
    auto *title = new QLabel(t(QStringLiteral("系统设置")), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setFont(UiFonts::font(28, true));
    title->setStyleSheet(QStringLiteral("color: white;"));

    QWidget *box = FormStyle::box(this, QStringLiteral("configBox"));
    box->setFixedWidth(BOX_WIDTH);
    m_host = FormStyle::input(box, QStringLiteral("host"));
    m_host->setText(m_initialHost);
    m_port = FormStyle::input(box, QStringLiteral("port"));
    m_port->setText(m_initialPort);
    m_port->setInputMethodHints(Qt::ImhDigitsOnly);
    // Each language is named in itself, so a waiter finds his own whatever is shown now.
    m_rb = new ChoiceGroup(box);
    m_rb->setObjectName(QStringLiteral("rb"));
    m_rb->addChoice(QStringLiteral("rbZhCN"), QStringLiteral("中文"), ZH_CN);
    m_rb->addChoice(QStringLiteral("rbEn"), QStringLiteral("English"), EN);
    // A stored value other than EN shows as Chinese, the rule chosenLocale applies too, so one of
    // the two buttons is filled from the start.
    m_rb->setValue(m_initialLocale == EN ? EN : ZH_CN);
    m_checkSubType = FormStyle::checkBox(box, QStringLiteral("checkSubType"),
                                         t(QStringLiteral("菜单不显示二级类别")));
    m_checkSubType->setSelected(m_initialIgnoreSubTypes);

    auto *locales = new QHBoxLayout;
    locales->addWidget(m_rb);
    locales->addStretch(1);

    LinkButton *clear = FormStyle::button(box, QStringLiteral("btnClearPhotos"),
                                          t(QStringLiteral("清除图片缓存")), FormStyle::RED);
    LinkButton *cancel = FormStyle::button(box, QStringLiteral("btnCancel"),
                                           t(QStringLiteral("取消")), FormStyle::NEUTRAL);
    LinkButton *saveButton = FormStyle::button(box, QStringLiteral("btnSave"),
                                               t(QStringLiteral("保存")), FormStyle::GREEN);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(clear);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(saveButton);

    // Made as the layout of box, the grid takes ownership of the layouts nested in it; the inputs
    // and buttons were created for box already.
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(32, 28, 32, 28);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    grid->addWidget(FormStyle::caption(box, t(QStringLiteral("服务器地址"))), 0, 0);
    grid->addWidget(m_host, 0, 1);
    grid->addWidget(FormStyle::caption(box, t(QStringLiteral("端口"))), 1, 0);
    grid->addWidget(m_port, 1, 1);
    grid->addWidget(FormStyle::caption(box, t(QStringLiteral("语言"))), 2, 0);
    grid->addLayout(locales, 2, 1);
    grid->addWidget(m_checkSubType, 3, 0, 1, 2);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    auto *version =
        new QLabel(QStringLiteral("Orvanta v") + QLatin1String(orvantaUiVersion()), this);
    version->setFont(UiFonts::font(14));
    version->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 150);"));

    auto *header = new QHBoxLayout;
    header->addWidget(back);
    header->addSpacing(16);
    header->addWidget(title);
    header->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addLayout(header);
    // Spare height is split 2 to 3, so the box sits a little above the middle: of 500 spare pixels
    // 200 go above it and 300 below.
    layout->addStretch(2);
    layout->addWidget(box, 0, Qt::AlignHCenter);
    layout->addStretch(3);
    layout->addWidget(version, 0, Qt::AlignLeft);

    connect(back, &TapGroup::clicked, this, [this] { context().moves->back(); });
    connect(cancel, &LinkButton::clicked, this, [this] { context().moves->back(); });
    connect(saveButton, &LinkButton::clicked, this, &ConfigView::save);
    // Goes back straight after deleting, so changes typed into the fields are dropped.
    connect(clear, &LinkButton::clicked, this, [this] {
        clearPhotos();
        context().moves->back();
    });
}

QString ConfigView::chosenLocale() const
{
    return m_rb->value() == EN ? EN : ZH_CN;
}

void ConfigView::save()
{
    const QString host = m_host->text();
    // Tested before anything is written, so a refused host leaves the configuration and the stored
    // settings as they were and the form open.
    if (host.size() < MIN_HOST_LENGTH) {
        Dialog::alert(t(QStringLiteral("本地服务器IP地址不正确")));
        return;
    }
    const int port = parsePort(m_port->text());
    // AppConfig takes the values for the running program; the cookies below keep them in the
    // stored settings.
    AppConfig::i()->host = host;
    AppConfig::i()->port = port;
    SysUtil::setCookie(LConsts::C_LOCAL_SERVER_IP, host);
    SysUtil::setCookie(LConsts::C_LOCAL_SERVER_PORT, port);
    SysUtil::setCookie(LConsts::C_IGNORE_SUB_PRODUCT_TYPE, m_checkSubType->selected());
    const QString locale = chosenLocale();
    SysUtil::setCookie(LConsts::C_LOCALE, locale);
    applyLocale(locale);
    // Leaves last, once the values are stored and the translations reloaded.
    context().moves->back();
}

void ConfigView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Spans the current height, so a resized window still shades from top to bottom.
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0.0, QColor(0x36, 0x36, 0x36));
    shade.setColorAt(1.0, QColor(0x22, 0x21, 0x20));
    painter.fillRect(rect(), shade);
}
