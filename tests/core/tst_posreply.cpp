/*
 * Feeds PosReply::parse small documents from data tables and compares PosReply::fromBase64 with
 * Qt's own decoder. Qt Test calls a slot ending in _data first, then the slot of the same name
 * once per row, which fetches its columns by name with QFETCH. Two of the tables mark refusal by
 * absence: a null expected text or an empty list means that the document must be turned down. The
 * last test has no table and checks that a reply owns its texts.
 */
#include "service/PosReply.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Nests depth elements E with no text in them, so the tables can add levels to a document without
// changing the text of C.
QByteArray nested(int depth)
{
    return QByteArray("<E>").repeated(depth) + QByteArray("</E>").repeated(depth);
}
} // namespace

/// The reply document reader: what a well-formed reply gives, and what it refuses.
class TestPosReply final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheTextOfEachChild_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("expected"); // the text of the child "C"
        QTest::newRow("plain") << "<R><C>abc</C></R>"_ba << u"abc"_s;
        QTest::newRow("predefined entities")
            << "<R><C>&lt;&gt;&amp;&apos;&quot;</C></R>"_ba << u"<>&'\""_s;
        // Decimal 65 is A and hexadecimal 42 is B; 1F600 lies beyond 16 bits, so in the QString it
        // becomes two code units, a surrogate pair.
        QTest::newRow("character references")
            << "<R><C>&#65;&#x42;&#x4e2d;&#x1F600;</C></R>"_ba << u"AB中\U0001F600"_s;
        // The section ends at the first ]]> in it, so of the three closing brackets in a row the
        // first belongs to the text, and the reference inside stays as the five characters it is
        // written with.
        QTest::newRow("CDATA, markup inside kept")
            << "<R><C>a<![CDATA[<b>&amp;]]]>c</C></R>"_ba << u"a<b>&amp;]c"_s;
        QTest::newRow("line breaks normalised")
            << "<R><C>a\r\nb\rc<![CDATA[\r\nd]]></C></R>"_ba << u"a\nb\nc\nd"_s;
        QTest::newRow("comments and instructions skipped")
            << "<R><C>a<!-- x -->b<?pi y?>c</C></R>"_ba << u"abc"_s;
        QTest::newRow("descendants' text") << "<R><C>a<D x='1'>b<E/>c</D>d</C></R>"_ba << u"abcd"_s;
        // The three bytes before the declaration are the UTF-8 byte order mark, which may stand
        // ahead of it and is no part of the content.
        QTest::newRow("declaration, prolog and epilog")
            << "\xEF\xBB\xBF<?xml version='1.0' encoding=\"UTF-8\" standalone='yes'?>\n"
               "<!-- c --><?pi?>\n<R><C>x</C></R>\n<!-- after -->\n"_ba
            << u"x"_s;
        QTest::newRow("UTF-8 text") << "<R><C>宫保鸡丁</C></R>"_ba << u"宫保鸡丁"_s;
        // The same three bytes are an ordinary character once they stand inside the text.
        QTest::newRow("leading U+FEFF kept") << "<R><C>\xEF\xBB\xBFx</C></R>"_ba << u"\uFEFFx"_s;
        QTest::newRow("empty element") << "<R><C/></R>"_ba << u""_s;
        QTest::newRow("namespaced, by local name")
            << "<p:R xmlns:p='urn:x'><p:C p:a='1' xml:lang='zh'>x</p:C></p:R>"_ba << u"x"_s;
        QTest::newRow("attributes with references and '>'")
            << "<R a=\"&lt;&#38;>\" b='\"'><C>x</C></R>"_ba << u"x"_s;
        // R and C take up two levels, so MaxDepth - 2 more make exactly MaxDepth.
        QTest::newRow("nesting at the limit")
            << "<R><C>x" + nested(ReplyXmlReader::MaxDepth - 2) + "</C></R>" << u"x"_s;
    }

    void readsTheTextOfEachChild()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, expected);
        const PosReply reply = PosReply::parse(document);
        QVERIFY2(reply.isWellFormed(), qPrintable(reply.error()));
        QCOMPARE(reply.rootName(), u"R"_s);
        const QString text = reply.text(u"C"_s);
        // QCOMPARE takes a null and an empty QString as equal, so the empty element needs this
        // check of its own: a child that is there gives a non-null text.
        QVERIFY(!text.isNull());
        QCOMPARE(text, expected);
        QCOMPARE(reply.utf8(u"C"_s), expected.toUtf8());
    }

    void refusesMalformedDocuments_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text only") << "hello"_ba;
        QTest::newRow("mismatched tags") << "<R><C>x</D></R>"_ba;
        QTest::newRow("unclosed root") << "<R><C>x</C>"_ba;
        QTest::newRow("two roots") << "<R/><R/>"_ba;
        QTest::newRow("text after the root") << "<R/>x"_ba;
        // The entity is properly declared, so what is refused here is the document type
        // declaration itself.
        QTest::newRow("DOCTYPE") << "<!DOCTYPE R [<!ENTITY e 'x'>]><R>&e;</R>"_ba;
        QTest::newRow("unknown entity") << "<R><C>&nbsp;</C></R>"_ba;
        QTest::newRow("unterminated entity") << "<R><C>&amp</C></R>"_ba;
        QTest::newRow("bare ampersand") << "<R><C>a & b</C></R>"_ba;
        QTest::newRow("reference to NUL") << "<R><C>&#0;</C></R>"_ba;
        QTest::newRow("reference to a surrogate") << "<R><C>&#xD800;</C></R>"_ba;
        QTest::newRow("reference beyond Unicode") << "<R><C>&#x110000;</C></R>"_ba;
        // C0 BC is 3C, the less-than sign, spelled in two bytes instead of one, which UTF-8
        // forbids.
        QTest::newRow("overlong UTF-8") << "<R><C>\xC0\xBC</C></R>"_ba;
        QTest::newRow("lone continuation byte") << "<R><C>\x80</C></R>"_ba;
        QTest::newRow("UTF-8 surrogate") << "<R><C>\xED\xA0\x80</C></R>"_ba;
        QTest::newRow("truncated UTF-8") << "<R><C>\xE4\xB8</C></R>"_ba;
        QTest::newRow("control character") << "<R><C>\x01</C></R>"_ba;
        // The length is given because the constructor would otherwise stop at the NUL: 6 bytes
        // before it, the NUL, and 8 after it make 15.
        QTest::newRow("NUL byte") << QByteArray("<R><C>\0</C></R>", 15);
        QTest::newRow("unclosed CDATA") << "<R><C><![CDATA[x</C></R>"_ba;
        QTest::newRow("CDATA outside the root") << "<![CDATA[x]]><R/>"_ba;
        QTest::newRow("]]> in text") << "<R><C>a]]>b</C></R>"_ba;
        QTest::newRow("-- in a comment") << "<R><!-- a -- b --></R>"_ba;
        QTest::newRow("unclosed comment") << "<R><!-- a </R>"_ba;
        QTest::newRow("declaration not at the start") << " <?xml version='1.0'?><R/>"_ba;
        QTest::newRow("unsupported version") << "<?xml version='2.0'?><R/>"_ba;
        QTest::newRow("unquoted attribute") << "<R a=1/>"_ba;
        QTest::newRow("duplicate attribute") << "<R a='1' a='2'/>"_ba;
        QTest::newRow("< in an attribute") << "<R a='<'/>"_ba;
        QTest::newRow("attributes run together") << "<R a='1'b='2'/>"_ba;
        QTest::newRow("undeclared prefix") << "<p:R/>"_ba;
        // The binding of p ends with the first child, and the second is its sibling, not its
        // descendant.
        QTest::newRow("prefix out of scope") << "<R><C xmlns:p='u'/><p:C/></R>"_ba;
        QTest::newRow("bad name") << "<R><1C/></R>"_ba;
        // R and C with MaxDepth - 1 more reach MaxDepth + 1, one level past the row that is
        // accepted above.
        QTest::newRow("nesting too deep")
            << "<R><C>" + nested(ReplyXmlReader::MaxDepth - 1) + "</C></R>";
    }

    // A refused document leaves nothing half read: no root name and no child, even where the fault
    // comes after a complete C. It is not counted as a failure reply either, so callers must ask
    // isWellFormed apart from isFailure.
    void refusesMalformedDocuments()
    {
        QFETCH(QByteArray, document);
        const PosReply reply = PosReply::parse(document);
        QVERIFY(!reply.isWellFormed());
        QVERIFY(reply.error().startsWith(u"line "_s));
        QVERIFY(reply.rootName().isEmpty());
        QVERIFY(!reply.has(u"C"_s));
        QVERIFY(!reply.isFailure());
    }

    // Long texts are passed over a block at a time: a byte that needs a look is found at
    // whatever place it has in a block, and never one past the end of the text.
    void findsTheByteThatNeedsALookWhereverItIs_data()
    {
        QTest::addColumn<QByteArray>("piece"); // put into a long run of base64
        QTest::addColumn<QByteArray>("read"); // what the text holds in its place; null: refused
        QTest::newRow("reference") << "&amp;"_ba
                                   << "&"_ba;
        QTest::newRow("carriage return") << "\r\n"_ba
                                         << "\n"_ba;
        QTest::newRow("lone bracket") << "]"_ba
                                      << "]"_ba;
        QTest::newRow("tab") << "\t"_ba
                             << "\t"_ba;
        QTest::newRow("UTF-8") << "\xE4\xB8\xAD"_ba
                               << "\xE4\xB8\xAD"_ba;
        QTest::newRow("delete") << "\x7F"_ba
                                << "\x7F"_ba;
        // The literal is empty but not null, which the test takes as accepted with nothing in
        // place of the piece.
        QTest::newRow("markup inside") << "<!--x-->"_ba
                                       << ""_ba;
        QTest::newRow("control character") << "\x1F"_ba << QByteArray();
        QTest::newRow("invalid UTF-8") << "\xFF"_ba << QByteArray();
        QTest::newRow("bare ampersand") << "& "_ba << QByteArray();
        QTest::newRow("]]>") << "]]>"_ba << QByteArray();
    }

    void findsTheByteThatNeedsALookWhereverItIs()
    {
        QFETCH(QByteArray, piece);
        QFETCH(QByteArray, read);
        const QByteArray run = QByteArray(100, '\x5A').toBase64(); // 136 characters
        // Both ends are included, so the piece stands before, inside and after the run, at 137
        // places.
        for (qsizetype at = 0; at <= run.size(); ++at) {
            const QByteArray text = run.first(at) + piece + run.sliced(at);
            const PosReply reply = PosReply::parse("<R><C>" + text + "</C></R>");
            QVERIFY2(reply.isWellFormed() == !read.isNull(), qPrintable(QString::number(at)));
            if (!read.isNull())
                QCOMPARE(reply.utf8(u"C"_s), run.first(at) + read + run.sliced(at));
        }
        // Cut just after the piece, the text is checked up to its last byte.
        for (qsizetype at = 0; at <= run.size(); ++at) {
            // C and R stay open, so every piece must be refused here, the harmless ones too.
            const PosReply reply = PosReply::parse("<R><C>" + run.first(at) + piece);
            QVERIFY(!reply.isWellFormed());
        }
    }

    // Children of one name follow one another, and the tag of each is recognised from the one
    // before: only an exact repeat may be, whatever else follows is read in full.
    void readsChildrenOfOneNameInARow_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QStringList>("texts"); // of the children "C"; empty: refused
        QTest::newRow("repeated") << "<R><C>a</C><C>b</C><C>c</C></R>"_ba
                                  << QStringList{u"a"_s, u"b"_s, u"c"_s};
        QTest::newRow("attributes, empty, spaced end tag")
            << "<R><C>a</C><C x='1'>b</C><C/><C>d</C ><C>e</C></R>"_ba
            << QStringList{u"a"_s, u"b"_s, u""_s, u"d"_s, u"e"_s};
        // Cx starts with the bytes of C, so a match must also see that the name ends there.
        QTest::newRow("a longer name between")
            << "<R><C>a</C><Cx>b</Cx><C>c</C><CC>d</CC></R>"_ba << QStringList{u"a"_s, u"c"_s};
        QTest::newRow("prefixed, declared on the root")
            << "<R xmlns:p='u'><p:C>a</p:C><p:C>b</p:C></R>"_ba << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("end tag of a longer name") << "<R><C>a</C><C>b</Cx></R>"_ba << QStringList();
        QTest::newRow("end tag of a shorter name")
            << "<R><CC>a</CC><CC>b</C></R>"_ba << QStringList();
        // The second tag has the same name, but the prefix it relies on was declared on the first
        // child and ended with it.
        QTest::newRow("prefix declared on the first child only")
            << "<R><p:C xmlns:p='u'>a</p:C><p:C>b</p:C></R>"_ba << QStringList();
        QTest::newRow("cut inside the repeated tag") << "<R><C>a</C><C"_ba << QStringList();
        QTest::newRow("cut inside the end tag") << "<R><C>a</C><C>b</C"_ba << QStringList();
    }

    void readsChildrenOfOneNameInARow()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, texts);
        const PosReply reply = PosReply::parse(document);
        QCOMPARE(reply.isWellFormed(), !texts.isEmpty());
        QCOMPARE(reply.all(u"C"_s), texts);
    }

    void decodesBase64AsQtDoes_data()
    {
        QTest::addColumn<QByteArray>("text");
        const QByteArray long76 = QByteArray(200, '\x5A').toBase64();
        QByteArray wrapped;
        for (qsizetype at = 0; at < long76.size(); at += 76)
            wrapped += long76.mid(at, 76) + "\r\n";
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("padded") << "YWJjZA=="_ba;
        QTest::newRow("unpadded") << "YWJjZA"_ba;
        QTest::newRow("wrapped lines") << wrapped;
        QTest::newRow("padding inside") << "YW=JjZ=A=="_ba;
        QTest::newRow("only junk") << " \n=*\xE4"_ba;
        QTest::newRow("a lone digit") << "Y"_ba;
        QTest::newRow("junk between groups") << "YWJj*ZGVm\tZ2hp"_ba;
        // The asterisk splits the sixth group after its first digit, so c, H, F and y must still
        // join into one.
        QTest::newRow("junk inside a run of groups") << "YWJjZGVmZ2hpamtsbW5vc*HFyc3R1dnd4eXo"_ba;
        // Long runs are decoded in blocks: every byte that is not of the alphabet ends one,
        // wherever it stands, and the run goes on after it.
        QByteArray bytes(300, '\0');
        // Steps of 7 run through all 256 byte values, as 7 and 256 share no factor; 300 bytes give
        // 400 digits and no padding.
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7 + 3);
        const QByteArray run = bytes.toBase64(); // all of the alphabet, '+' and '/' among it
        QTest::newRow("long run") << run;
        // The 192 byte values outside the alphabet get a row each. At 37 the byte falls one digit
        // into the tenth group.
        for (int c = 0; c < 256; ++c) {
            if (!QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
                     .contains(char(c)))
                QTest::addRow("byte %d in a long run", c)
                    << run.first(37) + char(c) + run.sliced(37);
        }
        // Steps of 7 also shift the place within a group, so that the break falls at all four
        // offsets.
        for (qsizetype at = 0; at <= 140; at += 7)
            QTest::addRow("junk at %lld of a long run", qlonglong(at))
                << run.first(at) + "\r\n" + run.sliced(at);
    }

    void decodesBase64AsQtDoes()
    {
        QFETCH(QByteArray, text);
        QCOMPARE(PosReply::fromBase64(text), QByteArray::fromBase64(text));
        // A buffer reused after a longer payload holds this one alone.
        QByteArray reused = QByteArray(300, 'x');
        PosReply::fromBase64(QByteArray(400, 'Q'), reused);
        const qsizetype clean = PosReply::fromBase64(text, reused, 0);
        QCOMPARE(reused, QByteArray::fromBase64(text));
        // The prefix a later payload may keep is whole groups of the alphabet, ending where
        // the text does or where a group begins that is not one.
        static const QRegularExpression groups(u"^([A-Za-z0-9+/]{4})*$"_s);
        // For YWJjZA== the prefix is 4: the first group is whole, and the second holds padding.
        QCOMPARE(clean % 4, 0);
        QVERIFY(groups.match(QString::fromLatin1(text.first(clean))).hasMatch());
        QVERIFY(clean == text.size()
                || !groups
                        .match(QString::fromLatin1(
                            text.sliced(clean).first(std::min<qsizetype>(4, text.size() - clean))))
                        .hasMatch());
        // Continuing from any part of that prefix decoded before gives the same bytes.
        for (qsizetype kept = 0; kept <= clean; kept += 4) {
            // The buffer must already hold the bytes of the first kept digits, three for each
            // four; here it holds the whole result, so kept = 8 stands for 6 bytes that need no
            // decoding.
            QByteArray continued = PosReply::fromBase64(text);
            QCOMPARE(PosReply::fromBase64(text, continued, kept), clean);
            QCOMPARE(continued, QByteArray::fromBase64(text));
        }
    }

    void textsOutliveTheBytesTheyCameFrom()
    {
        // One text can be taken as it stands, and the other has a reference to resolve.
        QByteArray buffer("<R><C>payload</C><C>a&amp;b</C></R>");
        PosReply copy;
        {
            // Lent bytes, overwritten once parsed: the reply must hold its own.
            const PosReply reply =
                PosReply::parse(QByteArray::fromRawData(buffer.constData(), buffer.size()));
            // fromRawData makes no copy, and nothing else shares the storage of buffer, so this
            // changes the very bytes that were parsed.
            buffer.fill('x');
            copy = reply;
        }
        QCOMPARE(copy.all(u"C"_s), (QStringList{u"payload"_s, u"a&b"_s}));
        QCOMPARE(copy.utf8All(u"C"_s), (QByteArrayList{"payload", "a&b"}));
    }
};

// A QCoreApplication is enough here. The moc output is included below because the class with
// Q_OBJECT lives in a .cpp file.
QTEST_GUILESS_MAIN(TestPosReply)
#include "tst_posreply.moc"
