#pragma once

#include "frame/ZembraView.h"

#include <QPointer>

class ProductPhotoSync;
class LinkButton;
class MobileCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class TapGroup;

/// The first page: the waiter types his number and password (and the table this tablet serves)
/// and logs in. Then the catalogue is loaded, the table bound, the product photos synced when
/// the check box asks for it, and the main menu pushed. The settings control leads to the
/// settings screen.
class LoginView final : public ZembraView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginView)
public:
    explicit LoginView(const ScreenContext &context);
    ~LoginView() override;

Q_SIGNALS:
    /// Each text of the photo sync's progress, as the screen shows it: the phases can be far
    /// shorter than any look at the screen would catch.
    void syncProgressShown(const QString &text);

protected:
    void init() override;
    void createChildren() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void login();
    void onLogin();
    void onCatalogue();
    void downLoadShow();
    void onSyncFinished();
    void onSyncGaveUp();
    void hideSync();
    void onSyncProgress(const QString &text);

    QWidget *m_loginBox = nullptr;
    QLineEdit *m_waiterCode = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_tableNo = nullptr;
    MobileCheckBox *m_checkImage = nullptr;
    LinkButton *m_loginButton = nullptr;
    QLabel *m_txtLoad = nullptr;
    QProgressBar *m_syncBar = nullptr;
    TapGroup *m_settings = nullptr;
    bool m_autoUpdateImages = true;
    QPointer<ProductPhotoSync> m_sync;
};
