/*
 * Compares a PayloadReader that lives through a series of payloads with
 * PosReply::decodePayloadBytes, which gets each text by itself. The rows choose series whose
 * neighbours share a start, repeat, break off or hold characters outside Base64. Value and error
 * must agree after every step.
 */
#include "amf/AmfWriter.h"
#include "service/PayloadReader.h"
#include "service/PosReply.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// QVariantMap keeps its keys sorted, so hotel_id comes ahead of name and price, and payloads from
// here differ only in those two values.
QByteArray payload(const QString &name, int price)
{
    return AmfWriter::write(QVariantMap{{u"hotel_id"_s, u"H01"_s},
                                        {u"name"_s, name},
                                        {u"price"_s, price},
                                        {u"unit"_s, u"份"_s}})
        .toBase64();
}

/// The text with a line break after every `width` characters, as some encoders write it.
QByteArray wrapped(const QByteArray &text, qsizetype width)
{
    // The last piece may be shorter and gets a line break too: 25 characters at width 10 become
    // 10, 10 and 5. The width must be above zero, or the loop would not advance.
    QByteArray out;
    for (qsizetype at = 0; at < text.size(); at += width)
        out += text.mid(at, width) + "\r\n";
    return out;
}
} // namespace

class TestPayloadReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The reader keeps the decoding of the start a payload shares with the one before; every
    // payload must still decode exactly as it does alone, whatever came before it.
    void readsEachPayloadAsAlone_data()
    {
        QTest::addColumn<QByteArrayList>("texts");
        // a and b part within the name, after its first two characters; a and c have the same name
        // and part only at the price, 28 against 29.
        const QByteArray a = payload(u"宫保鸡丁"_s, 28);
        const QByteArray b = payload(u"宫保虾球"_s, 46);
        const QByteArray c = payload(u"宫保鸡丁"_s, 29);
        QTest::newRow("same traits, other values") << QByteArrayList{a, b, c, a};
        QTest::newRow("the same payload twice") << QByteArrayList{a, a};
        QTest::newRow("differing inside a group") << QByteArrayList{c, a, c};
        // A width of 10 is no multiple of 4, so the breaks fall inside Base64 groups and shift the
        // positions at which two texts can be compared.
        QTest::newRow("line breaks in the one before") << QByteArrayList{wrapped(a, 10), b};
        QTest::newRow("line breaks in this one") << QByteArrayList{a, wrapped(b, 10)};
        // The sign goes in after 8 characters, which is two whole groups or 6 decoded bytes.
        QTest::newRow("padding inside the one before")
            << QByteArrayList{a.first(8) + "=" + a.sliced(8), c};
        // Undecodable, empty and cut-off texts sit between good ones; the cut one ends after 24
        // characters, on a group border.
        QTest::newRow("junk or nothing between")
            << QByteArrayList{a, " \n*"_ba, b, QByteArray(), a.first(24), c};
        QTest::newRow("a shorter one after a longer")
            << QByteArrayList{a, a.first(a.size() - 4), a};
    }

    void readsEachPayloadAsAlone()
    {
        QFETCH(QByteArrayList, texts);
        // One reader serves the whole row. Created inside the loop, it would have no earlier
        // payload to carry over and the test would prove nothing.
        PayloadReader reader;
        for (const QByteArray &text : std::as_const(texts)) {
            const AmfDecodeResult alone = PosReply::decodePayloadBytes(text);
            const AmfDecodeResult read = reader.decode(text);
            // Errors are compared as well, so a broken text has to fail in the same way as it does
            // alone.
            QCOMPARE(read.error, alone.error);
            QCOMPARE(read.value, alone.value);
        }
    }
};

QTEST_GUILESS_MAIN(TestPayloadReader)
#include "tst_payloadreader.moc"
