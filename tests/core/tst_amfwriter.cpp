/*
 * Checks that values written as AMF3 bytes have the expected layout and come back from the reader
 * as the same value of the same kind. Data-driven tests send rows of values through
 * AmfWriter::write and then AmfReader::read, and compareExactly judges what returns. The other
 * tests cover what cannot come back as it went in, such as integers beyond 29 bits, maps, string
 * lists and values with no AMF form. The tests keep nothing between them, so their order does not
 * matter.
 */
#include "amf/AmfReader.h"
#include "amf/AmfWriter.h"

#include <QTest>

namespace {
// fromHex skips characters that are not hex digits, so the spaces that group the bytes in the rows
// have no effect: "04 81 00" gives three bytes.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// An AMF date holds just the milliseconds since 1970 in UTC, so the expected bytes do not depend
// on the time zone the test runs in.
QDateTime localDate(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
}

// The order here matters: the traits list id before name, and the sealed values follow in that
// order without their names.
AmfObject product(int id, const QString &name)
{
    return AmfObject::sealedObject(QStringLiteral("ProductModel"),
                                   {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}});
}

// The writer's bytes carry the kind of every nested value (an int is not a double), so equal
// bytes plus equal values mean the same value down to its kinds.
void compareExactly(const QVariant &actual, const QVariant &expected)
{
    // The type is compared first because QVariant equality lets numbers match across types, such
    // as int 1 and double 1.0. A failed QCOMPARE returns from this helper alone; the calling test
    // is marked as failed but goes on.
    QCOMPARE(actual.metaType(), expected.metaType());
    QCOMPARE(actual, expected);
    QCOMPARE(AmfWriter::write(actual).toHex(' '), AmfWriter::write(expected).toHex(' '));
}
} // namespace

class TestAmfWriter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void byteForms_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("null") << QVariant() << hex("01");
        QTest::newRow("undefined") << QVariant::fromValue(AmfUndefined()) << hex("00");
        QTest::newRow("false") << QVariant(false) << hex("02");
        QTest::newRow("true") << QVariant(true) << hex("03");
        QTest::newRow("int 0") << QVariant(0) << hex("04 00");
        QTest::newRow("int 127, one byte") << QVariant(127) << hex("04 7F");
        // The first three bytes carry 7 bits each, with the high bit set when another byte
        // follows. 128 is 1 * 128 + 0, hence 81 00.
        QTest::newRow("int 128, two bytes") << QVariant(128) << hex("04 81 00");
        QTest::newRow("int 0x3FFF") << QVariant(0x3FFF) << hex("04 FF 7F");
        QTest::newRow("int 0x4000, three bytes") << QVariant(0x4000) << hex("04 81 80 00");
        QTest::newRow("int 0x1FFFFF") << QVariant(0x1FFFFF) << hex("04 FF FF 7F");
        // A fourth byte carries 8 bits, which shifts the groups: 0x200000 splits into 0, 0x40, 0
        // and 00, and the high bit on the first three gives 80 C0 80 00.
        QTest::newRow("int 0x200000, four bytes") << QVariant(0x200000) << hex("04 80 C0 80 00");
        QTest::newRow("int 2^28-1, largest") << QVariant(0x0FFFFFFF) << hex("04 BF FF FF FF");
        // Negative numbers are 29-bit two's complement and so take all four bytes. -1 is 29 set
        // bits; -2^28 below is the top bit alone, 40 in the first byte and C0 with the high bit.
        QTest::newRow("int -1") << QVariant(-1) << hex("04 FF FF FF FF");
        QTest::newRow("int -2^28, smallest") << QVariant(-0x10000000) << hex("04 C0 80 80 00");
        QTest::newRow("double 0.5") << QVariant(0.5) << hex("05 3F E0 00 00 00 00 00 00");
        // A length is doubled and its low bit set to say that the data follows: 5 bytes give 5 * 2
        // + 1 = 0B.
        QTest::newRow("string hello")
            << QVariant(QStringLiteral("hello")) << hex("06 0B 68656C6C6F");
        QTest::newRow("empty string") << QVariant(QStringLiteral("")) << hex("06 01");
        QTest::newRow("string 中") << QVariant(QStringLiteral("中")) << hex("06 07 E4B8AD");
        // The length counts UTF-8 bytes, 1 + 4 = 5. The emoji is two UTF-16 units, which must be
        // joined into one sequence and not encoded one by one.
        QTest::newRow("string with 4-byte character")
            << QVariant(QStringLiteral("a😀")) << hex("06 0B 61 F09F9880");
        // 09 announces 4 elements and 01 ends the empty associative part. 06 00 refers to string
        // 0; the empty string is not entered in the table, so it is 01 both times.
        QTest::newRow("repeated string by reference, empty never")
            << QVariant(QVariantList{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral(""),
                                     QStringLiteral("")})
            << hex("09 09 01 06 03 61 06 00 06 01 06 01");
        // 0B is binary 1011: object and traits inline, dynamic, no sealed names. The next 01 is
        // the empty class name, and the last 01 is the empty key that ends the dynamic members.
        QTest::newRow("anonymous object")
            << QVariant::fromValue(AmfObject::dynamicObject({{QStringLiteral("a"), 1}}))
            << hex("0A 0B 01 03 61 04 01 01");
        // 23 is 2 sealed names * 16 + 3 for object and traits inline. In the second object 01
        // refers to traits 0, and 06 is string 3 doubled, since ProductModel, id and name were
        // entered before x.
        QTest::newRow("typed objects, second traits by reference")
            << QVariant(QVariantList{QVariant::fromValue(product(1, QStringLiteral("x"))),
                                     QVariant::fromValue(product(2, QStringLiteral("x")))})
            << hex("09 05 01"
                   "0A 23 19 50726F647563744D6F64656C 05 6964 09 6E616D65 04 01 06 03 78"
                   "0A 01 04 02 06 06");
        QTest::newRow("date") << QVariant(localDate(1000)) << hex("08 01 40 8F 40 00 00 00 00 00");
        // The size is passed because the literal starts with a zero byte, at which a measured
        // length would stop.
        QTest::newRow("byte array") << QVariant(QByteArray("\x00\xFF", 2)) << hex("0C 05 00 FF");
        QTest::newRow("array with associative part")
            << QVariant::fromValue(AmfArray{{{QStringLiteral("k"), true}}, {QVariant(3)}})
            << hex("09 03 03 6B 03 01 04 03");
        // The 01 after the count is the fixed flag. Elements are four plain bytes each, not the
        // variable-length form used for single integers.
        QTest::newRow("vector of int") << QVariant::fromValue(AmfVectorInt{true, {1, -1}})
                                       << hex("0D 05 01 00000001 FFFFFFFF");
        QTest::newRow("xml") << QVariant::fromValue(AmfXml{QStringLiteral("<a/>"), false})
                             << hex("0B 09 3C612F3E");
    }

    // Both directions: the writer makes these bytes and the reader gives the value back.
    void byteForms()
    {
        QFETCH(QVariant, value);
        QFETCH(QByteArray, bytes);
        QCOMPARE(AmfWriter::write(value).toHex(' '), bytes.toHex(' '));
        const AmfDecodeResult decoded = AmfReader::read(bytes);
        QVERIFY2(decoded.ok(), qPrintable(decoded.error));
        QCOMPARE(decoded.consumed, bytes.size());
        compareExactly(decoded.value, value);
    }

    void integersOutside29BitsBecomeDoubles_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("2^28") << QVariant(0x10000000) << double(0x10000000);
        QTest::newRow("-2^28-1") << QVariant(-0x10000001) << -double(0x10000001);
        QTest::newRow("qint64") << QVariant(qint64(1) << 40) << double(qint64(1) << 40);
        QTest::newRow("uint max") << QVariant(0xFFFFFFFFu) << double(0xFFFFFFFFu);
        // NaN marks a row whose value must stay an integer. It suits as a marker because the other
        // rows expect ordinary numbers.
        QTest::newRow("small qint64 stays integer") << QVariant(qint64(-5)) << qQNaN();
    }

    void integersOutside29BitsBecomeDoubles()
    {
        QFETCH(QVariant, value);
        QFETCH(double, expected);
        const AmfDecodeResult decoded = AmfReader::read(AmfWriter::write(value));
        QVERIFY(decoded.ok());
        if (qIsNaN(expected)) {
            QCOMPARE(decoded.value.metaType(), QMetaType::fromType<int>());
            QCOMPARE(decoded.value.toLongLong(), value.toLongLong());
        } else {
            QCOMPARE(decoded.value.metaType(), QMetaType::fromType<double>());
            QCOMPARE(decoded.value.toDouble(), expected);
        }
    }

    void roundTrip_data()
    {
        QTest::addColumn<QVariant>("value");
        // 300 characters of 3 bytes are 900 bytes, so the length header is 1801 and itself needs
        // two bytes, 8E 09.
        const QString longText = QString(300, QChar(u'字'));
        AmfObject mixed = product(7, QStringLiteral("宫保鸡丁"));
        // A member the traits do not name makes the object dynamic, so it is written with sealed
        // values first and then a named member.
        mixed.insert(QStringLiteral("extra"), QVariantList{1.25, QVariant()});
        AmfObject nested =
            AmfObject::dynamicObject({{QStringLiteral("child"), QVariant::fromValue(mixed)},
                                      {QStringLiteral("when"), localDate(1'700'000'000'123)}});

        QTest::newRow("long string") << QVariant(longText);
        QTest::newRow("negative double") << QVariant(-1e300);
        QTest::newRow("date before 1970") << QVariant(localDate(-86'400'000));
        // compareExactly wants a QDateTime back, so an invalid date must not turn into null as a
        // null QString does.
        QTest::newRow("invalid date") << QVariant(QDateTime());
        QTest::newRow("typed object with dynamic member") << QVariant::fromValue(mixed);
        QTest::newRow("nested objects") << QVariant::fromValue(nested);
        QTest::newRow("list of every scalar")
            << QVariant(QVariantList{QVariant(), QVariant::fromValue(AmfUndefined()), false, 3, 2.5,
                                     QStringLiteral("s"), QByteArray("b")});
        QTest::newRow("array with both parts") << QVariant::fromValue(
            AmfArray{{{QStringLiteral("x"), QVariantList{1}}}, {QStringLiteral("d"), 4}});
        QTest::newRow("xml document")
            << QVariant::fromValue(AmfXml{QStringLiteral("<r>中</r>"), true});
        QTest::newRow("vector of uint")
            << QVariant::fromValue(AmfVectorUInt{false, {0, 0xFFFFFFFFu}});
        QTest::newRow("vector of double")
            << QVariant::fromValue(AmfVectorDouble{true, {0.1, -2.0}});
        QTest::newRow("vector of objects") << QVariant::fromValue(
            AmfVectorObject{false,
                            QStringLiteral("ProductModel"),
                            {QVariant::fromValue(product(1, QStringLiteral("a"))), QVariant()}});
        QTest::newRow("dictionary") << QVariant::fromValue(AmfDictionary{
            true,
            {{QStringLiteral("k"), 1},
             {QVariant::fromValue(product(2, QStringLiteral("b"))), QVariantList{}}}});
        QVariantList separatelyMade;
        for (int i = 0; i < 100; ++i)
            separatelyMade.append(QVariant::fromValue(product(i, QString::number(i % 7))));
        QTest::newRow("objects of one class with traits made one by one")
            << QVariant(separatelyMade);
        QTest::newRow("empty containers") << QVariant(QVariantList{
            QVariantList{}, QVariant::fromValue(AmfObject()), QVariant::fromValue(AmfVectorInt{})});
    }

    void roundTrip()
    {
        QFETCH(QVariant, value);
        const AmfDecodeResult decoded = AmfReader::read(AmfWriter::write(value));
        QVERIFY2(decoded.ok(), qPrintable(decoded.error));
        compareExactly(decoded.value, value);
    }

    void mapsAndStringListsBecomeObjectsAndArrays()
    {
        const QVariantMap map{{QStringLiteral("b"), 2}, {QStringLiteral("a"), QString()}};
        const QVariantHash hash{{QStringLiteral("b"), 2}, {QStringLiteral("a"), QString()}};
        // Both containers must give a before b. QVariantHash has no fixed order, so its bytes are
        // repeatable only if the writer sorts the keys. The null string becomes 01, null.
        const QByteArray expected = hex("0A 0B 01 03 61 01 03 62 04 02 01");
        QCOMPARE(AmfWriter::write(map).toHex(' '), expected.toHex(' '));
        QCOMPARE(AmfWriter::write(hash).toHex(' '), expected.toHex(' '));

        const AmfDecodeResult list =
            AmfReader::read(AmfWriter::write(QStringList{QStringLiteral("x"), QString()}));
        QVERIFY(list.ok());
        QCOMPARE(list.value, QVariant(QVariantList{QStringLiteral("x"), QVariant()}));
    }

    void traitsEqualByContentAreWrittenOnce()
    {
        // Separately made traits with the same class, names and flag are one traits entry;
        // a different dynamic flag or class is another.
        AmfObject open = product(3, QStringLiteral("x"));
        open.insert(QStringLiteral("more"), 1);
        const QVariantList list{QVariant::fromValue(product(1, QStringLiteral("x"))),
                                QVariant::fromValue(product(2, QStringLiteral("x"))),
                                QVariant::fromValue(open),
                                QVariant::fromValue(AmfObject::sealedObject(
                                    QStringLiteral("Other"), {{QStringLiteral("id"), 4}}))};
        QVariantList many = list;
        for (int i = 0; i < 100; ++i)
            many.append(QVariant::fromValue(product(i, QStringLiteral("x"))));
        many.append(QVariant::fromValue(
            AmfObject::sealedObject(QStringLiteral("Third"), {{QStringLiteral("id"), 5}})));
        many.append(QVariant::fromValue(
            AmfObject::sealedObject(QStringLiteral("Third"), {{QStringLiteral("id"), 6}})));
        const QByteArray bytes = AmfWriter::write(many);
        // The sealed and the dynamic traits both name ProductModel, but the second takes the name
        // from the string table, so the text occurs once.
        QCOMPARE(bytes.count("ProductModel"), 1);
        // Made one by one, a hundred equal traits are still one entry: "Third" comes after.
        QCOMPARE(bytes.count("Third"), 1);
        const AmfDecodeResult decoded = AmfReader::read(bytes);
        QVERIFY(decoded.ok());
        compareExactly(decoded.value, many);
        const QVariantList items = decoded.value.toList();
        QVERIFY(Amf::toObject(items.at(2)).traits->dynamic);
        QVERIFY(!Amf::toObject(items.at(1)).traits->dynamic);
    }

    void whatAmfCannotCarryFallsBack()
    {
        // Not a kind, but no valid UTF-8 either: a lone surrogate becomes U+FFFD.
        QCOMPARE(AmfWriter::write(QString(QChar(0xD800))).toHex(' '), QByteArray("06 07 ef bf bd"));
        QCOMPARE(AmfWriter::write(QVariant(QPoint(1, 2))).toHex(), QByteArray("01"));
        // A null QString is written as null, while the empty string in byteForms keeps its string
        // marker, 06 01.
        QCOMPARE(AmfWriter::write(QVariant(QString())).toHex(), QByteArray("01"));
    }
};

QTEST_GUILESS_MAIN(TestAmfWriter)
#include "tst_amfwriter.moc"
