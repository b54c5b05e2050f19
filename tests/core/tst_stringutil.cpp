/*
 * Checks the text helpers of StringUtil: trimming, padding, replacing, comparing, counting up
 * numbers inside a text, and recognising times and Chinese names. The helpers take their whole
 * input as arguments, so there is no fixture and no required order between tests. Larger sets of
 * cases come from a _data slot with one row per rule, short ones are checked inline. Many rows
 * mark a limit, such as the character codes 32, 33 and 255 or characters of two UTF-16 units.
 */
#include "util/StringUtil.h"

#include <QTest>

// A null and an empty QString compare equal, so in the rows named absent an expected empty text
// accepts either as the result.
class TestStringUtil : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // White space here means the blank and the control characters below it, not what Unicode calls
    // white. QString::trimmed() would fail two of these rows: it keeps code 1 and strips the
    // ideographic space.
    void trimming_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("blanks around") << "  a b  "
                                       << "a b"
                                       << "a b  "
                                       << "  a b";
        QTest::newRow("tabs and line breaks") << "\t\r\nabc \r\n"
                                              << "abc"
                                              << "abc \r\n"
                                              << "\t\r\nabc";
        // The x right after the first escape is not a hexadecimal digit and so ends it. A letter
        // from a to f in that place would become part of the escape.
        QTest::newRow("control characters") << QStringLiteral("\x01x\x1f") << "x"
                                            << QStringLiteral("x\x1f") << QStringLiteral("\x01x");
        QTest::newRow("only white space") << " \t\r\n "
                                          << ""
                                          << ""
                                          << "";
        // The exclamation mark has code 33, the first one after the blank, and marks the upper
        // limit of what is stripped.
        QTest::newRow("code 33 kept") << "!x!"
                                      << "!x!"
                                      << "!x!"
                                      << "!x!";
        QTest::newRow("ideographic space is not white") << "\u3000x\u3000"
                                                        << "\u3000x\u3000"
                                                        << "\u3000x\u3000"
                                                        << "\u3000x\u3000";
        QTest::newRow("absent") << QString() << ""
                                << ""
                                << "";
    }

    void trimming()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QCOMPARE(StringUtil::trim(text), trimmed);
        QCOMPARE(StringUtil::ltrim(text), left);
        QCOMPARE(StringUtil::rtrim(text), right);
    }

    // The second argument is the total width, not the number of blanks: 12.50 has five characters
    // and gets three in front to reach 8.
    void padding()
    {
        QCOMPARE(StringUtil::lpad(QStringLiteral("12.50"), 8), QStringLiteral("   12.50"));
        QCOMPARE(StringUtil::rpad(QStringLiteral("ab"), 4), QStringLiteral("ab  "));
        // Eight characters do not fit into a width of 5, and the text comes back whole. Padding
        // does not cut, so an amount keeps its digits.
        QCOMPARE(StringUtil::lpad(QStringLiteral("1,234.50"), 5), QStringLiteral("1,234.50"));
        QCOMPARE(StringUtil::rpad(QStringLiteral("abcdef"), 3), QStringLiteral("abcdef"));
        QCOMPARE(StringUtil::lpad(QString(), 2), QStringLiteral("  "));
    }

    // Fixes the order of the search as well as its result: it goes on behind each match and does
    // not look into text it has just inserted.
    void replace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        // The match at position 0 uses up two characters, the search goes on at position 2, and
        // the single a left there stays: ba.
        QTest::newRow("left to right without overlap") << "aaa"
                                                       << "aa"
                                                       << "b"
                                                       << "ba";
        QTest::newRow("every occurrence") << "a-b-c"
                                          << "-"
                                          << "+"
                                          << "a+b+c";
        // Each of the two letters becomes aa, four in total. Searching the inserted text again
        // would find a new match each time and not end.
        QTest::newRow("replacement not searched again") << "aa"
                                                        << "a"
                                                        << "aa"
                                                        << "aaaa";
        // QString::replace() with an empty search text would insert the x around every character,
        // so this case needs its own handling.
        QTest::newRow("empty search changes nothing") << "abc"
                                                      << ""
                                                      << "x"
                                                      << "abc";
        QTest::newRow("no match") << "abc"
                                  << "z"
                                  << "x"
                                  << "abc";
        QTest::newRow("case sensitive") << "Abc"
                                        << "a"
                                        << "x"
                                        << "Abc";
    }

    void replace()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        QCOMPARE(StringUtil::replace(text, search, replacement), expected);
    }

    // A null search text removes nothing, in line with the empty search in replace().
    void remove()
    {
        QCOMPARE(StringUtil::remove(QStringLiteral("a-b-c"), QStringLiteral("-")),
                 QStringLiteral("abc"));
        QCOMPARE(StringUtil::remove(QStringLiteral("abc"), QString()), QStringLiteral("abc"));
    }

    // An empty beginning matches any text, a beginning longer than the text does not match, and
    // the case of letters counts in beginsWith().
    void comparisons()
    {
        QVERIFY(StringUtil::beginsWith(QStringLiteral("abc"), QStringLiteral("ab")));
        QVERIFY(StringUtil::beginsWith(QStringLiteral("abc"), QString()));
        QVERIFY(!StringUtil::beginsWith(QStringLiteral("ab"), QStringLiteral("abc")));
        QVERIFY(!StringUtil::beginsWith(QStringLiteral("abc"), QStringLiteral("AB")));
        QVERIFY(StringUtil::endsWith(QStringLiteral("abc"), QStringLiteral("bc")));
        QVERIFY(StringUtil::endsWith(QStringLiteral("abc"), QStringLiteral("abc")));
        QVERIFY(!StringUtil::endsWith(QStringLiteral("bc"), QStringLiteral("abc")));

        // The third argument decides whether case counts: the same pair is equal with false and
        // different with true.
        QVERIFY(StringUtil::stringsAreEqual(QStringLiteral("abc"), QStringLiteral("ABC"), false));
        QVERIFY(!StringUtil::stringsAreEqual(QStringLiteral("abc"), QStringLiteral("ABC"), true));
        QVERIFY(StringUtil::stringsAreEqual(QStringLiteral("abc"), QStringLiteral("abc"), true));

        QVERIFY(!StringUtil::stringHasValue(QString()));
        QVERIFY(!StringUtil::stringHasValue(QStringLiteral("")));
        // A single blank is a value: the text is not trimmed before the check.
        QVERIFY(StringUtil::stringHasValue(QStringLiteral(" ")));
    }

    // Counting runs from the last digit to the left. A 9 becomes 0 and carries on to the next
    // digit, and other characters stay in place and are passed over.
    void stringPlusPlus_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("carry into the tens") << "A09"
                                             << "A10";
        QTest::newRow("letter passed over") << "A19B"
                                            << "A20B";
        // The carry out of the first digit is lost, so the number starts again at zero instead of
        // growing to 1000.
        QTest::newRow("all nines wrap, length kept") << "999"
                                                     << "000";
        QTest::newRow("plain increment") << "B8"
                                         << "B9";
        // The 9 becomes 0, the carry passes the Z unchanged and raises the 1 to 2.
        QTest::newRow("carry over a letter") << "1Z9"
                                             << "2Z0";
        QTest::newRow("no digits") << "ABC"
                                   << "ABC";
        QTest::newRow("empty") << ""
                               << "";
    }

    void stringPlusPlus()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(StringUtil::stringPlusPlus(text), expected);
    }

    // A time is an hour from 0 to 23 and a minute up to 59 with one colon between them. The hour
    // may have one digit; seconds are not accepted.
    void validTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("single-digit hour") << "7:05" << true;
        QTest::newRow("two-digit hour") << "07:05" << true;
        QTest::newRow("last minute") << "23:59" << true;
        QTest::newRow("midnight") << "0:00" << true;
        QTest::newRow("hour 24") << "24:00" << false;
        QTest::newRow("minute 60") << "12:60" << false;
        QTest::newRow("no hour") << ":30" << false;
        QTest::newRow("no minutes") << "12:" << false;
        QTest::newRow("with seconds") << "12:30:00" << false;
        QTest::newRow("no colon") << "1230" << false;
        QTest::newRow("negative hour") << "-1:30" << false;
        QTest::newRow("letters") << "ab:cd" << false;
        QTest::newRow("absent") << QString() << false;
    }

    void validTime()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(StringUtil::validTime(text), expected);
    }

    // One character with a code above 255 makes the whole text count as Chinese, whatever its
    // script.
    void isCnString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("Chinese") << "张三" << true;
        QTest::newRow("mixed") << "Tom 张" << true;
        // The accented e has code 233 and stays below the limit. The S with circumflex in the next
        // row has code 348 and passes it, although both are Latin letters.
        QTest::newRow("Latin-1 accent is not above 255") << "José" << false;
        QTest::newRow("letter above 255") << "Ŝmith" << true;
        QTest::newRow("Western") << "Smith" << false;
        QTest::newRow("blank") << " \t" << false;
        QTest::newRow("absent") << QString() << false;
    }

    void isCnString()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(StringUtil::isCnString(text), expected);
    }

    // Names that isCnString() accepts are split by characters from the front, others at their last
    // blank. The rows cover both ways and the names too short to split.
    void splitName_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("firstName");
        QTest::newRow("compound family name") << "欧阳锋"
                                              << "欧阳"
                                              << "锋";
        // 褚师 is the final entry of the compound names, so this row fails if the search stops one
        // entry early.
        QTest::newRow("last compound of the list") << "褚师明月"
                                                   << "褚师"
                                                   << "明月";
        QTest::newRow("single family name") << "张三丰"
                                            << "张"
                                            << "三丰";
        // 欧阳 is also a compound family name, but with two characters in all it would leave no
        // first name. The length rule therefore comes before the list.
        QTest::newRow("two characters split one and one") << "欧阳"
                                                          << "欧"
                                                          << "阳";
        QTest::newRow("one character") << "张"
                                       << "张"
                                       << "";
        // U+2A6A5 and U+20000 lie outside the Basic Multilingual Plane: two units each.
        QTest::newRow("surname outside the BMP") << QString::fromUtf8("\xF0\xAA\x9A\xA5小明")
                                                 << QString::fromUtf8("\xF0\xAA\x9A\xA5") << "小明";
        // Two characters but three UTF-16 units. Measuring by size() would take this for a
        // three-character name.
        QTest::newRow("two characters, one outside the BMP")
            << QString::fromUtf8("\xF0\xAA\x9A\xA5明") << QString::fromUtf8("\xF0\xAA\x9A\xA5")
            << "明";
        // The single character has two units that have to stay together; a cut after the first
        // would leave half a surrogate pair in each part.
        QTest::newRow("one character outside the BMP")
            << QString::fromUtf8("\xF0\xA0\x80\x80") << QString::fromUtf8("\xF0\xA0\x80\x80") << "";
        QTest::newRow("compound surname before one outside the BMP")
            << QString::fromUtf8("欧阳\xF0\xA0\x80\x80") << "欧阳"
            << QString::fromUtf8("\xF0\xA0\x80\x80");
        // Only the last blank separates, so all words before it form the first name.
        QTest::newRow("Western, three words") << "John Ronald Tolkien"
                                              << "Tolkien"
                                              << "John Ronald";
        QTest::newRow("Western, one word") << "Madonna"
                                           << "Madonna"
                                           << "";
        // No word follows the last blank, so the text is not split and keeps its blank in the last
        // name.
        QTest::newRow("Western, trailing blank") << "Smith "
                                                 << "Smith "
                                                 << "";
        // The S with circumflex lies above 255, so the whole name is split the Chinese way, after
        // its first character and without regard to the blank.
        QTest::newRow("accent above 255 splits as Chinese") << "Zoë Ŝmith"
                                                            << "Z"
                                                            << "oë Ŝmith";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("absent") << QString() << ""
                                << "";
    }

    // Both parts are compared, so text that is lost or ends up on the wrong side of the split
    // shows in one of them.
    void splitName()
    {
        QFETCH(QString, fullName);
        QFETCH(QString, lastName);
        QFETCH(QString, firstName);
        const StringUtil::NameParts parts = StringUtil::splitName(fullName);
        QCOMPARE(parts.last_name, lastName);
        QCOMPARE(parts.first_name, firstName);
    }
};

// This macro defines main(), as the one for TestStaticManager does, so the two tests have to be
// built as separate programs.
QTEST_GUILESS_MAIN(TestStringUtil)
#include "tst_stringutil.moc"
