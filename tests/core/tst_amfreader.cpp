/*
 * Checks that AmfReader turns AMF3 streams into the expected Qt values, and that it answers
 * damaged, cyclic or oversized ones with an error text and no value. Most streams are spelled out
 * in hex. In them a length or reference is one integer whose lowest bit tells the two apart: set
 * means inline content, clear means an index into a table of what came earlier. Strings, objects
 * and traits have separate tables, and an enclosing list takes object index 0, so its first
 * complex element is index 1. The last slot calls AmfReadCache directly.
 */
#include "TestPaths.h"
#include "amf/AmfReadCache.h"
#include "amf/AmfReader.h"
#include "amf/AmfWriter.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
// fromHex skips the spaces, which only group the bytes for reading. Zero bytes are written as 00
// here, since a \x00 inside a plain literal would end the QByteArray early.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

QVariant object(const AmfObject &o)
{
    return QVariant::fromValue(o);
}

AmfObject foo(int x)
{
    return AmfObject::sealedObject(QStringLiteral("Foo"), {{QStringLiteral("x"), x}});
}

// Each level is an array marker, the inline count 1 (03) and the empty key (01) that ends the
// named part. The innermost element is a null, which does not count as a level: depth 64 is
// accepted and 65 refused.
QByteArray nestedArrays(int depth)
{
    return QByteArray("\x09\x03\x01").repeated(depth) + QByteArray("\x01");
}

// A list whose element k is [element k-1, element k-1], each by reference: the stream grows
// by 7 bytes a level while the value it stands for doubles.
QByteArray doublingLists(int levels)
{
    // The count must fit one byte, so levels may be at most 63. The outer list is object 0 and
    // element 0, the list [1], is object 1. Element k - 1 is therefore object k, and k << 1 is the
    // reference to it.
    QByteArray bytes = hex("09") + char(levels << 1 | 1) + hex("01 09 03 01 04 01");
    for (int k = 1; k < levels; ++k)
        bytes += hex("09 05 01 09") + char(k << 1) + hex("09") + char(k << 1);
    return bytes;
}

// [A, B]: A is 40 nested lists, B is `outer` nested lists whose innermost holds A again by
// reference, so the value nests 1 + outer + 40 deep.
QByteArray referenceNestedIn(int outer)
{
    // The 39 one-element lists and the empty one inside them are objects 1 to 40, so the closing
    // 09 02 refers to object 1, the outermost list of A.
    return hex("09 05 01") + QByteArray("\x09\x03\x01").repeated(39) + hex("09 01 01")
        + QByteArray("\x09\x03\x01").repeated(outer) + hex("09 02");
}

// Only prints the error of a failed read and returns the result all the same; the caller has to
// check it.
AmfDecodeResult readOk(const QByteArray &bytes)
{
    const AmfDecodeResult result = AmfReader::read(bytes);
    if (!result.ok())
        qWarning("%s", qPrintable(result.error));
    return result;
}
} // namespace

class TestAmfReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void referencesDecodeToEqualValues_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QVariant>("expected");
        const QString abc = QStringLiteral("abc");
        const QVariant a1 = object(AmfObject::dynamicObject({{QStringLiteral("a"), 1}}));
        // 07 is an inline length of 3 and 06 00 refers to string 0. The list's empty key takes no
        // place in the string table, otherwise "abc" would be string 1.
        QTest::newRow("string") << hex("09 05 01 06 07 616263 06 00")
                                << QVariant(QVariantList{abc, abc});
        QTest::newRow("object") << hex("09 05 01 0A 0B 01 03 61 04 01 01 0A 02")
                                << QVariant(QVariantList{a1, a1});
        // 13 is binary 1 0011: inline object, inline traits, neither externalizable nor dynamic,
        // one sealed name. The second object's 01 means an inline object with traits reference 0,
        // so its value follows at once without class or field name.
        QTest::newRow("traits") << hex("09 05 01 0A 13 07 466F6F 03 78 04 01 0A 01 04 02")
                                << QVariant(QVariantList{object(foo(1)), object(foo(2))});
        QTest::newRow("traits class name by string reference")
            << hex("09 05 01 06 07 466F6F 0A 13 00 03 78 04 05")
            << QVariant(QVariantList{QStringLiteral("Foo"), object(foo(5))});
        const QDateTime date = QDateTime::fromMSecsSinceEpoch(1000, Qt::LocalTime);
        QTest::newRow("date") << hex("09 05 01 08 01 408F400000000000 08 02")
                              << QVariant(QVariantList{date, date});
        // The array is object 1 and already complete when "b" refers to it, though the object
        // around it is still being read. Only a reference to a value that is itself unfinished is
        // a cycle.
        QTest::newRow("finished array inside an open object")
            << hex("0A 0B 01 03 61 09 03 01 04 01 03 62 09 02 01")
            << object(AmfObject::dynamicObject({{QStringLiteral("a"), QVariantList{1}},
                                                {QStringLiteral("b"), QVariantList{1}}}));
        QTest::newRow("byte array") << hex("09 05 01 0C 03 41 0C 02")
                                    << QVariant(QVariantList{QByteArray("A"), QByteArray("A")});
        QTest::newRow("xml") << hex("09 05 01 0B 03 78 0B 02")
                             << QVariant(
                                    QVariantList{QVariant::fromValue(AmfXml{QStringLiteral("x")}),
                                                 QVariant::fromValue(AmfXml{QStringLiteral("x")})});
        const QVariant vector = QVariant::fromValue(AmfVectorInt{false, {7}});
        QTest::newRow("vector") << hex("09 05 01 0D 03 00 00000007 0D 02")
                                << QVariant(QVariantList{vector, vector});
    }

    void referencesDecodeToEqualValues()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QVariant, expected);
        const AmfDecodeResult result = readOk(bytes);
        QVERIFY(result.ok());
        QCOMPARE(result.value, expected);
        // A reader that stopped early, or took a reference for more bytes than it has, would show
        // here even with an equal value.
        QCOMPARE(result.consumed, bytes.size());
    }

    void decodedKinds()
    {
        const AmfDecodeResult empty = readOk(hex("06 01"));
        // An empty string must arrive as empty text, not as a null QString.
        QVERIFY(!empty.value.toString().isNull());

        const AmfDecodeResult date = readOk(hex("08 01 4278BCFE56800000"));
        QCOMPARE(date.value.toDateTime().timeSpec(), Qt::LocalTime);
        QCOMPARE(date.value.toDateTime().toMSecsSinceEpoch(), 1'700'000'000'000);
        // A NaN and the largest finite double are no usable millisecond counts; both must give an
        // invalid date and time.
        QVERIFY(!readOk(hex("08 01 7FF8000000000000")).value.toDateTime().isValid());
        QVERIFY(!readOk(hex("08 01 7FEFFFFFFFFFFFFF")).value.toDateTime().isValid());

        // The same marker gives two types: a list without named entries becomes a QVariantList,
        // while one with a key, here "k", becomes an AmfArray.
        QCOMPARE(readOk(hex("09 03 01 04 01")).value.metaType(),
                 QMetaType::fromType<QVariantList>());
        QCOMPARE(readOk(hex("09 01 03 6B 04 01 01")).value.metaType(),
                 QMetaType::fromType<AmfArray>());
        // Integers have 29 bits, the top one being the sign. These are the two ends of the range:
        // 0x0FFFFFFF is the largest, and 0x10000000 with its sign bit set reads as -0x10000000.
        QCOMPARE(readOk(hex("04 BF FF FF FF")).value, QVariant(0x0FFFFFFF));
        QCOMPARE(readOk(hex("04 C0 80 80 00")).value, QVariant(-0x10000000));

        // The reader takes one value and reports where it ended; the bytes behind it are no error.
        const AmfDecodeResult trailing = readOk(hex("04 05 FF FF"));
        QCOMPARE(trailing.consumed, 2);
        QCOMPARE(trailing.value, QVariant(5));

        QVERIFY(readOk(nestedArrays(64)).ok());
        // 1 + 23 + 40 makes exactly the 64 levels allowed; the row with 24 in malformed_data is
        // one too many.
        QVERIFY(readOk(referenceNestedIn(23)).ok());
    }

    void objectsShareTheirTraits()
    {
        const QByteArray stream = hex("09 05 01 0A 13 07 466F6F 03 78 04 01 0A 01 04 02");
        const QVariantList first = readOk(stream).value.toList();
        const QVariantList again = readOk(stream).value.toList();
        const auto traits = Amf::get<AmfObject>(first.at(0))->traits;
        QCOMPARE(Amf::get<AmfObject>(first.at(1))->traits, traits);
        // Across payloads too, which is what lets a consumer cache work per traits.
        QCOMPARE(Amf::get<AmfObject>(again.at(0))->traits, traits);
    }

    void rememberedTraitsStillFillTheStringTable()
    {
        // The second read meets the traits remembered from the first, and must still know
        // "x" as string 1.
        const QByteArray stream = hex("09 05 01 0A 13 07 466F6F 03 78 04 01 06 02");
        // "Foo" is string 0 and "x" string 1. If a read with known traits skipped storing them,
        // the closing 06 02 would point outside the table.
        const QVariant expected = QVariantList{object(foo(1)), QStringLiteral("x")};
        QCOMPARE(readOk(stream).value, expected);
        QCOMPARE(readOk(stream).value, expected);
    }

    void malformed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << QByteArray() << "data ends inside a value";
        QTest::newRow("unknown marker") << hex("12") << "unknown type marker 0x12";
        QTest::newRow("short double") << hex("05 3F E0 00") << "data ends inside a value";
        QTest::newRow("short U29") << hex("04 FF FF FF") << "data ends inside a value";
        QTest::newRow("string reference") << hex("06 02") << "string reference 1 out of range";
        QTest::newRow("object reference") << hex("0A 02") << "object reference 1 out of range";
        // Dates share the table of the objects, hence the wording of the expected error.
        QTest::newRow("date reference") << hex("08 00") << "object reference 0 out of range";
        // 05 is binary 101: an inline object whose traits are a reference, with index 5 >> 2 = 1.
        QTest::newRow("traits reference") << hex("0A 05") << "traits reference 1 out of range";
        // Reference 0 is the array still being read. The next rows do the same with the other
        // containers, the dictionary holding itself as a key.
        QTest::newRow("array holding itself") << hex("09 03 01 09 00") << "cyclic reference";
        QTest::newRow("object holding itself")
            << hex("0A 0B 01 03 61 0A 00 01") << "cyclic reference";
        QTest::newRow("vector holding itself") << hex("10 03 00 01 10 00") << "cyclic reference";
        QTest::newRow("dictionary holding itself")
            << hex("11 03 00 11 00 01") << "cyclic reference";
        QTest::newRow("externalizable")
            << hex("0A 07 07 466F6F 00") << "externalizable class \"Foo\" is not supported";
        QTest::newRow("65 levels") << nestedArrays(65) << "nesting deeper than 64 levels";
        // FF FF FF FF is the integer 0x1FFFFFFF, which without its lowest bit is the length
        // 268435455. The error must name that length, not merely say that the data ended.
        QTest::newRow("huge string") << hex("06 FF FF FF FF 61") << "length 268435455 exceeds";
        QTest::newRow("huge xml") << hex("0B FF FF FF FF 61") << "length 268435455 exceeds";
        QTest::newRow("huge byte array") << hex("0C FF FF FF FF 61") << "length 268435455 exceeds";
        QTest::newRow("huge array") << hex("09 FF FF FF FF 01 01") << "length 268435455 exceeds";
        // Four flag bits sit below the sealed count: 0x1FFFFFF3 >> 4 = 33554431.
        QTest::newRow("huge sealed count")
            << hex("0A FF FF FF F3 01 01") << "length 33554431 exceeds";
        // The length is in bytes here, 4 for each of the 268435455 integers. The dictionary below
        // counts 2 for each entry, at least one byte for the key and one for the value.
        QTest::newRow("huge vector") << hex("0D FF FF FF FF 00 00") << "length 1073741820 exceeds";
        QTest::newRow("huge object vector")
            << hex("10 FF FF FF FF 00 01 01") << "length 268435455 exceeds";
        QTest::newRow("huge dictionary")
            << hex("11 FF FF FF FF 00 01") << "length 536870910 exceeds";
        // The inner list's three elements would fit the last three bytes, but the outer list still
        // needs a byte for each of its other two. A check of each count by itself would miss this.
        QTest::newRow("nested counts beyond the bytes left")
            << hex("09 07 01 09 07 01 01 01 01") << "length 3 exceeds";
        // The bytes themselves nest no deeper than 41 levels. The depth of 65 arises only where A
        // is referred to, so the reader has to add the depth of the referenced value.
        QTest::newRow("65 levels through a reference")
            << referenceNestedIn(24) << "nesting deeper than 64 levels";
        // In 281 bytes the last element stands for 2^39 copies of [1], so it must be refused by
        // its expanded size.
        QTest::newRow("expansion bomb") << doublingLists(40) << "once references are expanded";
    }

    void malformed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const AmfDecodeResult result = AmfReader::read(bytes);
        QVERIFY(!result.ok());
        // The rows hold only a characteristic part of the message; the common prefix is checked
        // separately.
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
        QVERIFY(result.error.startsWith(QLatin1String("AMF: ")));
        QVERIFY(!result.value.isValid());
    }

    void truncatedAtEveryByte()
    {
        AmfObject record =
            AmfObject::sealedObject(QStringLiteral("ProductModel"),
                                    {{QStringLiteral("id"), 70000},
                                     {QStringLiteral("name"), QStringLiteral("鱼香肉丝")},
                                     {QStringLiteral("price"), 18.5},
                                     {QStringLiteral("updated_at"), QDateTime::currentDateTime()}});
        record.insert(QStringLiteral("tags"),
                      QStringList{QStringLiteral("辣"), QStringLiteral("辣")});
        // Different kinds of value follow each other, so that the cuts below fall inside markers'
        // payloads, lengths, names and numbers of many forms.
        const QVariantList value{
            QVariant::fromValue(record),
            QVariant::fromValue(record),
            QVariant(),
            QVariant::fromValue(AmfUndefined()),
            true,
            false,
            QByteArray("raw"),
            QVariant::fromValue(AmfArray{{{QStringLiteral("k"), 1}}, {2}}),
            QVariant::fromValue(AmfXml{QStringLiteral("<a/>"), true}),
            QVariant::fromValue(AmfVectorInt{false, {1, 2}}),
            QVariant::fromValue(AmfVectorUInt{true, {3}}),
            QVariant::fromValue(AmfVectorDouble{false, {4.5}}),
            QVariant::fromValue(AmfVectorObject{false, QStringLiteral("*"), {1}}),
            QVariant::fromValue(AmfDictionary{false, {{QStringLiteral("d"), 5}}})};
        const QByteArray bytes = AmfWriter::write(value);
        // The whole stream has to decode, or the failures of its prefixes would prove nothing.
        QVERIFY(AmfReader::read(bytes).ok());
        // Even a cut between two elements is an error, since the outer list has announced all 14
        // of them at its start.
        for (qsizetype n = 0; n < bytes.size(); ++n) {
            const AmfDecodeResult result = AmfReader::read(bytes.left(n));
            QVERIFY2(!result.ok(), qPrintable(QStringLiteral("prefix of %1 bytes").arg(n)));
        }
    }

    void fuzzSeedsDecode()
    {
        // The seeds are only worth something while they are valid streams.
        const QDir seeds(TestPaths::sourceDir() + QStringLiteral("/tests/fuzz/corpus/amf"));
        const QStringList files = seeds.entryList(QDir::Files);
        // Without this a missing or empty folder would pass, as the loop would have nothing to
        // check.
        QVERIFY(files.size() >= 5);
        for (const QString &name : files) {
            QFile file(seeds.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            const AmfDecodeResult result = AmfReader::read(bytes);
            QVERIFY2(result.ok(), qPrintable(name + QLatin1String(": ") + result.error));
        }
    }

    void limits()
    {
        AmfReader::Limits two;
        two.maxReferences = 2;
        const auto error = [&](const QByteArray &bytes, const AmfReader::Limits &limits) {
            return AmfReader::read(bytes, limits).error;
        };
        QVERIFY(error(hex("09 07 01 06 03 61 06 03 62 06 03 63"), two)
                    .contains(QLatin1String("more than 2 strings")));
        // The outer list counts as an object too, so the second inner list is already the third.
        QVERIFY(error(hex("09 07 01 09 01 01 09 01 01 09 01 01"), two)
                    .contains(QLatin1String("more than 2 objects")));
        // The inner key 00 reuses "m" by reference. The third object would break the object limit
        // as well; the expected text requires that the traits are reported first.
        QVERIFY(error(hex("0A 0B 01 03 6D 0A 0B 01 00 0A 0B 01 01 01 01"), two)
                    .contains(QLatin1String("more than 2 traits")));

        AmfReader::Limits shallow;
        shallow.maxDepth = 2;
        QVERIFY(AmfReader::read(nestedArrays(2), shallow).ok());
        QVERIFY(!AmfReader::read(nestedArrays(3), shallow).ok());

        // Within the limit the references expand to the full tree; lowering the limit refuses it.
        const AmfDecodeResult ten = readOk(doublingLists(10));
        QVERIFY(ten.ok());
        // Element 9 was sent as two references to element 8 and must hold its full value.
        QCOMPARE(ten.value.toList().at(9).toList().at(0), ten.value.toList().at(8));
        AmfReader::Limits small;
        // The ten elements together hold 1 + 2 + ... + 512 = 1023 copies of [1], which is past
        // 1000 before the lists around them are counted.
        small.maxExpandedSize = 1000;
        QVERIFY(!AmfReader::read(doublingLists(10), small).ok());
    }

    void fieldTextsAreTheBytesWhateverCameBefore()
    {
        // A field whose texts all differ stops using the table and later gets another chance;
        // a second field shares the table; both must get exactly their own texts throughout.
        const int name = 0, unit = 0;
        const QStringList units = {QStringLiteral("份"), QStringLiteral("例"),
                                   QStringLiteral("盘")};
        for (int i = 0; i < 3000; ++i) {
            // Numbers 0 to 1399 give distinct texts, 1400 to 1499 all give 菜7, and from 1500 the
            // pattern repeats. The field thus changes between differing and repeating texts more
            // than once.
            const QByteArray distinct =
                QStringLiteral("菜%1").arg(i % 1500 < 1400 ? i : 7).toUtf8();
            const QByteArray repeated = units.at(i % 3).toUtf8();
            // The field is identified by an address alone; name and unit exist only to provide two
            // different ones.
            const auto text = [](const void *field, const QByteArray &bytes) {
                return AmfReadCache::fieldText(
                    field, reinterpret_cast<const uchar *>(bytes.constData()), bytes.size());
            };
            QCOMPARE(text(&name, distinct), QString::fromUtf8(distinct));
            // The three units are equally long in UTF-8, so a mix-up between them would show only
            // in the content.
            QCOMPARE(text(&unit, repeated), units.at(i % 3));
        }
    }
};

QTEST_GUILESS_MAIN(TestAmfReader)
#include "tst_amfreader.moc"
