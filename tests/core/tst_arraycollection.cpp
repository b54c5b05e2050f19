/*
 * Checks which signals a list sends when its contents change and how it passes on property changes
 * of the objects in it. QSignalSpy records the signals, and the tests compare their number and
 * arguments after each step, so most steps build on the list state left by the one before. The two
 * small QObject classes supply properties with one signal each or with a shared one.
 * PropertyObserver, which counts registrations per object, is also tested by itself.
 */
#include "model/ArrayCollection.h"
#include "model/PropertyObserver.h"

#include <QSignalSpy>
#include <QTest>

// Each property has a signal of its own, so the signal alone tells which one changed. For MEMBER
// properties the signal comes from setProperty, and only if the value differs; assigning to the
// field directly announces nothing.
class TestLine : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name NOTIFY nameChanged)
    Q_PROPERTY(double quantity MEMBER quantity NOTIFY quantityChanged)
public:
    explicit TestLine(const QString &name = QString(), QObject *parent = nullptr)
        : QObject(parent), name(name)
    {
    }
    QString name;
    double quantity = 0;
Q_SIGNALS:
    void nameChanged();
    void quantityChanged();
};

// Both fields announced by one signal: a change can be forwarded, but not by name.
class TestSharedSignal : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int a MEMBER a NOTIFY changed)
    Q_PROPERTY(int b MEMBER b NOTIFY changed)
public:
    int a = 0;
    int b = 0;
Q_SIGNALS:
    void changed();
};

class TestArrayCollection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void announcesAdditionsAndRemovals()
    {
        ArrayCollection list;
        QSignalSpy added(&list, &ArrayCollection::itemsAdded);
        QSignalSpy removed(&list, &ArrayCollection::itemsRemoved);
        QSignalSpy length(&list, &ArrayCollection::lengthChanged);

        list.addItem(QStringLiteral("b"));
        QVERIFY(list.addItemAt(QStringLiteral("a"), 0));
        // An index past the end is refused without a signal, which is why three additions are
        // counted below and not four.
        QVERIFY(!list.addItemAt(QStringLiteral("x"), 5));
        list.addAll({"c", "d"});
        QCOMPARE(list.source(), (QVariantList{"a", "b", "c", "d"}));
        QCOMPARE(added.size(), 3);
        // The arguments are the first index and the number of items: (0, 1) for "a" put in front,
        // (2, 2) for "c" and "d" added together.
        QCOMPARE(added.at(1), (QVariantList{qsizetype(0), qsizetype(1)}));
        QCOMPARE(added.at(2), (QVariantList{qsizetype(2), qsizetype(2)}));

        QCOMPARE(list.removeItemAt(1), QVariant("b"));
        QVERIFY(!list.removeItemAt(9).isValid());
        QVERIFY(list.removeItem(QVariant("d")));
        QVERIFY(!list.removeItem(QVariant("zz")));
        QCOMPARE(removed.size(), 2);
        QCOMPARE(removed.at(0), (QVariantList{qsizetype(1), QVariantList{"b"}}));

        // Replacing an item returns the old value and is announced as a removal followed by an
        // addition at the same index.
        QCOMPARE(list.setItemAt(QStringLiteral("C"), 1), QVariant("c"));
        QCOMPARE(removed.last(), (QVariantList{qsizetype(1), QVariantList{"c"}}));
        QCOMPARE(added.last(), (QVariantList{qsizetype(1), qsizetype(1)}));
        QCOMPARE(list.source(), (QVariantList{"a", "C"}));
        // Three additions and two removals changed the length. The replacement did not, so it adds
        // nothing to the count.
        QCOMPARE(length.size(), 5);
    }

    void announcesResets()
    {
        ArrayCollection list(QVariantList{"a"});
        QSignalSpy reset(&list, &ArrayCollection::collectionReset);
        QSignalSpy length(&list, &ArrayCollection::lengthChanged);
        list.setSource({"x"});
        QCOMPARE(reset.size(), 1);
        // One item replaces one item, so the contents are reset but the length stays 1 and is not
        // announced.
        QCOMPARE(length.size(), 0);
        list.removeAll();
        QCOMPARE(reset.size(), 2);
        QCOMPARE(length.size(), 1);
        QVERIFY(list.isEmpty());
    }

    void typedAccessAndIdentity()
    {
        TestLine first(QStringLiteral("first"));
        TestLine second(QStringLiteral("second"));
        QObject other;
        ArrayCollection *list = ArrayCollection::fromObjects(QList<TestLine *>{&first});
        // The list was made without a parent, so this pointer deletes it. Being declared last, it
        // goes before the objects the list refers to.
        std::unique_ptr<ArrayCollection> owned(list);
        list->addItem(&other);
        list->addItem(QVariant::fromValue(&second));
        list->addItem(QStringLiteral("text"));

        QCOMPARE(list->objectAt<TestLine>(0), &first);
        // A wrong type gives null just as an index out of range does at 7, so null does not tell
        // the two apart.
        QCOMPARE(list->objectAt<TestLine>(1), nullptr);
        QCOMPARE(list->objectAt<QObject>(1), &other);
        QCOMPARE(list->objectAt<TestLine>(7), nullptr);
        QCOMPARE(list->valueAt<QString>(3), QStringLiteral("text"));
        QCOMPARE(list->objects<TestLine>(), (QList<TestLine *>{&first, &second}));
        QCOMPARE(list->getItemIndex(&second), 2);
        // The item was stored as a TestLine pointer and is looked up as a QObject pointer. Both
        // must find index 2, so objects match by identity and not by the pointer type in the
        // variant.
        QCOMPARE(list->getItemIndex(QVariant::fromValue<QObject *>(&second)), 2);
        QCOMPARE(list->getItemIndex(QVariant("text")), 3);
        QVERIFY(list->removeItem(&other));
        QVERIFY(!list->contains(&other));
    }

    void forwardsMemberChangesByIndexAndName()
    {
        TestLine first(QStringLiteral("a"));
        TestLine second(QStringLiteral("b"));
        TestLine later(QStringLiteral("c"));
        ArrayCollection list;
        list.addItem(&first);
        list.addItem(&second);
        // Connecting is what starts the watching: members added before and after count.
        QSignalSpy changed(&list, &ArrayCollection::itemChanged);
        list.addItem(&later);

        second.setProperty("quantity", 2.5);
        later.setProperty("name", QStringLiteral("C"));
        second.setProperty("quantity", 2.5); // unchanged value: no signal
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(0), (QVariantList{qsizetype(1), QStringLiteral("quantity")}));
        QCOMPARE(changed.at(1), (QVariantList{qsizetype(2), QStringLiteral("name")}));

        // After a removal the indexes shift, and the removed member is no longer heard.
        list.removeItem(&first);
        first.setProperty("name", QStringLiteral("gone"));
        later.setProperty("quantity", 1.0);
        QCOMPARE(changed.size(), 3);
        // The list is now second, later, so later has moved from index 2 to 1. The count of 3
        // shows that the change to first was not forwarded.
        QCOMPARE(changed.last(), (QVariantList{qsizetype(1), QStringLiteral("quantity")}));

        // A member listed twice is reported at both places, and stays heard until both go.
        list.addItem(&second);
        second.setProperty("name", QStringLiteral("B"));
        // The list is second, later, second, so one change gives two signals, at 0 and 2, and the
        // count goes from 3 to 5.
        QCOMPARE(changed.size(), 5);
        QCOMPARE(changed.at(3).first().value<qsizetype>(), 0);
        QCOMPARE(changed.at(4).first().value<qsizetype>(), 2);
        list.removeItemAt(2);
        second.setProperty("name", QStringLiteral("BB"));
        QCOMPARE(changed.size(), 6);

        // itemUpdated announces a change by hand; no property was touched here.
        list.itemUpdated(1, QStringLiteral("quantity"));
        QCOMPARE(changed.size(), 7);
        list.removeAll();
        second.setProperty("name", QStringLiteral("none"));
        QCOMPARE(changed.size(), 7);
    }

    void sharedSignalIsForwardedWithoutName()
    {
        TestSharedSignal member;
        ArrayCollection list;
        QSignalSpy changed(&list, &ArrayCollection::itemChanged);
        list.addItem(&member);
        member.setProperty("b", 3);
        QCOMPARE(changed.size(), 1);
        // The index is still known, but the signal fits both a and b, so the name is left empty.
        QCOMPARE(changed.first(), (QVariantList{qsizetype(0), QString()}));
    }

    void observerCountsAndForgetsDestroyedObjects()
    {
        QStringList heard;
        // The callback refers to heard, which is therefore declared before the observer and
        // outlives it.
        PropertyObserver observer(
            [&heard](QObject *, const QString &property) { heard.append(property); });
        TestLine line;
        observer.observe(&line);
        observer.observe(&line);
        // Two observe calls need two unobserve calls, so the object is still watched here. Its
        // change is nevertheless heard once and not once per registration.
        observer.unobserve(&line);
        line.setProperty("quantity", 1.0);
        QCOMPARE(heard, QStringList{"quantity"});
        observer.unobserve(&line);
        line.setProperty("quantity", 2.0);
        QCOMPARE(heard.size(), 1);

        auto *gone = new TestLine;
        observer.observe(gone);
        delete gone;
        // Destruction ends the watching without an unobserve call. If the entry stayed, a later
        // object at the same address would count as already watched and its signals would be
        // missed.
        QVERIFY(!observer.isObserving(gone));
        // A new object at a possibly reused address is watched afresh.
        auto *fresh = new TestLine;
        observer.observe(fresh);
        fresh->setProperty("name", QStringLiteral("x"));
        QCOMPARE(heard.last(), QStringLiteral("name"));
        delete fresh;
    }
};

QTEST_GUILESS_MAIN(TestArrayCollection)
#include "tst_arraycollection.moc"
