/*
 * Pins how PosTemplate turns a receipt template and its variables into a flat list of print
 * tokens. For a line this covers stripping the ends, filling placeholders with optional widths and
 * splitting at angle brackets, with a line break token at the end. For a whole template it covers
 * blocks whose lines are repeated for the elements of a list. The size limits are tested too: too
 * large a template gives no job at all, while a job that grows too large is cut. The tests share
 * no state, so their order does not matter.
 */
#include "util/PosTemplate.h"

#include <QTest>

Q_DECLARE_METATYPE(PosVariables)
Q_DECLARE_METATYPE(PosVariablesList)

namespace {
const QString NL = QStringLiteral("\n");

// Each element carries the single field product_name, so other placeholders in a block body stay
// unfilled.
PosVariablesList dishes(const QStringList &names)
{
    QList<PosVariables> list;
    for (const QString &name : names)
        list.append(PosVariables{{QStringLiteral("product_name"), name}});
    return list;
}
} // namespace

class TestPosTemplate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void linesBecomeTokens_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<PosVariables>("variables");
        QTest::addColumn<QStringList>("tokens");

        const PosVariables table{{QStringLiteral("table_no"), QStringLiteral("A1")}};
        const PosVariables price{{QStringLiteral("price"), QStringLiteral("12.50")}};
        const PosVariables dish{{QStringLiteral("name"), QStringLiteral("宫保鸡丁饭")}};
        const auto value = [](const QString &v) { return PosVariables{{QStringLiteral("v"), v}}; };

        QTest::newRow("markup around a placeholder")
            << "<big>{table_no}</big>" << table << QStringList{"<big>", "A1", "</big>", NL};
        QTest::newRow("empty line") << "" << table << QStringList{NL};
        QTest::newRow("line of blanks and control characters")
            << " \t \x01 " << table << QStringList{NL};
        QTest::newRow("indentation and carriage return stripped")
            << "\t  No. {table_no}\r" << table << QStringList{"No. A1", NL};
        // 12.50 has five characters, so a width of 8 adds three blanks. The bar shows where the
        // padded value ends.
        QTest::newRow("r pads on the right")
            << "{price}[r8]|" << price << QStringList{"12.50   |", NL};
        QTest::newRow("other letter pads on the left")
            << "{price}[l8]|" << price << QStringList{"   12.50|", NL};
        QTest::newRow("upper-case R pads on the left too")
            << "{price}[R8]|" << price << QStringList{"   12.50|", NL};
        // The width is a maximum as well as a minimum, so 3 leaves the first three characters of
        // 12.50.
        QTest::newRow("longer value cut to the width")
            << "{price}[r3]|" << price << QStringList{"12.|", NL};
        QTest::newRow("width of exactly the length")
            << "{price}[l5]|" << price << QStringList{"12.50|", NL};
        QTest::newRow("blanks around the number")
            << "{price}[r 7 ]|" << price << QStringList{"12.50  |", NL};
        // A missing number and an unreadable one differ: the first removes the value like a width
        // of 0, the second, in the rows below, keeps the value and drops only the suffix.
        QTest::newRow("no number empties the value")
            << "a{price}[r]b" << price << QStringList{"ab", NL};
        QTest::newRow("unreadable number: value whole, suffix gone")
            << "{price}[rx2]|" << price << QStringList{"12.50|", NL};
        QTest::newRow("negative number read as unreadable")
            << "{price}[r-3]|" << price << QStringList{"12.50|", NL};
        // Honouring this width would pad one value to a hundred million characters, so a number
        // above the bound counts as no width.
        QTest::newRow("width above the bound read as unreadable")
            << "{price}[r100000000]|" << price << QStringList{"12.50|", NL};
        QTest::newRow("no closing bracket: no suffix")
            << "{price}[r8" << price << QStringList{"12.50[r8", NL};
        // The name has five characters and loses the last one: the width counts characters,
        // neither bytes nor printed columns.
        QTest::newRow("Chinese characters count one each")
            << "{name}[r4]|" << dish << QStringList{"宫保鸡丁|", NL};
        QTest::newRow("every occurrence replaced, suffixes apart")
            << "{price}[r6]{price}" << price << QStringList{"12.50 12.50", NL};
        QTest::newRow("unknown placeholder printed unchanged")
            << "{waiter} {table_no}" << table << QStringList{"{waiter} A1", NL};
        QTest::newRow("names are case-sensitive")
            << "{TABLE_NO}" << table << QStringList{"{TABLE_NO}", NL};
        QTest::newRow("value with markup splits like template text")
            << "x{v}y" << value("1<b>2</b>3") << QStringList{"x1", "<b>", "2", "</b>", "3y", NL};
        // The break splits the text into two tokens but adds no line break token, so the template
        // line still ends in exactly one.
        QTest::newRow("line break inside a value never reaches a token")
            << "[{v}]" << value("1\n2") << QStringList{"[1", "2]", NL};
        QTest::newRow("lone carriage return dropped")
            << "<b>{v}</b>" << value("\r") << QStringList{"<b>", "</b>", NL};
        QTest::newRow("value emptying the line") << "{v}" << value("") << QStringList{NL};
        // A split falls after a closing bracket and before an opening one, whether or not they
        // pair up.
        QTest::newRow("stray brackets")
            << "a>b<c" << PosVariables() << QStringList{"a>", "b", "<c", NL};
        // The word passes through as plain text here. It takes effect when the job is printed,
        // where the print manager test expects a cut for it.
        QTest::newRow("command words stay tokens")
            << "EOF" << PosVariables() << QStringList{"EOF", NL};
        QTest::newRow("inserted value not scanned again")
            << "{v}" << value("{v}[r9]") << QStringList{"{v}[r9]", NL};
    }

    void linesBecomeTokens()
    {
        QFETCH(QString, line);
        QFETCH(PosVariables, variables);
        QFETCH(QStringList, tokens);
        QCOMPARE(PosTemplate::processPosTemplate(line, variables), tokens);
    }

    void valuesAreNeverScannedAgain_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<PosVariables>("variables");
        QTest::addColumn<QString>("printed");

        const auto v = [](const char *name, const char *value) {
            return PosVariables::Field{QString::fromUtf8(name), QString::fromUtf8(value)};
        };
        // Replacing one variable after another would fill the inserted {b} as well and give B|B.
        QTest::newRow("value holds a later variable's placeholder")
            << "{a}|{b}" << PosVariables{v("a", "{b}"), v("b", "B")} << "{b}|B";
        QTest::newRow("value holds an earlier variable's placeholder")
            << "{a}|{b}" << PosVariables{v("b", "B"), v("a", "{b}[r4]")} << "{b}[r4]|B";
        QTest::newRow("value holds its own placeholder")
            << "{a}{a}" << PosVariables{v("a", "{a}")} << "{a}{a}";
        // If inserted text were scanned again, one {a} would become 2, then 4, then 8 pieces, and
        // a longer chain would keep doubling. A single pass stops after the first step.
        QTest::newRow("values that would double at every step")
            << "{a}"
            << PosVariables{v("a", "{b}{b}"), v("b", "{c}{c}"), v("c", "{d}{d}"), v("d", "x")}
            << "{b}{b}";
        QTest::newRow("first of two fields of a name")
            << "{a}" << PosVariables{v("a", "1"), v("a", "2")} << "1";
        // Both names fit at the first brace; choosing x there would give 2y}2 instead.
        QTest::newRow("name holding a closing brace")
            << "{x}y}{x}" << PosVariables{v("x}y", "1"), v("x", "2")} << "12";
        QTest::newRow("braces around a placeholder")
            << "{{a}}" << PosVariables{v("a", "1")} << "{1}";
    }

    void valuesAreNeverScannedAgain()
    {
        QFETCH(QString, line);
        QFETCH(PosVariables, variables);
        QFETCH(QString, printed);
        // The expected job is one text token and a line break, so a row must not print angle
        // brackets or line breaks, which would split the text.
        QCOMPARE(PosTemplate::processPosTemplate(line, variables), QStringList({printed, NL}));
    }

    void expansionIsCutAtTheBound()
    {
        const auto textLength = [](const QStringList &job) {
            // Line break tokens count as nothing, because the length bound is compared with the
            // text alone.
            qsizetype length = 0;
            for (const QString &token : job)
                length += token == NL ? 0 : token.size();
            return length;
        };
        // 4 KB of placeholders, each standing for a value of 4 KB: 16 MB if nothing stopped it.
        const PosVariables bill{{QStringLiteral("v"), QString(4096, u'x')}};
        const QString line = QStringLiteral("{v}").repeated(1365);
        // The extra line shows that the cut ends the whole job: if only the first line were
        // shortened, a second line break would follow.
        const auto cut = PosTemplate::processPosTemplate(line + QStringLiteral("\nnext"), bill);
        QVERIFY(cut.has_value());
        QCOMPARE(textLength(*cut), PosTemplate::MAX_JOB_LENGTH);
        QCOMPARE(cut->last(), NL); // the cut line is still ended, and nothing follows it
        QCOMPARE(cut->count(NL), 1);

        // Repetition is bounded by lines as well as by characters.
        const PosVariablesList many = QList<PosVariables>(PosTemplate::MAX_JOB_LINES * 2);
        const auto lines = PosTemplate::processPosTemplate(
            QStringLiteral("<ItemsLoop>\n\n-\n</ItemsLoop>\nend"), bill, many);
        QCOMPARE(lines->count(NL), PosTemplate::MAX_JOB_LINES);
        // A body line is repeated for its elements before the next one starts, so the dash is not
        // reached.
        QVERIFY(!lines->contains(QStringLiteral("-")));

        // A template within the bounds that does not grow is never cut.
        const QString longest(PosTemplate::MAX_TEMPLATE_LENGTH, u'x');
        QCOMPARE(textLength(*PosTemplate::processPosTemplate(longest, bill)),
                 PosTemplate::MAX_TEMPLATE_LENGTH);

        // The single-variable function keeps the same bound on the string it returns.
        QCOMPARE(
            PosTemplate::replacePosTemplate(line, QStringLiteral("v"), QString(4096, u'x')).size(),
            PosTemplate::MAX_JOB_LENGTH);
    }

    void variablesFromAMap()
    {
        // Values become text on the way in: 1e7 prints as 10000000 without an exponent, and a null
        // value empties its placeholder instead of leaving it in the line.
        const QVariantMap map{{"guest_count", 4},
                              {"price", 12.5},
                              {"big", 1e7},
                              {"guest_name", QVariant()},
                              {"bill_no", QStringLiteral("R001")}};
        QCOMPARE(PosTemplate::processPosTemplate(
                     QStringLiteral("{guest_count}|{price}|{big}|{guest_name}|{bill_no}"), map),
                 QStringList({"4|12.5|10000000||R001", NL}));

        // An element that is not a map still counts: it becomes a set without variables, so the
        // body is printed once more with its placeholder unchanged.
        const QVariantList items{QVariantMap{{"product_name", "茶"}}, QVariant(7)};
        QCOMPARE(PosTemplate::processPosTemplate(
                     QStringLiteral("<ItemsLoop>\n-{product_name}\n</ItemsLoop>"), {},
                     PosVariables::fromList(items)),
                 QStringList({"-茶", NL, "-{product_name}", NL}));
    }

    void blocks_data()
    {
        QTest::addColumn<QString>("posTemplate");
        QTest::addColumn<PosVariablesList>("items");
        QTest::addColumn<QStringList>("tokens");

        const PosVariablesList three = dishes({"鱼", "虾", "蟹"});
        QTest::newRow("one body line per element")
            << "<ItemsLoop>\n{product_name}\n</ItemsLoop>" << three
            << QStringList{"鱼", NL, "虾", NL, "蟹", NL};
        // An empty list and an absent one differ. Here the list exists without elements and the
        // body vanishes; in the next row there is no list, and the body is filled once from the
        // bill.
        QTest::newRow("empty list drops the body")
            << "top\n<ItemsLoop>\n{product_name}\n</ItemsLoop>\nend"
            << PosVariablesList(QList<PosVariables>()) << QStringList{"top", NL, "end", NL};
        QTest::newRow("absent list: body once with the bill's variables")
            << "<ItemsLoop>\n{product_name} {table_no}\n</ItemsLoop>" << PosVariablesList()
            << QStringList{"{product_name} 8", NL};
        // The test function sets table_no in the bill, yet it stays unfilled, because a present
        // list replaces the bill's variables inside the block.
        QTest::newRow("body sees only the element's variables")
            << "<ItemsLoop>\n{product_name} {table_no}\n</ItemsLoop>" << dishes({"鱼"})
            << QStringList{"鱼 {table_no}", NL};
        // Each body line runs through both elements before the next begins, so a two-line body
        // does not give one group per dish.
        QTest::newRow("repetition is line by line")
            << "<ItemsLoop>\n{product_name}\n--\n</ItemsLoop>" << dishes({"鱼", "虾"})
            << QStringList{"鱼", NL, "虾", NL, "--", NL, "--", NL};
        QTest::newRow("markers stripped like any line")
            << "  <ItemsLoop>\r\n{product_name}\n\t</ItemsLoop>  " << dishes({"鱼"})
            << QStringList{"鱼", NL};
        // Within the items block the fees markers are body lines like the others, so they are
        // printed once per element and select no list of their own.
        QTest::newRow("blocks do not nest")
            << "<ItemsLoop>\n<FeesLoop>\n{product_name}\n</FeesLoop>\n</ItemsLoop>\ntail"
            << dishes({"鱼", "虾"})
            << QStringList{"<FeesLoop>",  NL, "<FeesLoop>",  NL, "鱼",   NL, "虾", NL,
                           "</FeesLoop>", NL, "</FeesLoop>", NL, "tail", NL};
        QTest::newRow("marker with more on the line is a plain line")
            << "<ItemsLoop> x\n{product_name}" << three
            << QStringList{"<ItemsLoop>", " x", NL, "{product_name}", NL};
        QTest::newRow("empty body line gives a line break per element")
            << "<ItemsLoop>\n\n</ItemsLoop>" << dishes({"鱼", "虾"}) << QStringList{NL, NL};
        QTest::newRow("final line break gives an empty last line")
            << "a\n"
            << PosVariablesList() << QStringList{"a", NL, NL};
    }

    void blocks()
    {
        QFETCH(QString, posTemplate);
        QFETCH(PosVariablesList, items);
        QFETCH(QStringList, tokens);
        const PosVariables bill{{QStringLiteral("table_no"), QStringLiteral("8")}};
        QCOMPARE(PosTemplate::processPosTemplate(posTemplate, bill, items), tokens);
    }

    void eachBlockTakesItsOwnList()
    {
        const auto one = [](const char *name) { return dishes({name}); };
        const QString posTemplate =
            QStringLiteral("<ItemsLoop>\n{product_name}\n</ItemsLoop>\n"
                           "<FeesLoop>\n{product_name}\n</FeesLoop>\n"
                           "<CreditsLoop>\n{product_name}\n</CreditsLoop>\n"
                           "<ExpandItemsLoop>\n{product_name}\n</ExpandItemsLoop>\n"
                           "<TaxesLoop>\n{product_name}\n</TaxesLoop>\n"
                           "<FinanceItemsLoop>\n{product_name}\n</FinanceItemsLoop>");
        // The six lists share one type, so swapped arguments would still compile. Each list holds
        // a dish named after its source, which makes a mix-up visible in the output.
        QCOMPARE(PosTemplate::processPosTemplate(posTemplate, {}, one("items"), one("fees"),
                                                 one("credits"), one("expanded"), one("taxes"),
                                                 one("finance")),
                 QStringList({"items", NL, "fees", NL, "credits", NL, "expanded", NL, "taxes", NL,
                              "finance", NL}));
    }

    void absentOrOversizedTemplateGivesNoJob()
    {
        // A null string means there is no template; an empty one is a template with one empty line
        // and prints a line break.
        QCOMPARE(PosTemplate::processPosTemplate(QString(), {}), std::nullopt);
        QCOMPARE(PosTemplate::processPosTemplate(QStringLiteral(""), {}), QStringList{NL});

        const QString longest(PosTemplate::MAX_TEMPLATE_LENGTH, u'x');
        QVERIFY(PosTemplate::processPosTemplate(longest, {}).has_value());
        QCOMPARE(PosTemplate::processPosTemplate(longest + u'x', {}), std::nullopt);

        // One line break fewer than the limit gives exactly the limit in lines. They are all empty
        // and yield one token each, so the token count equals the line count.
        const QString mostLines(PosTemplate::MAX_TEMPLATE_LINES - 1, u'\n');
        QCOMPARE(PosTemplate::processPosTemplate(mostLines, {})->size(),
                 PosTemplate::MAX_TEMPLATE_LINES);
        QCOMPARE(PosTemplate::processPosTemplate(mostLines + u'\n', {}), std::nullopt);
    }

    void replaceOneVariable()
    {
        QCOMPARE(PosTemplate::replacePosTemplate(QStringLiteral("{a}[r3]{ab}{a}"),
                                                 QStringLiteral("a"), QStringLiteral("1")),
                 QStringLiteral("1  {ab}1"));
        // The character after the opening bracket is taken as the letter even if it is itself a
        // bracket, so the search for the closing one starts behind it. The width is then 5, and
        // since the letter is not r, four blanks go in front of the 1.
        QCOMPARE(PosTemplate::replacePosTemplate(QStringLiteral("{a}[]5]."), QStringLiteral("a"),
                                                 QStringLiteral("1")),
                 QStringLiteral("    1."));
    }
};

QTEST_GUILESS_MAIN(TestPosTemplate)
#include "tst_postemplate.moc"
