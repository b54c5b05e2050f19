/*
 * Exercises the two static checks in front of reversing an ordered line: canReverse looks at a
 * waiter's rights, and check looks at password, quantity and reason. The password is compared with
 * the user held by the ModelLocator singleton, and the error texts pass through the global label
 * tables. Both are shared by the whole process, so init builds a new user and cleanup empties the
 * tables around each data row.
 */
#include "app/ModelLocator.h"
#include "model/ProductBillItemModel.h"
#include "object/ReverseCheck.h"
#include "util/LabelUtil.h"

#include <QTest>
#include <limits>

class TestReverseCheck : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // A user cleared by an earlier test must not carry over, so the locator is dropped before
        // the new waiter is set.
        Singleton::destory<ModelLocator>();
        auto *waiter = new ResWaiterModel;
        waiter->password = QStringLiteral("1234");
        waiter->permissions = QStringLiteral("F02,F01");
        ModelLocator::i()->setUser(waiter);
    }
    void cleanup()
    {
        // A label left behind would translate the next test's text: refusesWithoutAWaiterOrALine
        // expects the untranslated password error.
        LabelUtil::tables().clear();
        Singleton::destory<ModelLocator>();
    }

    void asksForTheCancelItemRight_data()
    {
        QTest::addColumn<bool>("hasWaiter");
        QTest::addColumn<QString>("permissions");
        QTest::addColumn<bool>("allowed");
        // F01 stands second, so comparing the whole string or just its start would fail this row.
        QTest::newRow("F01 among others") << true << "F02,F01" << true;
        QTest::newRow("other rights only") << true << "F02,F03" << false;
        QTest::newRow("no rights") << true << "" << false;
        QTest::newRow("no waiter") << false << "" << false;
    }

    void asksForTheCancelItemRight()
    {
        QFETCH(bool, hasWaiter);
        QFETCH(QString, permissions);
        QFETCH(bool, allowed);
        LabelUtil::tables()[ReverseCheck::billClassName] = {
            {QStringLiteral("没有退单权限"), QStringLiteral("No right to reverse")}};
        ResWaiterModel waiter;
        waiter.permissions = permissions;
        QString error;
        QCOMPARE(ReverseCheck::canReverse(hasWaiter ? &waiter : nullptr, &error), allowed);
        QCOMPARE(error, allowed ? QString() : QStringLiteral("No right to reverse"));
    }

    void checksTheDialogInOrder_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("error");
        const QString tooMany = QStringLiteral("退单数量不能超过原始数量");
        // Password, quantity (9 of 3) and reason are all wrong here; seeing just the password
        // error fixes the order of the checks.
        QTest::newRow("wrong password before everything") << "4321" << 9.0 << ""
                                                          << "Wrong password";
        QTest::newRow("blanks make another password") << "1234 " << 1.0 << "上错菜"
                                                      << "Wrong password";
        QTest::newRow("the whole quantity") << "1234" << 3.0 << "上错菜"
                                            << "";
        QTest::newRow("one more than the line holds") << "1234" << 4.0 << "上错菜" << tooMany;
        // NaN compares false with everything, so a bare "greater than 3" test would let it
        // through.
        QTest::newRow("no number")
            << "1234" << std::numeric_limits<double>::quiet_NaN() << "上错菜" << tooMany;
        QTest::newRow("no reason") << "1234" << 1.0 << ""
                                   << "请选择退单原因";
    }

    void checksTheDialogInOrder()
    {
        QFETCH(QString, password);
        QFETCH(double, quantity);
        QFETCH(QString, reason);
        QFETCH(QString, error);
        LabelUtil::tables()[ReverseCheck::dialogClassName] = {
            {QStringLiteral("密码不正确"), QStringLiteral("Wrong password")}};
        ProductBillItemModel line;
        line.quantity = 3;
        QString shown;
        QCOMPARE(ReverseCheck::check(password, &line, quantity, reason, &shown), error.isEmpty());
        QCOMPARE(shown, error);
    }

    void refusesWithoutAWaiterOrALine()
    {
        ProductBillItemModel line;
        line.quantity = 3;
        QString shown;
        // The password matches, so the null line is what gets refused, with the same text as too
        // large a quantity.
        QVERIFY(!ReverseCheck::check(QStringLiteral("1234"), nullptr, 1, QStringLiteral("上错菜"),
                                     &shown));
        QCOMPARE(shown, QStringLiteral("退单数量不能超过原始数量"));
        ModelLocator::i()->clearUser();
        // With no user, even an empty password must not count as a match.
        QVERIFY(!ReverseCheck::check(QString(), &line, 1, QStringLiteral("上错菜"), &shown));
        QCOMPARE(shown, QStringLiteral("密码不正确"));
    }
};

QTEST_GUILESS_MAIN(TestReverseCheck)
#include "tst_reversecheck.moc"
