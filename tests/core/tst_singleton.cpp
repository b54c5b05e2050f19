/*
 * Checks that the singleton accessor keeps one shared object per class until it is destroyed or
 * replaced, and that helper objects can record toasts and fix the clock.
 */
#include "TestSupport.h"
#include "app/Singleton.h"

#include <QPointer>
#include <QTest>

namespace {
class Registered : public Singleton
{
    Q_OBJECT
public:
    static Registered *i() { return Singleton::getInstance<Registered>(); }
    int value = 0;
};
} // namespace

class TestSingleton : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void accessorReturnsOneInstance()
    {
        Registered::i()->value = 7;
        QCOMPARE(Registered::i()->value, 7);
        QCOMPARE(Registered::i(), Singleton::getInstance<Registered>());
    }

    void destoryForgetsTheInstance()
    {
        // The guarded pointer becomes null once its object is deleted. The later value of 0, not
        // the 7 set by the test above, shows that the accessor built a new object.
        QPointer<Registered> first = Registered::i();
        Singleton::destory<Registered>();
        QVERIFY(first.isNull());
        QCOMPARE(Registered::i()->value, 0);
    }

    void registerInstanceReplacesTheEarlierOne()
    {
        QPointer<Registered> first = Registered::i();
        auto *replacement = new Registered;
        replacement->value = 42;
        // Registering deletes the earlier instance, so plain pointers to it must not be used
        // afterwards.
        Singleton::registerInstance(replacement);
        QVERIFY(first.isNull());
        QCOMPARE(Registered::i(), replacement);
    }

    void toastReachesTheInstalledPresenter()
    {
        ToastRecorder toasts;
        Dialog::alert(QStringLiteral("点单已成功发送"), this);
        QCOMPARE(toasts.messages, QStringList{QStringLiteral("点单已成功发送")});
    }

    void clockCanBeFixed()
    {
        const QDateTime at(QDate(2026, 12, 22), QTime(23, 59, 0));
        FixedClock clock(at);
        QCOMPARE(Clock::now(), at);
    }
};

QTEST_GUILESS_MAIN(TestSingleton)
#include "tst_singleton.moc"
