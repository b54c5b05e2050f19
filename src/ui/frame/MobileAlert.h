#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;

/// The question dialog: a message with a cancel and an accept button (confirm), or a notice
/// titled "提示" with one accept button (alert). It opens as a pop-up over its owner, 80 % of the
/// owner's width but at most 420, 240 high, centred; modal unless told otherwise. Cancelling
/// closes it and calls nothing; accepting closes it first and then calls onOK when there is one.
/// A dialog deletes itself once closed.
///
/// Tests answer dialogs through setAnswerer, so no person is needed.
class MobileAlert final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MobileAlert)
public:
    static constexpr int MAX_WIDTH = 420;
    static constexpr int HEIGHT = 240;

    using Action = std::function<void()>;

    static MobileAlert *confirm(const QString &message, QWidget *owner, bool modal = true,
                                const Action &onOK = {});
    static MobileAlert *alert(const QString &message, QWidget *owner, bool modal = true,
                              const Action &onOK = {});

    /// The width of a dialog over an owner of the given width.
    static int widthFor(int ownerWidth);

    /// Seam: called with every dialog once it is open (on the next pass of the event loop),
    /// so a test can accept() or cancel() it. Returns the previous answerer.
    using Answerer = std::function<void(MobileAlert *dialog)>;
    static Answerer setAnswerer(Answerer answerer);
    /// The dialogs open now, the newest last.
    static QList<MobileAlert *> openDialogs();

    QString text;
    bool isAlert = false;
    Action onOK;

    /// What the accept buttons do: close, then onOK.
    void accept();
    /// What the cancel button does: close.
    void cancel();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MobileAlert(const QString &message, bool alertMode, const Action &onOK);
    static MobileAlert *open(MobileAlert *dialog, QWidget *owner, bool modal);
    void createChildren();
    void close();

    QLabel *m_title = nullptr;
    QLabel *m_body = nullptr;
    QWidget *m_confirmRow = nullptr;
    QWidget *m_alertRow = nullptr;
    bool m_closed = false;
};
