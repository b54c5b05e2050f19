/*
 * Checks that a comma-separated text of modifier codes turns into the matching names, in the same
 * order. The first test passes its own catalogue to ModifierNames::of; the second leaves it out
 * and relies on the catalogue that CatalogueFixture has installed.
 */
#include "CatalogueFixture.h"
#include "model/ResModifierModel.h"
#include "util/ModifierNames.h"

#include <QTest>

class TestModifierNames : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void namesOfCodes_data()
    {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("names");
        QTest::newRow("one taste") << "T05"
                                   << "麻辣";
        QTest::newRow("several, in the line's order") << "M01,T05"
                                                      << "红烧,麻辣";
        QTest::newRow("free text among the codes") << "T05,少放葱"
                                                   << "麻辣,少放葱";
        QTest::newRow("a code the catalogue lacks shows the code") << "T99,M01"
                                                                   << "T99,红烧";
        QTest::newRow("a modifier without a name shows its code") << "T06"
                                                                  << "T06";
        // t05 differs from T05 in case, and T0 is merely its beginning. Neither matches, so both
        // come back as typed.
        QTest::newRow("codes are matched whole and by case") << "t05,T0"
                                                             << "t05,T0";
        // Empty parts leave no stray commas: five parts go in and two names come out.
        QTest::newRow("empty parts left out") << ",T05,,M01,"
                                              << "麻辣,红烧";
        QTest::newRow("nothing") << ""
                                 << "";
    }

    void namesOfCodes()
    {
        QFETCH(QString, codes);
        QFETCH(QString, names);
        // The catalogue below stores pointers to these objects, so they must live until the call
        // is done.
        ResModifierModel hot, braised, unnamed;
        hot.code = QStringLiteral("T05");
        hot.name = QStringLiteral("麻辣");
        braised.code = QStringLiteral("M01");
        braised.name = QStringLiteral("红烧");
        unnamed.code = QStringLiteral("T06");
        const ModifierNames::Catalogue catalogue{
            {hot.code, &hot}, {braised.code, &braised}, {unnamed.code, &unnamed}};
        QCOMPARE(ModifierNames::of(codes, catalogue), names);
    }

    void sessionCatalogueGivesTheNames()
    {
        CatalogueFixture catalogue;
        catalogue.modifier(QStringLiteral("T05"), QStringLiteral("麻辣"));
        catalogue.modifier(QStringLiteral("M01"), QStringLiteral("红烧"), 3,
                           QStringLiteral("做法"));
        catalogue.install();
        // T99 was not added to the catalogue and passes through as its code.
        QCOMPARE(ModifierNames::of(QStringLiteral("T05,M01,T99")), QStringLiteral("麻辣,红烧,T99"));
    }
};

QTEST_GUILESS_MAIN(TestModifierNames)
#include "tst_modifiernames.moc"
